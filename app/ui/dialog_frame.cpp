/*
 * Builds a window-modal dialog whose width follows the window it belongs to and whose height
 * follows its content. Showing it runs setVisible(), which notes the control to return to and
 * looks for an empty field, then showEvent(), which fixes the width, watches the content and calls
 * refit(). Later layout requests and model changes go through refitLater(), which gathers them
 * into one refit() on a later turn of the event loop. Hiding it gives the keyboard back to the
 * window below.
 */
#include "app/ui/dialog_frame.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/icons.h"
#include "app/ui/tab_order.h"
#include "app/ui/theme.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

DialogFrame::DialogFrame(QWidget* parent, bool closeButton)
    : QDialog(parent ? parent->window() : nullptr)
    , openedFrom_(parent)
{
    setObjectName(QStringLiteral("DialogFrame"));
    setModal(true);
    // Has to follow setModal(true), which by itself makes the dialog modal to the whole
    // application; this narrows it to the parent window.
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    auto* head = new QHBoxLayout;
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("DialogTitle"));
    title_->setProperty("dialogTitle", true);
    title_->setWordWrap(true);
    head->addWidget(title_, 1);
    if (closeButton) {
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("DialogClose"));
        close_->setProperty("dialogClose", true);
        close_->setAutoRaise(true);
        close_->setIcon(Icons::icon(IconKind::Close));
        close_->setIconSize(QSize(22, 22));
        close_->setToolTip(AppLocalizations::of(this).close());
        connect(close_, &QToolButton::clicked, this, &QDialog::reject);
        head->addWidget(close_, 0, Qt::AlignTop);
    }
    layout->addLayout(head);
    body_ = new QVBoxLayout;
    body_->setSpacing(12);
    layout->addLayout(body_, 1);
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(8);
    buttons_->addStretch(1);
    layout->addLayout(buttons_);
}

void DialogFrame::setTitle(const QString& title)
{
    title_->setText(title);
    setWindowTitle(title);
}

void DialogFrame::setRelativeWidth(double share, int minWidth, int maxWidth)
{
    share_ = share;
    minWidth_ = minWidth;
    maxWidth_ = maxWidth;
}

void DialogFrame::setVisible(bool visible)
{
    // Shown without a default, QDialog makes the first button of its focus
    // chain the default for good, most often "Annuleren". Kept from that
    // pick, the buttons still take Return while they hold the focus.
    QList<QPushButton*> picked;
    // Read before QDialog::setVisible(), since showing the dialog moves the keyboard into it.
    if (visible && !isVisible())
        opener_ = opener();
    else if (!visible && isVisible())
        handKeyboardBack();
    if (visible && !isVisible()) {
        focusFirstEmptyField();
        const QList<QPushButton*> buttons = findChildren<QPushButton*>();
        if (std::none_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isDefault(); })) {
            for (QPushButton* b : buttons) {
                if (b->autoDefault()) {
                    b->setAutoDefault(false);
                    picked << b;
                }
            }
        }
    }
    QDialog::setVisible(visible);
    for (QPushButton* b : picked)
        b->setAutoDefault(true);
}

void DialogFrame::focusFirstEmptyField()
{
    for (QWidget* stop : screenOrderStops(this)) {
        if (!stop->isEnabled() || !takesTyping(stop))
            continue;
        // A composite field may hand its focus to an inner editor, even through several proxies.
        // The text is read from the last one, while setFocus() on the stop follows the same chain.
        QWidget* editor = stop;
        while (editor->focusProxy())
            editor = editor->focusProxy();
        // Stays empty for an editor of a kind not listed below, which therefore counts as an empty
        // field.
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
            text = plain->toPlainText();
        else if (auto* rich = qobject_cast<QTextEdit*>(editor))
            text = rich->toPlainText();
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        if (text.isEmpty()) {
            stop->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QWidget* DialogFrame::opener() const
{
    QWidget* below = parentWidget() ? parentWidget()->window() : nullptr;
    if (!below)
        return nullptr;
    return Theme::openingControl(below);
}

void DialogFrame::handKeyboardBack()
{
    // Set while the window below is not active, this only names its focus
    // widget: Qt gives that the keyboard when the window is active again,
    // where it would take the first control of the window for a control that
    // took no focus (a clicked tool button) or that went meanwhile.
    QWidget* target = opener_;
    if (!target || !target->isVisible() || !target->isEnabled()) {
        target = nullptr;
        // Falls back to the nearest visible, enabled widget that takes Tab focus, from openedFrom_
        // upwards and short of the window itself. Both pointers are QPointers, so a control
        // deleted while the dialog was open reads as null.
        for (QWidget* w = openedFrom_; w && !w->isWindow() && !target; w = w->parentWidget()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                target = w;
        }
    }
    if (target && parentWidget() && target->window() == parentWidget()->window())
        target->setFocus(Qt::OtherFocusReason);
}

void DialogFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (close_)
            close_->setToolTip(AppLocalizations::of(this).close());
        // The texts change first, as their new lengths decide how the buttons stand and how high
        // the dialog must be.
        retranslate();
        if (isVisible())
            refit();
    }
    QDialog::changeEvent(event);
}

bool DialogFrame::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible())
        refitLater();
    return handled;
}

