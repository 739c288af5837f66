#include "app/ui/register_page.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/detail_view.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/master_detail_layout.h"
#include "app/ui/navigator.h"
#include "app/ui/pane_gate.h"
#include "app/ui/record_list_view.h"
#include "app/ui/register_model.h"

#include <QEvent>
#include <QPointer>

#include <utility>

namespace dovalek {

RegisterPage::RegisterPage(QWidget* parent)
    : DataPage(parent)
    , layout_(new MasterDetailLayout)
    , list_(new RecordListView)
{
    gate_ = new PaneGate(this, {[this]() -> QWidget* {
                                    DetailView* editor = layout_->editor();
                                    return editor && !editor->isFinished() ? editor : nullptr;
                                },
                                [this] { markShown(); },
                                // The row showed what was typed; it shows what is stored again.
                                [this] { reload(); }});
    layout_->setList(list_);
    layout_->setEditorFactory([this](const QString& key) -> DetailView* {
        bool ok = false;
        const std::int64_t id = key.toLongLong(&ok);
        if (!ok)
            return static_cast<DetailView*>(nullptr);
        DetailView* editor = makeEditor(id);
        if (editor) {
            // What the editor puts in its own place (a follow-up defect) passes this page's gate.
            editor->setGate([this](std::function<void()> then) { whenPaneMayChange(std::move(then)); });
            if (created_ == id)
                editor->focusFirstFieldWhenShown(createdAsked_);
        }
        created_.reset();
        return editor;
    });
    list_->setBottomClearance(floatingButtonClearance);
    setContent(layout_);
    // The list shows once loaded and changes its width with the window: the button follows it.
    list_->installEventFilter(this);

    connect(list_, &RegisterView::opened, this, &RegisterPage::activated);
    connect(list_, &RegisterView::longPressed, this, [this](std::int64_t id) { enterSelectionMode(id); });
    connect(list_, &RegisterView::selectionChanged, this, [this](int count) { appBar()->setSelectionCount(count); });
    connect(layout_, &MasterDetailLayout::wideChanged, this, [this](bool wide) {
        list_->setChevron(wide);
        // The marked row is the record in the pane, which shows only when wide.
        if (wide)
            markShown();
        else
            list_->clearCurrent();
    });
    connect(appBar(), &AppBar::selectionClosed, this, [this] {
        if (selecting_)
            exitSelectionMode();
    });
}

void RegisterPage::keepFloatingButtonOffEditor()
{
    FloatingActionButton* fab = floatingButton();
    if (!fab || !layout_->isWide() || !list_->isVisible())
        return;
    const QRect column(list_->mapTo(this, QPoint(0, 0)), list_->size());
    fab->move(column.right() + 1 - fab->width() - 16, fab->y());
}

void RegisterPage::changeEvent(QEvent* event)
{
    DataPage::changeEvent(event);
    keepFloatingButtonOffEditor();
}

bool RegisterPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_
        && (event->type() == QEvent::Show || event->type() == QEvent::Resize || event->type() == QEvent::Move))
        keepFloatingButtonOffEditor();
    return DataPage::eventFilter(watched, event);
}

void RegisterPage::resizeEvent(QResizeEvent* event)
{
    DataPage::resizeEvent(event);
    keepFloatingButtonOffEditor();
}

void RegisterPage::showEvent(QShowEvent* event)
{
    DataPage::showEvent(event);
    keepFloatingButtonOffEditor();
}

void RegisterPage::openRecord(std::int64_t id)
{
    if (layout_->isWide() && list_->model()->rowOf(id) >= 0)
        list_->open(id); // marks the row and comes back through activated()
    else
        activated(id);
}

void RegisterPage::openCreated(std::int64_t id, bool wide, std::optional<FocusIntent> asked)
{
    const FocusIntent intent = asked.value_or(createAsked());
    if (wide) {
        created_ = id;
        createdAsked_ = intent;
        openRecord(id);
    } else if (Page* page = makeRecordPage(id)) {
        page->focusFirstFieldWhenShown(intent);
        if (Navigator* nav = navigator()) {
            nav->push(page, [self = QPointer<RegisterPage>(this)] {
                if (self)
                    self->reload();
            });
        } else {
            delete page;
        }
    }
    reload();
}

void RegisterPage::activated(std::int64_t id)
{
    if (layout_->isWide()) {
        showInPane(id);
        return;
    }
    list_->clearCurrent();
    pageAfterGate(id, true);
}

void RegisterPage::openRecordPage(std::int64_t key)
{
    // Wide, the shared route asks the pane only when it holds this record.
    if (layout_->isWide())
        pushRecordPage(key);
    else
        pageAfterGate(key, false);
}

