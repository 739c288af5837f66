/*
 * Shows a RegisterModel through a RegisterProxy and turns presses, keys and drags on the rows into
 * signals that carry record ids. A press is sorted into handle, menu or row and kept in press_ and
 * pressId_, which the moves, the release and the long-press timer read. Clicks and keys meet in
 * activate(), which ticks the row in selection mode and otherwise opens it. A drag moves the row
 * in the model at once and hands the new order to the saver; a failed save moves the rows back.
 * The opened record and the ticks are kept by id, so they outlast a reload.
 */
#include "app/ui/register_view.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/card_delegate.h"
#include "app/ui/clearance_list_view.h"
#include "app/ui/db_queue.h"
#include "app/ui/register_model.h"
#include "app/ui/register_proxy.h"
#include "app/ui/row_keys.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/ui/thumbnail_cache.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// How close to the list's top or bottom edge a dragged row makes it scroll.
constexpr int kAutoScrollMargin = 32;
// Pixels for each tick of scrollTimer_, as the list scrolls per pixel: 12 every 30 ms is about 400
// pixels a second.
constexpr int kAutoScrollStep = 12;
constexpr int kDropLineHeight = 2;

} // namespace

RegisterView::RegisterView(QWidget* parent)
    : QWidget(parent)
    , model_(new RegisterModel(this))
    , proxy_(new RegisterProxy(this))
    , delegate_(new CardDelegate(this))
{
    setObjectName(QStringLiteral("RegisterView"));
    // The proxy connects itself to the model here, before the view's own slots do below. Slots run
    // in the order they were connected, so the proxy has taken a change in by the time
    // afterRowsChanged maps ids through it.
    proxy_->setSourceModel(model_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    list_ = new ClearanceListView(this);
    list_->setObjectName(QStringLiteral("RegisterList"));
    list_->setProperty("registerList", true);
    list_->setModel(proxy_);
    list_->setItemDelegate(delegate_);
    // Rows are laid out once per change at their own heights; the list
    // stretches them to its width, so a new width lays them out again.
    list_->setUniformItemSizes(false);
    list_->setResizeMode(QListView::Adjust);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->verticalScrollBar()->setSingleStep(24);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The highlighted row is the opened record, set by the view, not by the
    // pointer or the arrow keys.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->viewport()->setAttribute(Qt::WA_Hover);
    // The viewport receives the mouse events and the list the key events, so both are filtered.
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    layout->addWidget(list_, 1);
    rowKeys_ = new RowKeys(list_, delegate_);
    rowKeys_->setMenuHandler([this](const QModelIndex& index) { openRowMenu(index); });
    rowKeys_->setDeleteHandler([this](const QModelIndex& index) { Q_EMIT deleteRequested(idAt(index)); });
    rowKeys_->setDeleteTest([this] { return !selecting_; });

    emptyLabel_ = new QLabel(this);
    emptyLabel_->setObjectName(QStringLiteral("RegisterEmptyText"));
    emptyLabel_->setProperty("registerEmptyText", true);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setWordWrap(true);
    emptyLabel_->hide();
    layout->addWidget(emptyLabel_, 1);

    // A child of the viewport, so the rectangles from visualRect place it without conversion.
    dropLine_ = new QWidget(list_->viewport());
    dropLine_->setObjectName(QStringLiteral("RegisterDropLine"));
    dropLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropLine_->setAutoFillBackground(true);
    QPalette linePalette = dropLine_->palette();
    linePalette.setColor(QPalette::Window, Theme::colors().primary);
    dropLine_->setPalette(linePalette);
    dropLine_->hide();

    longPressTimer_.setSingleShot(true);
    longPressTimer_.setInterval(longPressMs);
    connect(&longPressTimer_, &QTimer::timeout, this, [this] {
        if (press_ != Press::Row)
            return;
        // Ends the press, so the release that follows is not taken as a click on the same row.
        press_ = Press::None;
        Q_EMIT longPressed(pressId_);
    });
    scrollTimer_.setInterval(30);
    connect(&scrollTimer_, &QTimer::timeout, this, &RegisterView::autoScroll);

    // The delegate asks the view's own set while painting, so a changed tick needs only a repaint.
    delegate_->setCheckedTest([this](std::int64_t id) { return checked_.contains(id); });

    connect(model_, &RegisterModel::modelReset, this, &RegisterView::afterRowsChanged);
    connect(model_, &RegisterModel::rowsRemoved, this, &RegisterView::afterRowsChanged);
    // New rows and changed items can bring other thumbnail paths. A moved row keeps its id and its
    // path, so moves leave the map as it is.
    connect(model_, &RegisterModel::rowsInserted, this, [this] { thumbnailsStale_ = true; });
    connect(model_, &RegisterModel::dataChanged, this, [this] { thumbnailsStale_ = true; });
    // A search or a closing tile reaches the view as rows removed from or inserted into the proxy,
    // while the model itself stays the same.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(proxy_, signal, this, &RegisterView::afterProxyChanged);
    // A reload replaces every item: the row that was at the top stays at the
    // top, so coming back to a long list never jumps to its start.
    connect(proxy_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex top = list_->indexAt(QPoint(1, 1));
        anchorId_ = top.isValid() ? std::optional<std::int64_t>(idAt(top)) : std::nullopt;
    });
    // Connected after the list got its model, so the list has dropped its old rows before it
    // scrolls. When the anchor row is gone or filtered out, no scrolling is done.
    connect(proxy_, &QAbstractItemModel::modelReset, this, [this] {
        if (anchorId_)
            if (const QModelIndex index = proxyIndexOf(*anchorId_); index.isValid())
                list_->scrollTo(index, QAbstractItemView::PositionAtTop);
        anchorId_.reset();
    });
    connect(proxy_, &QAbstractItemModel::modelReset, this, &RegisterView::afterProxyChanged);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, &RegisterView::afterProxyChanged);
    connect(proxy_, &RegisterProxy::reorderAllowedChanged, this, &RegisterView::updateDelegate);
    connect(&ThumbnailCache::instance(), &ThumbnailCache::ready, this, &RegisterView::thumbnailReady);
    updateEmptyState();
}