bool DialogFrame::eventFilter(QObject* watched, QEvent* event)
{
    // watchContent() sets this property, so layout requests of other objects a subclass filters do
    // not cause a refit. The event still goes on to its receiver.
    if (event->type() == QEvent::LayoutRequest && watched->property("dialogFrameContent").toBool())
        refitLater();
    return QDialog::eventFilter(watched, event);
}

void DialogFrame::showEvent(QShowEvent* event)
{
    const int windowWidth = parentWidget() ? parentWidget()->window()->width() : 1280;
    // The width is fixed before refit(), because wrapped text has a height only at a given width.
    // With the defaults a window of 1280 gives 512, and one of 800 gives 360 instead of 320.
    // std::clamp needs minWidth_ to be no larger than maxWidth_.
    setFixedWidth(std::clamp(int(windowWidth * share_), minWidth_, maxWidth_));
    watchContent();
    refit();
    QDialog::showEvent(event);
}

// Runs at each show event, hence the filter removed before it is installed and the unique
// connections: showing the dialog again does not watch anything twice. Content or a model set
// while the dialog is up is picked up at the next show.
void DialogFrame::watchContent()
{
    for (QScrollArea* area : findChildren<QScrollArea*>()) {
        if (QWidget* content = area->widget()) {
            content->setProperty("dialogFrameContent", true);
            content->removeEventFilter(this);
            content->installEventFilter(this);
        }
    }
    for (QListView* list : findChildren<QListView*>()) {
        if (QAbstractItemModel* model = list->model()) {
            connect(model, &QAbstractItemModel::rowsInserted, this, &DialogFrame::refitLater, Qt::UniqueConnection);
            connect(model, &QAbstractItemModel::rowsRemoved, this, &DialogFrame::refitLater, Qt::UniqueConnection);
            connect(model, &QAbstractItemModel::modelReset, this, &DialogFrame::refitLater, Qt::UniqueConnection);
        }
    }
}

// The lists and scrolled parts are deleted after this part of the dialog, and
// a list's model says it was reset as it goes: nothing may reach the dialog then.
DialogFrame::~DialogFrame()
{
    for (QScrollArea* area : findChildren<QScrollArea*>()) {
        if (QWidget* content = area->widget())
            content->removeEventFilter(this);
    }
    for (QListView* list : findChildren<QListView*>()) {
        if (QAbstractItemModel* model = list->model())
            disconnect(model, nullptr, this, nullptr);
    }
}

void DialogFrame::refitLater()
{
    if (refitPosted_)
        return;
    refitPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so that a change coming in during refit() can post a new
            // call.
            refitPosted_ = false;
            if (isVisible())
                refit();
        },
        Qt::QueuedConnection);
}

