/*
 * Shows the measurement groups as foldable cards in a tree and carries out what the user does to
 * them. Mouse clicks from the delegate and key presses caught by eventFilter() both end in
 * onClicked(), which toggles a card, opens the menu or starts an edit. Edits write to the database
 * and emit changed(); the model itself is not altered, and the new state arrives through
 * setListData(). That call resets the tree, so open cards, the keyboard position and the scroll
 * position are held outside the model by id or value and put back in a fixed order.
 */
#include "app/screens/measurements/measurement_list_view.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/measurements/group_edit_dialog.h"
#include "app/screens/measurements/measurement_list_model.h"
#include "app/screens/measurements/reading_edit_dialog.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/icons.h"
#include "app/ui/page.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/theme.h"
#include "app/utils/record_gone.h"

#include <QEasingCurve>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace dovalek {

namespace {

// A tree that can scroll a little past its last row, so that a row near the
// end can still be brought to the middle and never hides behind the window's edge.
class RoomyTree : public QTreeView {
public:
    using QTreeView::QTreeView;
    void setRoomBelow(bool room) { room_ = room; }

protected:
    void updateGeometries() override
    {
        // The base class sets the range afresh on each call, so the extra room is added once and
        // does not pile up.
        QTreeView::updateGeometries();
        if (!room_)
            return;
        QScrollBar* bar = verticalScrollBar();
        // A viewport 900 pixels high gives 300 pixels of room, or the button clearance if that is
        // larger.
        const int extra = std::max(Page::floatingButtonClearance, viewport()->height() / 3);
        bar->setMaximum(bar->maximum() + extra);
    }

private:
    bool room_ = false;
};

} // namespace

MeasurementListView::MeasurementListView(MeasurementListScope scope, Mode mode, QWidget* parent)
    : QWidget(parent)
    , scope_(scope)
    , mode_(mode)
{
    setObjectName(QStringLiteral("MeasurementListView"));
    model_ = new MeasurementListModel(this);
    delegate_ = new MeasurementListDelegate(model_, this);
    delegate_->setSideMargin(mode == Mode::Page ? 16 : 0);
    auto* tree = new RoomyTree(this);
    tree->setRoomBelow(mode == Mode::Page);
    tree_ = tree;
    tree_->setObjectName(QStringLiteral("MeasurementTree"));
    tree_->setModel(model_);
    tree_->setItemDelegate(delegate_);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(false);
    tree_->setIndentation(0);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setSelectionMode(QAbstractItemView::NoSelection);
    // A Tab stop while it lists a group; it rings the part the keys stand on.
    tree_->setFocusPolicy(Qt::NoFocus);
    tree_->setProperty("keyboardRing", true);
    tree_->installEventFilter(this);
    tree_->setExpandsOnDoubleClick(false);
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree_->setMouseTracking(true);
    tree_->viewport()->setAutoFillBackground(false);
    tree_->setAutoFillBackground(false);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (mode == Mode::Section) {
        tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tree_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    delegate_->setOpenTest([this](const QModelIndex& index) { return tree_->isExpanded(index); });
    delegate_->setKeyStopTest([this](const QModelIndex& index) {
        const bool ring = tree_->hasFocus() && tree_->property("focusRing").toBool();
        // Only the current row can carry the ring, and just while the tree has focus and its
        // focusRing property is set; other rows get None.
        return ring && index == tree_->currentIndex() ? partAt(index) : MeasurementListDelegate::Hit::None;
    });
    scrollAnimation_ = new QPropertyAnimation(tree_->verticalScrollBar(), "value", this);
    scrollAnimation_->setDuration(300);
    scrollAnimation_->setEasingCurve(QEasingCurve::InOutQuad);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);

    connect(delegate_, &MeasurementListDelegate::clicked, this, &MeasurementListView::onClicked);
    // Opening or closing a card changes the height of its head row.
    const auto openChanged = [this](const QModelIndex& index, bool open) {
        // restoreOpenGroups() is walking open_ at this moment and lays out once at its end, so its
        // own signals must do neither here.
        if (restoring_)
            return;
        if (const MeasurementGroup* g = model_->group(index); g && g->id) {
            if (open)
                open_.insert(*g->id);
            else
                open_.erase(*g->id);
        }
        tree_->doItemsLayout();
        fitHeight();
    };
    connect(tree_, &QTreeView::expanded, this, [openChanged](const QModelIndex& i) { openChanged(i, true); });
    connect(tree_, &QTreeView::collapsed, this, [openChanged](const QModelIndex& i) { openChanged(i, false); });
    fitHeight();
}