RegisterView::~RegisterView() = default;

// The view takes ownership of the new delegate and deletes the old one, so the delegate passed
// must not be the one in use. The row keys and the list are switched over before the delete, so
// neither is left with the old pointer, and updateDelegate then gives the new delegate the current
// flags.
void RegisterView::setCardDelegate(CardDelegate* delegate)
{
    CardDelegate* old = delegate_;
    delegate_ = delegate;
    rowKeys_->setDelegate(delegate_);
    delegate_->setParent(this);
    delegate_->setCheckedTest([this](std::int64_t id) { return checked_.contains(id); });
    list_->setItemDelegate(delegate_);
    delete old;
    updateDelegate();
}

// Takes the mark away without a signal; the list's current index, where the keyboard goes on,
// stays.
void RegisterView::clearCurrent()
{
    currentId_.reset();
    markCurrentRow();
}

void RegisterView::setEmptyText(const QString& text)
{
    emptyText_ = text;
    updateEmptyState();
}

void RegisterView::setNoResultsText(const QString& text)
{
    noResultsText_ = text;
    updateEmptyState();
}

void RegisterView::afterProxyChanged()
{
    updateEmptyState();
    // A search that hid the opened row and shows it again marks it again.
    markCurrentRow();
}

void RegisterView::updateEmptyState()
{
    // The proxy's count decides whether the label replaces the list; the model's count decides the
    // text. With 5 records and a search that matches none, the label shows the text for no
    // results.
    const bool none = proxy_->rowCount() == 0;
    emptyLabel_->setText(model_->rowCount() == 0 ? emptyText_ : noResultsText_);
    emptyLabel_->setVisible(none);
    list_->setVisible(!none);
}

// --- Opening ----------------------------------------------------------------

void RegisterView::open(std::int64_t id)
{
    if (model_->rowOf(id) < 0)
        return;
    // Set even when a search hides the row: opened still goes out, and afterProxyChanged marks the
    // row once it shows again.
    currentId_ = id;
    // The keyboard goes on from the opened row, and the focused row's ring is
    // on it: a row clicked but not opened keeps no mark of its own.
    if (const QModelIndex index = proxyIndexOf(id); index.isValid() && list_->currentIndex() != index)
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    markCurrentRow();
    Q_EMIT opened(id);
}