namespace {

// Whether `area` takes the room the dialog gains: no fixed height on it or
// around it, and not itself inside another scrolled area.
bool dialogFrameAreaGrows(const QWidget* area, const QWidget* dialog)
{
    // QWIDGETSIZE_MAX is Qt's default maximum, so a lower value means someone capped the height,
    // and extra room would not reach the area.
    for (const QWidget* w = area; w && w != dialog; w = w->parentWidget()) {
        if (w->maximumHeight() < QWIDGETSIZE_MAX)
            return false;
        // The content height of the outer area already takes this one in; adding both would count
        // it twice.
        if (w != area && qobject_cast<const QAbstractScrollArea*>(w))
            return false;
    }
    return true;
}

// The height `area` would need to show its column or list whole, less what
// the dialog's layout gives it now.
int dialogFrameHiddenHeight(const QAbstractScrollArea* area)
{
    const int given = std::max(area->sizeHint().height(), area->minimumHeight());
    // What the area spends on its frame and scroll bar. A viewport without height has not been
    // laid out yet, so the frame at top and bottom stands in.
    const int chrome = area->viewport()->height() > 0 ? area->height() - area->viewport()->height()
                                                      : 2 * area->frameWidth();
    int whole = 0;
    if (const auto* scroll = qobject_cast<const QScrollArea*>(area);
        scroll && scroll->widget() && scroll->widgetResizable()) {
        const QWidget* content = scroll->widget();
        const int width = scroll->viewport()->width();
        // A column with wrapped text is measured at the width it has now; without a usable width
        // its size hint has to do.
        whole = content->hasHeightForWidth() && width > 0 ? content->heightForWidth(width)
                                                          : content->sizeHint().height();
    } else if (const auto* list = qobject_cast<const QListView*>(area);
               list && list->model() && list->flow() == QListView::TopToBottom && !list->isWrapping()) {
        const int rows = list->model()->rowCount(list->rootIndex());
        // One spacing above the first row and one after each visible row: three rows of 40 with a
        // spacing of 4 give 4 + 3 * 44 = 136.
        whole = list->spacing();
        for (int row = 0; row < rows; ++row) {
            if (!list->isRowHidden(row))
                whole += list->sizeHintForRow(row) + list->spacing();
        }
    } else {
        // Other areas, such as a text edit or a wrapping list, ask for nothing beyond what the
        // layout gives them.
        return 0;
    }
    // For example, 500 of content with 2 of chrome in an area given 200 hides 302. Content that
    // fits gives 0, so an area never makes the dialog smaller.
    return std::max(0, whole + chrome - given);
}

} // namespace

int DialogFrame::neededHeight() const
{
    QLayout* l = layout();
    int height = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
    for (const QAbstractScrollArea* area : findChildren<QAbstractScrollArea*>()) {
        // isVisibleTo() looks at the area and its parents below the dialog, so the result does not
        // depend on the dialog being on screen.
        if (area->isVisibleTo(this) && dialogFrameAreaGrows(area, this))
            height += dialogFrameHiddenHeight(area);
    }
    return std::max(height, l->totalMinimumSize().height());
}

void DialogFrame::arrangeButtons()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    int needed = 0;
    int count = 0;
    for (int i = 0; i < buttons_->count(); ++i) {
        QWidget* w = buttons_->itemAt(i)->widget();
        // The stretch at the start of the row has no widget, and hidden buttons take no room.
        if (!w || w->isHidden())
            continue;
        // The style can change fonts and padding, so it must be applied before the size hint is
        // read.
        w->ensurePolished();
        needed += w->sizeHint().width();
        ++count;
    }
    needed += buttons_->spacing() * std::max(0, count - 1);
    // Three buttons of 100 with a spacing of 8 need 316; a dialog 360 wide has 312 between its
    // margins, so they are stacked. BottomToTop puts the button added last on top.
    buttons_->setDirection(needed > room ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
}

void DialogFrame::refit()
{
    // Comes before the height is measured, since a stack of buttons is higher than a row.
    arrangeButtons();
    // The first pass lays the content out at the dialog's width, so the
    // second reads its scrolled columns at the width they really have.
    for (int pass = 0; pass < 2; ++pass) {
        layout()->activate();
        resize(width(), std::min(neededHeight(), heightInWindow()));
    }
    placeInWindow();
}

void DialogFrame::placeInWindow()
{
    QWidget* p = parentWidget();
    if (!p)
        return;
    // Repeated from refit(), because a subclass may call this function by itself.
    if (height() > heightInWindow())
        resize(width(), heightInWindow());
    const QRect frame = p->window()->geometry();
    // A dialog of 512 by 400 over a window of 1280 by 800 at (100, 50) has the centre (739, 449)
    // and moves to (483, 249).
    move(frame.center() - QPoint(width() / 2, height() / 2));
}

int DialogFrame::heightInWindow() const
{
    const QWidget* p = parentWidget();
    if (!p)
        return QWIDGETSIZE_MAX;
    // A little of the window shows around the dialog, as around a sheet.
    constexpr int windowMargin = 16;
    // A window 800 high allows 768. When the content cannot shrink that far its minimum wins, and
    // the dialog may then stand taller than the window.
    return std::max(p->window()->height() - 2 * windowMargin, minimumSizeHint().height());
}

} // namespace dovalek
