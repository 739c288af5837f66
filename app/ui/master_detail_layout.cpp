#include "app/ui/master_detail_layout.h"

#include "app/ui/db_queue.h"
#include "app/ui/detail_view.h"
#include "app/ui/pane_gate.h"
#include "app/ui/save_state.h"
#include "app/ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace dovalek {

MasterDetailLayout::MasterDetailLayout(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MasterDetailLayout"));
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    divider_ = new QFrame(this);
    divider_->setObjectName(QStringLiteral("MasterDetailDivider"));
    divider_->setFixedWidth(1);
    divider_->setAutoFillBackground(true);
    QPalette palette = divider_->palette();
    palette.setColor(QPalette::Window, Theme::colors().divider);
    divider_->setPalette(palette);

    pane_ = new QWidget(this);
    pane_->setObjectName(QStringLiteral("MasterDetailPane"));
    // The pane takes the width the window leaves it: an editor's minimum
    // would otherwise widen the window and hold it above the narrow layout's
    // width. The editor's own column fits itself into what it gets.
    pane_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    paneLayout_ = new QVBoxLayout(pane_);
    paneLayout_->setContentsMargins(paneMargin, paneMargin, paneMargin, paneMargin);
    hint_ = new QLabel(pane_);
    hint_->setObjectName(QStringLiteral("MasterDetailHint"));
    hint_->setProperty("masterDetailHint", true);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    paneLayout_->addWidget(hint_);

    layout_->addWidget(divider_);
    layout_->addWidget(pane_, 1);
    divider_->hide();
    pane_->hide();
}

void MasterDetailLayout::setList(QWidget* list)
{
    list_ = list;
    list_->setParent(this);
    layout_->insertWidget(0, list_, 1);
    updateWide();
}

void MasterDetailLayout::setHintText(const QString& text)
{
    hint_->setText(text);
}

void MasterDetailLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateWide();
}

void MasterDetailLayout::updateWide()
{
    const bool wide = width() >= wideWidth;
    if (wide == wide_)
        return;
    wide_ = wide;
    if (list_) {
        if (wide) {
            list_->setFixedWidth(listWidth);
        } else {
            list_->setMinimumWidth(0);
            list_->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        layout_->setStretchFactor(list_, wide ? 0 : 1);
    }
    divider_->setVisible(wide);
    pane_->setVisible(wide);
    if (wide)
        buildEditor();
    else if (!editor_ || !PaneGate::holdsUnsaved(editor_))
        dropEditor();
    else
        keepNarrowed();
    Q_EMIT wideChanged(wide);
}

void MasterDetailLayout::keepNarrowed()
{
    // The editor stays, hidden with the pane, with what it could not store
    // yet: Back and close still ask about it, and widening shows it again. A
    // save that only waits is started; once it landed the editor goes as a
    // clean one would.
    const auto states = editor_->findChildren<SaveState*>();
    if (std::any_of(states.begin(), states.end(), [](const SaveState* s) { return s->lastSaveFailed(); }))
        return;
    for (SaveState* state : states)
        state->saveNow();
    DbQueue::of(this).run(
        this, [] {},
        [this, editor = QPointer<DetailView>(editor_)] {
            if (!wide_ && editor && editor == editor_ && !PaneGate::holdsUnsaved(editor))
                dropEditor();
        },
        ignoreFailure());
}

void MasterDetailLayout::showKey(const QString& key)
{
    if (key_ == key && (editor_ || !wide_))
        return;
    dropEditor();
    key_ = key;
    if (wide_)
        buildEditor();
    Q_EMIT keyChanged(key_);
}

void MasterDetailLayout::clearKey()
{
    if (!key_)
        return;
    dropEditor();
    key_.reset();
    Q_EMIT keyChanged(key_);
}

void MasterDetailLayout::closeEditor()
{
    dropEditor();
}

void MasterDetailLayout::finishEditor()
{
    if (editor_)
        editor_->finish();
}

void MasterDetailLayout::buildEditor()
{
    hint_->setVisible(!key_);
    if (!key_ || editor_ || !factory_)
        return;
    DetailView* editor = factory_(*key_);
    if (!editor)
        return;
    editor->setParent(pane_);
    paneLayout_->addWidget(editor, 1);
    editor->show();
    editor_ = editor;
    hint_->hide();
}

void MasterDetailLayout::dropEditor()
{
    if (DetailView* old = editor_) {
        editor_ = nullptr;
        old->finish();
        // Later: the request may come from inside the editor (its own button);
        // it stays in this window meanwhile, so its save finds the window's queue.
        old->hide();
        old->deleteLater();
    }
    hint_->setVisible(true);
}

} // namespace dovalek