void RegisterView::markCurrentRow()
{
    QItemSelectionModel* selection = list_->selectionModel();
    // An id filtered out gives an invalid index, so the mark goes while currentId_ is kept. The
    // selection mode set on the list limits only the user's input; the selection model can still
    // be set from code.
    const QModelIndex index = currentId_ ? proxyIndexOf(*currentId_) : QModelIndex();
    if (index.isValid())
        selection->select(index, QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
}

void RegisterView::afterRowsChanged()
{
    thumbnailsStale_ = true;
    // A record that is gone is forgotten before the marking, so an id that returns later is not
    // marked as opened.
    if (currentId_ && model_->rowOf(*currentId_) < 0)
        currentId_.reset();
    markCurrentRow();
    // Ticks of records that are gone are dropped, and the signal goes out only when the count
    // fell: with 3 ticked and one of them removed, selectionChanged(2).
    const qsizetype before = checked_.size();
    for (auto it = checked_.begin(); it != checked_.end();)
        it = model_->rowOf(*it) < 0 ? checked_.erase(it) : std::next(it);
    if (checked_.size() != before)
        Q_EMIT selectionChanged(int(checked_.size()));
}

// --- Selection mode ---------------------------------------------------------

void RegisterView::setSelectionMode(bool on)
{
    if (on == selecting_)
        return;
    selecting_ = on;
    // Leaving selection mode drops the ticks; the signal is sent only when there were some.
    if (!on && !checked_.isEmpty()) {
        checked_.clear();
        Q_EMIT selectionChanged(0);
    }
    updateDelegate();
}

std::vector<std::int64_t> RegisterView::selectedIds() const
{
    // Walks the model because the set has no order: the ids come out in the model's order, not in
    // the order of ticking or of a sort, and ticked rows that a search hides are included.
    std::vector<std::int64_t> ids;
    for (const RegisterItem& item : model_->items()) {
        if (checked_.contains(item.id))
            ids.push_back(item.id);
    }
    return ids;
}

// Replaces the ticks and skips ids not in the model. The signal goes out even when the count stays
// the same.
void RegisterView::setSelectedIds(const std::vector<std::int64_t>& ids)
{
    checked_.clear();
    for (const std::int64_t id : ids) {
        if (model_->rowOf(id) >= 0)
            checked_.insert(id);
    }
    list_->viewport()->update();
    Q_EMIT selectionChanged(int(checked_.size()));
}

void RegisterView::toggle(std::int64_t id)
{
    // remove() tells whether the id was in the set; when it was not, the row was unticked and is
    // now ticked.
    if (!checked_.remove(id))
        checked_.insert(id);
    const QModelIndex index = proxyIndexOf(id);
    if (index.isValid())
        list_->update(index);
    Q_EMIT selectionChanged(int(checked_.size()));
}

// --- Row parts --------------------------------------------------------------

void RegisterView::setReorderable(bool on)
{
    reorderable_ = on;
    updateDelegate();
}

void RegisterView::setHandleSpaceKept(bool on)
{
    handleSpaceKept_ = on;
    updateDelegate();
}

// The saver gets the ids in their new order after a drag. Without one, a drag still moves the row
// and sends its signals, but nothing is saved.
void RegisterView::setOrderSaver(std::function<void(const std::vector<std::int64_t>& ids)> save)
{
    orderSaver_ = std::move(save);
}

void RegisterView::setBottomClearance(int pixels)
{
    // The cast relies on the constructor having made list_ a ClearanceListView.
    static_cast<ClearanceListView*>(list_)->setBottomClearance(pixels);
}

void RegisterView::setRowMenuEnabled(bool on)
{
    rowMenu_ = on;
    updateDelegate();
}

// Takes the same steps as setCardDelegate, with the same ownership and the same order around the
// delete.
void RegisterView::setDelegate(CardDelegate* delegate)
{
    CardDelegate* old = delegate_;
    delegate_ = delegate;
    rowKeys_->setDelegate(delegate_);
    delegate_->setParent(this);
    delegate_->setCheckedTest([this](std::int64_t id) { return checked_.contains(id); });
    list_->setItemDelegate(delegate_);
    delete old;
    updateDelegate();
}

void RegisterView::setRowsAreTabStops(bool on)
{
    rowKeys_->setRowsAreTabStops(on);
}

QString RegisterView::focusedPart() const
{
    return rowKeys_->focusedPart();
}

void RegisterView::updateDelegate()
{
    // In selection mode a click only checks and unchecks, so the handle and
    // the menu give way to the check box.
    delegate_->setCheckable(selecting_);
    // The handle needs all three: the register allows dragging, no sort or search is active, and
    // selection mode is off.
    delegate_->setReorderable(reorderable_ && proxy_->reorderAllowed() && !selecting_);
    // Unlike the handle, its space does not depend on the proxy, so a search or a sort leaves this
    // flag alone.
    delegate_->setHandleSpace(handleSpaceKept_ && !selecting_);
    delegate_->setRowMenu(rowMenu_ && !selecting_);
    // The room for the texts changed, and with it where subtitles wrap.
    list_->doItemsLayout();
    list_->viewport()->update();
}

void RegisterView::scrollToId(std::int64_t id)
{
    const QModelIndex index = proxyIndexOf(id);
    if (index.isValid())
        list_->scrollTo(index, QAbstractItemView::EnsureVisible);
}

QModelIndex RegisterView::proxyIndexOf(std::int64_t id) const
{
    // The index is invalid both for an unknown id and for a row the proxy filters out, so callers
    // test it before use.
    const int row = model_->rowOf(id);
    return row < 0 ? QModelIndex() : proxy_->mapFromSource(model_->index(row));
}

std::int64_t RegisterView::idAt(const QModelIndex& index) const
{
    return proxy_->idAt(index.row());
}

void RegisterView::thumbnailReady(const QString& path)
{
    // The map from path to ids is rebuilt here, when a picture arrives, and not at every change of
    // the rows; several changes in between cost one rebuild. One path can belong to several rows,
    // and each visible one is repainted.
    if (thumbnailsStale_) {
        thumbnailIds_.clear();
        for (const RegisterItem& item : model_->items()) {
            if (!item.thumbnail.isEmpty())
                thumbnailIds_[item.thumbnail].push_back(item.id);
        }
        thumbnailsStale_ = false;
    }
    const auto it = thumbnailIds_.constFind(path);
    if (it == thumbnailIds_.constEnd())
        return;
    for (std::int64_t id : *it) {
        const QModelIndex index = proxyIndexOf(id);
        if (index.isValid())
            list_->update(index);
    }
}

// --- Pointer and keys -------------------------------------------------------

bool RegisterView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport())
        return viewportMouse(event) || QWidget::eventFilter(watched, event);
    // The row's buttons and its menu answer their keys first, through rowKeys_.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = list_->currentIndex();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Space ticks a row in selection mode only; otherwise it goes on to the list.
        const bool space = key->key() == Qt::Key_Space && selecting_;
        if ((enter || space) && current.isValid()) {
            activate(current);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterView::openRowMenu(const QModelIndex& index)
{
    // The row's "more" menu under its button, as a click opens it. A row
    // without one has no menu to open: the key does nothing, since selection
    // mode in its place would close the pane on what it showed.
    const QRect button = delegate_->menuButtonRect(list_->visualRect(index));
    if (!button.isEmpty())
        Q_EMIT menuRequested(idAt(index), list_->viewport()->mapToGlobal(button.bottomLeft()));
}

// Returns true when the event is used up. A left press sets press_, moves may turn a handle press
// into a drag, and the release ends it; while press_ is None, moves and releases go on to the
// list.
bool RegisterView::viewportMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = list_->indexAt(pos);
        // A right click does at once what holding the left button does after the wait.
        if (mouse->button() == Qt::RightButton && longPress_ && !selecting_ && index.isValid()) {
            Q_EMIT longPressed(idAt(index));
            return true;
        }
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (!index.isValid())
            return false;
        const QRect rect = list_->visualRect(index);
        // Row buttons answer through the delegate's editorEvent.
        if (!selecting_ && delegate_->handlesPressAt(rect, index, pos))
            return false;
        list_->setFocus(Qt::MouseFocusReason);
        // Moves the current index for the keyboard without touching the selection, which marks the
        // opened record.
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        rowKeys_->setFocusedPart(QString());
        if (delegate_->handleRect(rect).contains(pos))
            press_ = Press::Handle;
        else if (delegate_->menuButtonRect(rect).contains(pos))
            press_ = Press::Menu;
        else
            press_ = Press::Row;
        // Kept as an id and not as a row, so a reload between press and release cannot turn the
        // click to another record.
        pressId_ = idAt(index);
        pressPos_ = pos;
        lastPos_ = pos;
        if (press_ == Press::Row && longPress_ && !selecting_)
            longPressTimer_.start();
        return true;
    }
    // Qt sends this in place of the second press, so press_ stays None and the release after it
    // does nothing here. In selection mode a double click therefore ticks once.
    case QEvent::MouseButtonDblClick:
        // The second press of a double click opens nothing twice.
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseMove: {
        if (press_ == Press::None)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        lastPos_ = mouse->position().toPoint();
        // Once the pointer has moved this far the press no longer counts as holding still. The
        // click itself stays possible if the pointer is released on the same row.
        if ((lastPos_ - pressPos_).manhattanLength() >= QApplication::startDragDistance())
            longPressTimer_.stop();
        if (press_ == Press::Handle) {
            if (!dragging_ && (lastPos_ - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
                dragging_ = true;
                delegate_->setDraggedId(pressId_);
                list_->viewport()->update();
            }
            if (dragging_) {
                updateDrop(lastPos_);
                const int h = list_->viewport()->height();
                const bool nearEdge = lastPos_.y() < kAutoScrollMargin || lastPos_.y() > h - kAutoScrollMargin;
                // A pointer held still at the edge sends no more moves, so the timer keeps the
                // list scrolling.
                if (nearEdge && !scrollTimer_.isActive())
                    scrollTimer_.start();
                else if (!nearEdge)
                    scrollTimer_.stop();
            }
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        longPressTimer_.stop();
        if (press_ == Press::None)
            return false;
        const Press press = press_;
        // Cleared before any signal goes out, so a slot that runs its own event loop, as a menu
        // can, finds no press still pending.
        press_ = Press::None;
        const QPoint pos = mouse->position().toPoint();
        if (press == Press::Handle) {
            if (dragging_)
                finishDrag();
            return true;
        }
        const QModelIndex index = list_->indexAt(pos);
        if (!index.isValid() || idAt(index) != pressId_)
            return true; // let go elsewhere: no click
        if (press == Press::Menu) {
            const QRect button = delegate_->menuButtonRect(list_->visualRect(index));
            // The menu opens only when the button is let go on it too; sliding off it cancels.
            if (button.contains(pos))
                Q_EMIT menuRequested(pressId_, list_->viewport()->mapToGlobal(button.bottomLeft()));
        } else {
            // Sent before the row is ticked or opened, with the position in viewport coordinates.
            Q_EMIT rowClicked(pressId_, pos);
            activate(index);
        }
        return true;
    }
    default: return false;
    }
}