// Swaps in new data while keeping what the user sees. The scroll value and the key stop are read
// before the reset, because the reset drops the tree's current row and its open rows. Cards are
// opened again before the key stop is restored, since that step checks whether the group is open.
void MeasurementListView::setListData(MeasurementListData data)
{
    scrollAnimation_->stop();
    const int keep = tree_->verticalScrollBar()->value();
    const std::optional<KeptStop> stop = keepKeyStop();
    model_->setListData(std::move(data));
    restoreOpenGroups();
    tree_->setFocusPolicy(model_->rowCount() > 0 ? Qt::StrongFocus : Qt::NoFocus);
    if (stop)
        restoreKeyStop(*stop);
    // Restoring the key stop may have scrolled the tree, so the old value is set after it.
    tree_->verticalScrollBar()->setValue(keep);
    fitHeight();
    // The target is taken out in both modes, so it serves one data change and a section drops it
    // unused.
    if (const auto target = std::exchange(scrollTarget_, std::nullopt); target && mode_ == Mode::Page)
        scrollToReading(*target);
}

const MeasurementListData& MeasurementListView::listData() const
{
    return model_->listData();
}

void MeasurementListView::restoreOpenGroups()
{
    restoring_ = true;
    for (const std::int64_t id : open_) {
        const QModelIndex index = model_->groupIndex(id);
        if (index.isValid())
            tree_->setExpanded(index, true);
    }
    restoring_ = false;
    tree_->doItemsLayout();
}

void MeasurementListView::setGroupOpen(std::int64_t groupId, bool open)
{
    // For a listed group the tree's signal updates open_; for one not listed yet the id is noted
    // here and used by the next setListData().
    const QModelIndex index = model_->groupIndex(groupId);
    if (index.isValid())
        tree_->setExpanded(index, open);
    else if (open)
        open_.insert(groupId);
    else
        open_.erase(groupId);
}

// A section is as tall as its rows: the editor around it scrolls.
void MeasurementListView::fitHeight()
{
    if (mode_ != Mode::Section)
        return;
    // Adds up the rows that show: a closed card counts its head row, and an open stored group with
    // two readings counts four rows, the head, both readings and the add row.
    int height = 0;
    QStyleOptionViewItem option;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex group = model_->index(row, 0);
        height += delegate_->sizeHint(option, group).height();
        if (!tree_->isExpanded(group))
            continue;
        for (int child = 0; child < model_->rowCount(group); ++child)
            height += delegate_->sizeHint(option, model_->index(child, 0, group)).height();
    }
    tree_->setFixedHeight(height + 2 * tree_->frameWidth());
}

void MeasurementListView::scrollToReading(std::int64_t readingId)
{
    // After the next layout pass, so the rows have their places.
    QTimer::singleShot(0, this, [this, readingId] {
        // The index is looked up when the timer fires, as a reset may have come in between; the
        // reading may be gone by then.
        const QModelIndex index = model_->readingIndex(readingId);
        if (!index.isValid())
            return;
        tree_->doItemsLayout();
        QScrollBar* bar = tree_->verticalScrollBar();
        // scrollTo jumps at once. The start value is kept so the bar can be put back and the move
        // animated from where the user was.
        const int from = bar->value();
        tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        // scrollTo stops at the last row; with the room below laid out again
        // the row can stand in the middle there too.
        tree_->doItemsLayout();
        const QRect row = tree_->visualRect(index);
        // visualRect is relative to the viewport: with the bar at 200, the row's centre at 500 and
        // a viewport 600 high, the target is 200 + 500 - 300 = 400.
        const int to = std::clamp(bar->value() + row.center().y() - tree_->viewport()->height() / 2, bar->minimum(),
                                  bar->maximum());
        bar->setValue(from);
        scrollAnimation_->stop();
        scrollAnimation_->setStartValue(from);
        scrollAnimation_->setEndValue(to);
        scrollAnimation_->start();
    });
}