void RegisterPage::pageAfterGate(std::int64_t key, bool paneWhenWide)
{
    // An editor kept from before the window narrowed (it holds what is not
    // stored) is asked about first, and goes before a page of a record opens:
    // never two editors of one record.
    whenPaneMayChange([this, key, paneWhenWide] {
        if (paneWhenWide && layout_->isWide()) {
            showInPane(key);
            return;
        }
        // The record's own page takes over from its key: widening must not
        // build a second editor of it under that page.
        if (shownId() == key)
            clearShown();
        else
            layout_->closeEditor();
        pushRecordPage(key);
    });
}

void RegisterPage::pushRecordPage(std::int64_t key)
{
    dovalek::openRecordPage(
        this, recordOf(key), [this, key] { return makeRecordPage(key); },
        [self = QPointer<RegisterPage>(this)] {
            if (self)
                self->reload();
        });
}

bool RegisterPage::holdsEditorOf(const RecordRef& record) const
{
    const auto shown = shownId();
    const DetailView* editor = layout_->editor();
    return shown && editor && !editor->isFinished() && recordOf(*shown) == record;
}

void RegisterPage::releaseEditorOf(const RecordRef& record, std::function<void()> then)
{
    whenPaneMayChange([this, record, then = std::move(then)] {
        // The record's page takes over from the pane; no key is kept, so
        // widening builds no second editor of it under that page.
        if (const auto shown = shownId(); shown && recordOf(*shown) == record)
            clearShown();
        then();
    });
}

void RegisterPage::showInPane(std::int64_t id)
{
    if (shownId() == id && layout_->editor()) {
        // The record in the pane chosen again: a switch still waiting is not wanted any more.
        gate_->cancel();
        return;
    }
    const int request = ++paneRequest_;
    whenPaneMayChange([this, id, request] {
        if (selecting_)
            return;
        // The row stays on what the pane shows while another page's editor
        // of the record is asked about.
        if (shownId() && layout_->editor())
            markShown();
        else
            list_->clearCurrent();
        // Another page of the window may hold the record (its own page below,
        // a register below): that editor passes its gate first, so the pane
        // reads what was typed there and no retry of it writes over the pane.
        whenRecordFree(this, recordOf(id), [self = QPointer<RegisterPage>(this), id, request] {
            // A newer pick, or selection mode, came meanwhile.
            if (!self || self->paneRequest_ != request || self->selecting_)
                return;
            self->layout_->showKey(QString::number(id));
            if (self->list_->currentId() != id)
                self->list_->open(id);
        });
    });
}

void RegisterPage::whenPaneMayChange(std::function<void()> then)
{
    gate_->whenMayChange(std::move(then));
}

void RegisterPage::markShown()
{
    // Narrow, opening the row would push its page.
    if (!layout_->isWide())
        return;
    if (const auto shown = shownId(); shown && layout_->editor() && list_->currentId() != shown)
        list_->open(*shown);
}

std::optional<std::int64_t> RegisterPage::shownId() const
{
    const auto key = layout_->key();
    if (!key)
        return std::nullopt;
    bool ok = false;
    const std::int64_t id = key->toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(id) : std::nullopt;
}

void RegisterPage::clearShown()
{
    layout_->clearKey();
    list_->clearCurrent();
}

void RegisterPage::enterSelectionMode(std::optional<std::int64_t> ticked)
{
    if (selecting_) {
        if (ticked)
            list_->setSelectedIds({*ticked});
        return;
    }
    // Selection mode closes the pane: its editor goes as on another record.
    whenPaneMayChange([this, ticked] { startSelection(ticked); });
}

void RegisterPage::startSelection(std::optional<std::int64_t> ticked)
{
    if (!selecting_) {
        selecting_ = true;
        shownBeforeSelection_ = shownId();
        clearShown();
        list_->setSelectionMode(true);
        appBar()->enterSelection();
        appBar()->setSelectionCount(0);
        if (floatingButton())
            floatingButton()->hide();
        selectionModeChanged(true);
    }
    if (ticked)
        list_->setSelectedIds({*ticked});
}

void RegisterPage::exitSelectionMode()
{
    if (!selecting_)
        return;
    selecting_ = false;
    list_->setSelectionMode(false);
    appBar()->exitSelection();
    if (floatingButton())
        floatingButton()->show();
    selectionModeChanged(false);
    // The pane shows again what it showed before, unless that record went
    // meanwhile (deleted with the selection).
    if (const auto shown = std::exchange(shownBeforeSelection_, std::nullopt);
        shown && !shownId() && list_->model()->rowOf(*shown) >= 0) {
        if (layout_->isWide())
            openRecord(*shown);
        else
            layout_->showKey(QString::number(*shown)); // for when the window widens
    }
}

void RegisterPage::leave()
{
    layout_->finishEditor();
}

void RegisterPage::resumed()
{
    DataPage::resumed();
    resumeEditor();
}

void RegisterPage::resumeEditor()
{
    if (DetailView* editor = layout_->editor(); editor && !editor->isFinished())
        editor->resumed();
}

void RegisterPage::showFailure(const QString& error) const
{
    showError(AppLocalizations::of(this).actionFailed() + error);
}

} // namespace dovalek