void RegisterView::activate(const QModelIndex& index)
{
    const std::int64_t id = idAt(index);
    if (selecting_)
        toggle(id);
    else if (!handleActivation(id))
        open(id);
}

// --- Dragging by the handle -------------------------------------------------

void RegisterView::updateDrop(QPoint pos)
{
    const int rows = proxy_->rowCount();
    // The row is looked up again each time: a reload during the drag may have moved it or taken it
    // away, which gives -1 and no drop.
    const int from = proxyIndexOf(pressId_).row();
    if (rows == 0 || from < 0) {
        dropRow_ = -1;
        dropLine_->hide();
        return;
    }
    // The dragged row takes the place of the row under the pointer; above the
    // first row or below the last it goes to that end.
    const QModelIndex under = list_->indexAt(QPoint(list_->viewport()->width() / 2, pos.y()));
    // A slot is a gap between rows, from 0 above the first to rows below the last. Row 1 dragged
    // over row 3 gives slot 4, the gap under row 3; dragged over row 0 it gives slot 0.
    int slot = 0;
    if (under.isValid())
        slot = under.row() > from ? under.row() + 1 : under.row();
    else
        slot = pos.y() < list_->visualRect(proxy_->index(0, 0)).top() ? 0 : rows;
    dropRow_ = landingRow(from, slot);
    if (dropRow_ == from) {
        dropLine_->hide();
        return;
    }
    const QRect target = list_->visualRect(proxy_->index(dropRow_, 0));
    // The line lies under the target when the row goes down and above it when it goes up.
    // QRect::bottom() is the last pixel inside: a target at 100 with height 60 ends at 159, so y
    // is 160 and the 2-pixel line covers 159 and 160.
    const int y = dropRow_ > from ? target.bottom() + 1 : target.top();
    const QRect card = CardDelegate::cardRect(target);
    dropLine_->setGeometry(card.left(), y - kDropLineHeight / 2, card.width(), kDropLineHeight);
    dropLine_->show();
    dropLine_->raise();
}