// Single entry for mouse and keyboard. Everything that writes needs a stored record, so a group or
// reading without an id is left alone; folding a card works for both.
void MeasurementListView::onClicked(const QModelIndex& index, MeasurementListDelegate::Hit hit, const QPoint& globalPos)
{
    const MeasurementGroup* group = model_->group(index);
    if (!group)
        return;
    using Hit = MeasurementListDelegate::Hit;
    switch (hit) {
    case Hit::GroupToggle: tree_->setExpanded(index, !tree_->isExpanded(index)); break;
    case Hit::GroupMenu:
        if (group->id)
            showGroupMenu(*group->id, globalPos);
        break;
    case Hit::AddReading:
        if (group->id)
            addReading(*group->id);
        break;
    case Hit::Reading:
    case Hit::Duplicate:
    case Hit::Delete: {
        const MeasurementReading* reading = model_->reading(index);
        if (!reading || !reading->id)
            return;
        const std::int64_t id = *reading->id;
        if (hit == Hit::Reading)
            editReading(id);
        else if (hit == Hit::Duplicate)
            duplicateReading(id);
        else
            deleteReading(id);
        break;
    }
    case Hit::None: break;
    }
}

// Fits the remembered part to the kind of row, as keyPart_ is one value for the whole tree. With
// Delete remembered, a reading gives Delete, a group falls back to GroupToggle and an add row
// gives AddReading.
MeasurementListDelegate::Hit MeasurementListView::partAt(const QModelIndex& index) const
{
    using Hit = MeasurementListDelegate::Hit;
    using Kind = MeasurementListModel::RowKind;
    // A row that the mouse or a list key made current stands on its first part.
    switch (model_->kind(index)) {
    case Kind::Group: return keyPart_ == Hit::GroupMenu ? Hit::GroupMenu : Hit::GroupToggle;
    case Kind::Reading: return keyPart_ == Hit::Duplicate || keyPart_ == Hit::Delete ? keyPart_ : Hit::Reading;
    case Kind::AddReading: return Hit::AddReading;
    }
    return Hit::None;
}

// Lists the Tab stops from top to bottom, built anew from the rows that are open now. A closed
// card gives 2 stops; an open stored group with one reading gives 6: toggle, menu, reading,
// duplicate, delete and add.
std::vector<MeasurementListView::KeyStop> MeasurementListView::keyStops() const
{
    using Hit = MeasurementListDelegate::Hit;
    using Kind = MeasurementListModel::RowKind;
    std::vector<KeyStop> stops;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex group = model_->index(row, 0);
        stops.push_back({group, Hit::GroupToggle});
        stops.push_back({group, Hit::GroupMenu});
        if (!tree_->isExpanded(group))
            continue;
        for (int child = 0; child < model_->rowCount(group); ++child) {
            const QModelIndex index = model_->index(child, 0, group);
            if (model_->kind(index) == Kind::AddReading) {
                stops.push_back({index, Hit::AddReading});
                continue;
            }
            stops.push_back({index, Hit::Reading});
            stops.push_back({index, Hit::Duplicate});
            stops.push_back({index, Hit::Delete});
        }
    }
    return stops;
}

void MeasurementListView::setKeyStop(const QModelIndex& index, MeasurementListDelegate::Hit part)
{
    keyPart_ = part;
    tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (index.isValid())
        tree_->scrollTo(index);
    // A section does not scroll itself: the editor around it brings the row into view.
    for (QWidget* p = tree_->parentWidget(); p && mode_ == Mode::Section && index.isValid(); p = p->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(p); scroll && scroll->widget()) {
            // The nearest scroll area above the tree does the scrolling. The centre plus a margin
            // of one row height brings the whole row into view with some space around it.
            const QRect row = tree_->visualRect(index);
            const QPoint at = tree_->viewport()->mapTo(scroll->widget(), row.center());
            scroll->ensureVisible(at.x(), at.y(), 0, row.height());
            break;
        }
    }
    // A move between parts of one row leaves the current index as it was, so the repaint is asked
    // for here.
    tree_->viewport()->update();
}