void RegisterView::autoScroll()
{
    if (!dragging_) {
        scrollTimer_.stop();
        return;
    }
    QScrollBar* bar = list_->verticalScrollBar();
    const int h = list_->viewport()->height();
    if (lastPos_.y() < kAutoScrollMargin)
        bar->setValue(bar->value() - kAutoScrollStep);
    else if (lastPos_.y() > h - kAutoScrollMargin)
        bar->setValue(bar->value() + kAutoScrollStep);
    // Scrolling puts another row under a pointer that has not moved, so the drop place is worked
    // out again.
    updateDrop(lastPos_);
}

void RegisterView::finishDrag()
{
    scrollTimer_.stop();
    dragging_ = false;
    dropLine_->hide();
    delegate_->setDraggedId(std::nullopt);
    list_->viewport()->update();
    const int from = model_->rowOf(pressId_);
    // The drop row counts visible rows, and the proxy may hide the children of closed tiles, so it
    // is mapped to the model by id. With a closed tile at model row 0, its child at 1 and a record
    // at 2, proxy row 1 is model row 2.
    const int to = dropRow_ < 0 ? -1 : model_->rowOf(proxy_->idAt(dropRow_));
    dropRow_ = -1;
    if (from < 0 || to < 0 || from == to)
        return;
    // Taken before the move, since a failed save goes back to this order.
    std::vector<std::int64_t> before = model_->ids();
    model_->moveItem(from, to);
    std::vector<std::int64_t> after = model_->ids();
    Q_EMIT rowMoved(from, to);
    Q_EMIT reordered(after);
    if (orderSaver_)
        saveOrder(std::move(before), std::move(after));
}