// Moves the keys by `step` stops and tells whether there was one to go to. False at either end
// leaves the key to the tree, so Tab can carry the focus out.
bool MeasurementListView::moveKeyStop(int step)
{
    const std::vector<KeyStop> stops = keyStops();
    const QModelIndex at = tree_->currentIndex();
    int i = -1;
    for (int k = 0; k < int(stops.size()); ++k)
        if (stops[std::size_t(k)].index == at && stops[std::size_t(k)].part == partAt(at))
            i = k;
    // With no stop found the walk enters at an end: the first stop going forward, the last going
    // back.
    const int next = i < 0 ? (step > 0 ? 0 : int(stops.size()) - 1) : i + step;
    if (next < 0 || next >= int(stops.size()))
        return false;
    setKeyStop(stops[std::size_t(next)].index, stops[std::size_t(next)].part);
    return true;
}

// Acts as a click on the current part, or on the group's menu button if `menu` is set. The click
// goes through onClicked() with a global point, which places the menu below its button.
void MeasurementListView::pressKeyStop(bool menu)
{
    const QModelIndex index = tree_->currentIndex();
    if (!index.isValid())
        return;
    using Hit = MeasurementListDelegate::Hit;
    const QRect row = tree_->visualRect(index);
    if (menu) {
        // The group's menu, from any row of its card.
        const QModelIndex group = index.parent().isValid() ? index.parent() : index;
        const QRect button = delegate_->buttonRect(group, tree_->visualRect(group), Hit::GroupMenu);
        onClicked(group, Hit::GroupMenu, tree_->viewport()->mapToGlobal(button.bottomLeft()));
        return;
    }
    const Hit part = partAt(index);
    const QRect button = delegate_->buttonRect(index, row, part);
    const QPoint at = tree_->viewport()->mapToGlobal(button.isValid() ? button.bottomLeft() : row.center());
    onClicked(index, part, at);
}

// Notes the current row by ids before a reset. A group without an id cannot be found again, so
// nothing is kept for its rows.
std::optional<MeasurementListView::KeptStop> MeasurementListView::keepKeyStop() const
{
    const QModelIndex index = tree_->currentIndex();
    const MeasurementGroup* group = model_->group(index);
    if (!index.isValid() || !group || !group->id)
        return std::nullopt;
    // The id starts as the group's, and a stored reading then puts its own there. The row number
    // is the fallback for when the reading is deleted.
    KeptStop kept{model_->kind(index), *group->id, *group->id, index.row(), partAt(index)};
    if (const MeasurementReading* reading = model_->reading(index); reading && reading->id)
        kept.id = *reading->id;
    return kept;
}

// Puts the keys back after a reset. A record that is still there is found by id, wherever it has
// moved, and gets the same part back. Cards must already be open again, as a missing reading in a
// closed card sends the keys to the head.
void MeasurementListView::restoreKeyStop(const KeptStop& kept)
{
    using Kind = MeasurementListModel::RowKind;
    using Hit = MeasurementListDelegate::Hit;
    const QModelIndex group = model_->groupIndex(kept.groupId);
    if (!group.isValid()) {
        // The group went: the keys stay on the row that took its place.
        const int rows = model_->rowCount();
        if (rows > 0)
            setKeyStop(model_->index(std::min(kept.row, rows - 1), 0), Hit::GroupToggle);
        return;
    }
    if (kept.kind == Kind::Group) {
        setKeyStop(group, kept.part);
        return;
    }
    const int children = model_->rowCount(group);
    if (kept.kind == Kind::Reading) {
        if (const QModelIndex reading = model_->readingIndex(kept.id); reading.isValid()) {
            setKeyStop(reading, kept.part);
            return;
        }
    } else if (children > 0) {
        setKeyStop(model_->index(children - 1, 0, group), Hit::AddReading);
        return;
    }
    // The reading went: the keys stay on the row that took its place.
    if (children == 0 || !tree_->isExpanded(group)) {
        setKeyStop(group, Hit::GroupToggle);
        return;
    }
    // Deleting the last of three readings kept row 2; two readings and the add row remain, so
    // min(2, 2) is the add row and the part becomes AddReading.
    const QModelIndex next = model_->index(std::min(kept.row, children - 1), 0, group);
    setKeyStop(next, model_->kind(next) == Kind::AddReading ? Hit::AddReading : Hit::Reading);
}