void RegisterView::saveOrder(std::vector<std::int64_t> before, std::vector<std::int64_t> after)
{
    // The queue, not this view, receives the outcome: a failure must reach the
    // user even when the page has been left meanwhile.
    DbQueue& queue = DbQueue::of(this);
    QPointer<RegisterView> self(this);
    QPointer<SnackMessenger> messenger(SnackMessenger::of(this));
    // The job holds copies of the saver and of the ids, so it does not touch the view, which may
    // be gone by then; the failure handler tests its guarded pointers instead.
    queue.run(
        &queue, [save = orderSaver_, after = std::move(after)] { save(after); }, [] {},
        [self, messenger, before = std::move(before)](const QString& error) {
            const QString text = AppLocalizations::of(self).orderSaveFailed() + error;
            if (messenger)
                messenger->show(SnackMessage::failure(text));
            else
                SnackMessenger::post(self, SnackMessage::failure(text));
            if (self) {
                self->restoreOrder(before);
                Q_EMIT self->orderSaveFailed(error);
            }
        });
}

void RegisterView::restoreOrder(const std::vector<std::int64_t>& order)
{
    // Row by row with moves, so the rows keep their identity (the opened
    // record, the checks); records added since go after the restored ones.
    int target = 0;
    // Rows before target are already in place. Restoring A B C D from A C D B: A stays, B moves
    // from row 3 to row 1, and C and D are then where they belong.
    for (std::int64_t id : order) {
        const int row = model_->rowOf(id);
        // A record deleted since the drag is skipped without advancing target, so the restored
        // rows leave no gap.
        if (row < 0)
            continue;
        if (row != target)
            model_->moveItem(row, target);
        ++target;
    }
}

} // namespace dovalek