// Takes the keys before the tree does: true means the key is used up, false hands it to the tree's
// own handling. Focus events are passed on in each case.
bool MeasurementListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != tree_)
        return QWidget::eventFilter(watched, event);
    using Hit = MeasurementListDelegate::Hit;
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Tabbing in starts at an end, so the old place is cleared and moveKeyStop() finds no stop
        // to go on from. Focus by another way, such as a click or the window coming back, keeps
        // the place if there is one.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || !tree_->currentIndex().isValid()
            || keyPart_ == Hit::None) {
            keyPart_ = Hit::None;
            tree_->selectionModel()->clearCurrentIndex();
            moveKeyStop(reason == Qt::BacktabFocusReason ? -1 : 1);
        }
        tree_->viewport()->update();
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // The ring depends on hasFocus(); update() paints later, when the focus has already
        // changed.
        tree_->viewport()->update();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries the keypad modifier, which must not count as a real one.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Tab:
        if (mods == Qt::NoModifier)
            return moveKeyStop(1);
        if (mods == Qt::ShiftModifier)
            return moveKeyStop(-1);
        return false;
    case Qt::Key_Backtab: return moveKeyStop(-1);
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key does not act again, which would fold a card open and shut.
        if (mods != Qt::NoModifier || key->isAutoRepeat())
            return false;
        pressKeyStop(false);
        return true;
    case Qt::Key_Menu: pressKeyStop(true); return true;
    case Qt::Key_F10:
        if (mods != Qt::ShiftModifier)
            return false;
        pressKeyStop(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Row by row, on the row's first part.
        const std::vector<KeyStop> stops = keyStops();
        const QModelIndex at = tree_->currentIndex();
        const bool down = key->key() == Qt::Key_Down;
        auto found = std::find_if(stops.begin(), stops.end(), [&at](const KeyStop& s) { return s.index == at; });
        if (found == stops.end())
            return true;
        if (down) {
            // The next stop with another index is the first part of the row below; on the last row
            // none is found and the key does nothing.
            found = std::find_if(found, stops.end(), [&at](const KeyStop& s) { return s.index != at; });
        } else {
            if (found == stops.begin())
                return true;
            // The stop just before is the last part of the row above, such as Delete, so the
            // search from the start finds that row's first part, such as Reading.
            const QModelIndex before = std::prev(found)->index;
            found = std::find_if(stops.begin(), stops.end(), [&before](const KeyStop& s) { return s.index == before; });
        }
        if (found != stops.end())
            setKeyStop(found->index, found->part);
        return true;
    }
    default: return false;
    }
}

void MeasurementListView::showGroupMenu(std::int64_t groupId, const QPoint& globalPos)
{
    const AppLocalizations t = AppLocalizations::of(this);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("GroupMenu"));
    // popup() returns at once, so the menu must outlive this call and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* edit = menu->addAction(Icons::icon(IconKind::Edit, {}, 20), t.measEdit());
    edit->setObjectName(QStringLiteral("EditGroupAction"));
    QAction* remove = menu->addAction(Icons::icon(IconKind::Delete, Theme::colors().error, 20), t.measDelete());
    remove->setObjectName(QStringLiteral("DeleteGroupAction"));
    // Queued: the dialogs open once the menu has closed.
    connect(
        edit, &QAction::triggered, this, [this, groupId] { editGroup(groupId); }, Qt::QueuedConnection);
    connect(
        remove, &QAction::triggered, this, [this, groupId] { deleteGroup(groupId); }, Qt::QueuedConnection);
    menu->popup(globalPos);
}

// An unknown id gives nullptr, by way of an invalid index. The pointer holds until the next
// setListData().
const MeasurementGroup* MeasurementListView::findGroup(std::int64_t groupId) const
{
    return model_->group(model_->groupIndex(groupId));
}

const MeasurementReading* MeasurementListView::findReading(std::int64_t readingId) const
{
    return model_->reading(model_->readingIndex(readingId));
}

// Runs a database job on the queue and reports back. changed() is emitted after a failure too,
// because a failed write can mean that the list no longer matches the database.
template <typename Job>
void MeasurementListView::change(Job job)
{
    DbQueue::of(this).run(
        this, std::move(job), [this](auto&&...) { Q_EMIT changed(); },
        [this](const QString& error) {
            SnackMessenger::post(this, SnackMessage::failure(AppLocalizations::of(this).measFailed() + error));
            Q_EMIT changed();
        });
}

void MeasurementListView::addGroup()
{
    const AppLocalizations t = AppLocalizations::of(this);
    MeasurementGroup group;
    group.inspectionId = scope_.inspectionId;
    group.switchboardId = scope_.switchboardId;
    group.bronBestand = t.measManualSource();
    group.label = t.measManualLabel();
    const auto stored = GroupEditDialog::edit(this, std::nullopt, [group](const GroupEditResult& result) mutable {
        group.groepNummer = result.groepNummer;
        group.puntNummer = result.puntNummer;
        group.omschrijving = result.omschrijving;
        DatabaseService& db = DatabaseService::instance();
        // Read and insert together, so the group always lands after the last one.
        db.runInTransaction([&] {
            group.volgorde = group.switchboardId ? db.nextSwitchboardMeasurementGroupVolgorde(*group.switchboardId)
                                                 : db.nextMeasurementGroupVolgorde(group.inspectionId);
            db.insertMeasurementGroup(group);
        });
    });
    if (stored)
        Q_EMIT changed();
}

namespace {

// Stores the changes of a dialog; a record deleted meanwhile is refused with
// `gone`, which says so in the user's words (the database names its table).
template <typename Record>
void saveUnlessGone(const Record& before, const Record& after, const QString& gone)
{
    // Only RecordGone gets the new wording; other exceptions pass through as they are.
    try {
        DatabaseService::instance().saveChanges(before, after);
    } catch (const RecordGone&) {
        throw std::runtime_error(gone.toStdString());
    }
}

} // namespace

void MeasurementListView::editGroup(std::int64_t groupId)
{
    const MeasurementGroup* found = findGroup(groupId);
    if (!found)
        return;
    // A copy, because `found` points into the model's data, which may be replaced while the dialog
    // is open. It also gives the callback the state the user started from.
    const MeasurementGroup before = *found;
    const auto stored = GroupEditDialog::edit(
        this, before, [gone = AppLocalizations::of(this).measGroupEditGone(), before](const GroupEditResult& result) {
            MeasurementGroup after = before;
            after.groepNummer = result.groepNummer;
            after.omschrijving = result.omschrijving;
            after.puntNummer = result.puntNummer;
            saveUnlessGone(before, after, gone);
        });
    if (stored)
        Q_EMIT changed();
}

void MeasurementListView::deleteGroup(std::int64_t groupId)
{
    const MeasurementGroup* found = findGroup(groupId);
    if (!found)
        return;
    const QString name = found->omschrijving;
    const bool yes = ConfirmDialog::ask(
        this,
        [this, name] {
            const AppLocalizations t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{t.measDeleteGroup(),
                                        t.measDeleteGroupConfirmStart() + u'"' + name + u'"'
                                            + t.measDeleteGroupConfirmEnd(),
                                        t.measDelete(), t.measCancel()};
        },
        true);
    if (!yes)
        return;
    open_.erase(groupId);
    change([groupId] { DatabaseService::instance().deleteMeasurementGroup(groupId); });
}

namespace {

// The checks of a reading's write, made on the queue: a value needs its label
// (a row without one would be lost from the list and the report), and the
// reading's group must still be stored.
struct ReadingWriteRules {
    // The messages are looked up beforehand, so the checks need no widget when the job runs.
    QString valueWithoutLabel;
    QString groupGone;

    // Throws at the first value without a label; an empty list passes.
    void check(const std::vector<MeasurementValue>& values) const
    {
        for (const MeasurementValue& v : values)
            if (v.label.isEmpty())
                throw std::runtime_error(valueWithoutLabel.toStdString());
    }
    void checkGroup(DatabaseService& db, std::int64_t groupId) const
    {
        if (!db.hasMeasurementGroup(groupId))
            throw std::runtime_error(groupGone.toStdString());
    }
};

ReadingWriteRules readingWriteRules(const AppLocalizations& t)
{
    return {t.measValueWithoutLabel(), t.measGroupGone()};
}

// Inserts the reading last in its group; gives its id.
std::int64_t insertReadingLast(const ReadingWriteRules& rules, MeasurementReading reading)
{
    rules.check(reading.waarden);
    DatabaseService& db = DatabaseService::instance();
    std::int64_t id = 0;
    // Checked, numbered and inserted together, so the reading always lands
    // last in a group that exists.
    db.runInTransaction([&] {
        rules.checkGroup(db, reading.groupId);
        reading.volgorde = db.nextMeasurementReadingVolgorde(reading.groupId);
        id = db.insertMeasurementReading(reading);
    });
    return id;
}

} // namespace

void MeasurementListView::addReading(std::int64_t groupId)
{
    if (!findGroup(groupId))
        return;
    // Carries the new id out of the callback; it is read only after the dialog reports a stored
    // reading.
    auto id = std::make_shared<std::int64_t>(0);
    const auto stored = ReadingEditDialog::edit(
        this, std::nullopt,
        [rules = readingWriteRules(AppLocalizations::of(this)), groupId, id](const ReadingEditResult& result) {
            MeasurementReading reading;
            reading.groupId = groupId;
            reading.puntNummer = result.puntNummer;
            reading.metingType = result.metingType;
            reading.waarden = result.values;
            *id = insertReadingLast(rules, std::move(reading));
        });
    if (!stored)
        return;
    // Both are set before changed(), as a listener may call setListData() at once, and that is
    // where they are used.
    open_.insert(groupId);
    scrollTarget_ = *id;
    Q_EMIT changed();
}

void MeasurementListView::duplicateReading(std::int64_t readingId)
{
    const MeasurementReading* found = findReading(readingId);
    if (!found)
        return;
    MeasurementReading copy = *found;
    // Without an id the copy is stored as a new reading. insertReadingLast() also renumbers it, so
    // a copy of the first of three readings comes fourth.
    copy.id.reset();
    open_.insert(copy.groupId);
    // Not through change(), because the new id is needed as the scroll target.
    DbQueue::of(this).run(
        this, [rules = readingWriteRules(AppLocalizations::of(this)), copy] { return insertReadingLast(rules, copy); },
        [this](std::int64_t id) {
            scrollTarget_ = id;
            Q_EMIT changed();
        },
        [this](const QString& error) {
            SnackMessenger::post(this, SnackMessage::failure(AppLocalizations::of(this).measFailed() + error));
            Q_EMIT changed();
        });
}

void MeasurementListView::editReading(std::int64_t readingId)
{
    const MeasurementReading* found = findReading(readingId);
    if (!found)
        return;
    const MeasurementReading before = *found;
    const AppLocalizations t = AppLocalizations::of(this);
    const auto stored = ReadingEditDialog::edit(
        this, before,
        [rules = readingWriteRules(t), gone = t.measReadingEditGone(), before](const ReadingEditResult& result) {
            rules.check(result.values);
            // The group and the place in it come from `before`, so an edited reading stays where
            // it was.
            MeasurementReading after = before;
            after.puntNummer = result.puntNummer;
            after.metingType = result.metingType;
            after.waarden = result.values;
            saveUnlessGone(before, after, gone);
        });
    if (stored)
        Q_EMIT changed();
}

void MeasurementListView::deleteReading(std::int64_t readingId)
{
    if (!findReading(readingId))
        return;
    // No question is asked first, unlike deleteGroup().
    change([readingId] { DatabaseService::instance().deleteMeasurementReading(readingId); });
}

} // namespace dovalek
