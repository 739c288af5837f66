/*
 * Edits one checklist: its name and its lines with their answers. reload() fetches the checklist
 * and apply() hands it to the binder, whose draft is the state that the list and all edits work
 * from. Adding, answering, deleting and reordering each build a new list of items from the draft
 * and pass it to setItems(), which stores it in the draft, shows it and saves at once, whereas a
 * typed name waits for the binder's debounce. The event filter on the list view turns keys into
 * moves between lines or into answers.
 */
#include "app/screens/assessment/checklist_detail_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/assessment/checklist_line_delegate.h"
#include "app/ui/app_bar.h"
#include "app/ui/db_queue.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/icons.h"
#include "app/ui/load_state_view.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/sentence_capitals.h"
#include "app/ui/text_value_dialog.h"
#include "app/widgets/checklist_item.h"
#include "app/widgets/text_field.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>

namespace dovalek {

ChecklistDetailPage::ChecklistDetailPage(std::int64_t inspectionId, std::int64_t checklistId, QWidget* parent)
    : FormPage(parent)
    , inspectionId_(inspectionId)
    , checklistId_(checklistId)
    , binder_(this)
{
    setBinder(&binder_);
    setObjectName(QStringLiteral("ChecklistDetailPage"));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(8);
    name_ = new TextField(QString());
    capitaliseSentences(name_->lineEdit());
    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(16, 0, 16, 0);
    nameRow->addWidget(name_);
    layout->addLayout(nameRow);
    binder_.text(name_, QStringLiteral("name"), &Checklist::name);
    connect(name_, &TextField::edited, this, &ChecklistDetailPage::updateTitle);
    connect(&binder_, &FormBinderBase::saved, this, &ChecklistDetailPage::written);

    view_ = new RegisterView;
    view_->setObjectName(QStringLiteral("ChecklistItems"));
    delegate_ = new ChecklistLineDelegate;
    view_->setDelegate(delegate_);
    view_->setReorderable(true);
    view_->setRowMenuEnabled(true);
    view_->setBottomClearance(floatingButtonClearance);
    layout->addWidget(view_, 1);
    // The view reports only a line and a point, so the line's rectangle is looked up and the
    // delegate tells which answer lies at that point. A click beside the answers changes nothing.
    connect(view_, &RegisterView::rowClicked, this, [this](std::int64_t id, QPoint pos) {
        const int row = view_->model()->rowOf(id);
        if (row < 0)
            return;
        const QRect rect = view_->listView()->visualRect(view_->listView()->model()->index(row, 0));
        if (const std::optional<QString> answer = delegate_->answerAt(rect, pos))
            setItemValue(id, *answer);
    });
    connect(view_, &RegisterView::menuRequested, this, [this](std::int64_t id, QPoint) { deleteItem(id); });
    // The filter sees the list view's keys before the view does, which lets Tab and the answer
    // keys be taken over.
    view_->listView()->installEventFilter(this);
    connect(view_, &RegisterView::reordered, this, &ChecklistDetailPage::reorderItems);
    setContent(content);

    // The button starts without a label; retranslate() below fills it in, so it has to come after
    // this call.
    setFloatingButton(IconKind::Add, QString(), [this] { addItem(); });
    retranslate();
    reload();
}

void ChecklistDetailPage::reload()
{
    // The query captures the two ids by value and not the page, so it touches no page state; the
    // result reaches the page through apply(). An id that is not among the inspection's checklists
    // gives nullopt.
    load(
        [inspectionId = inspectionId_, id = checklistId_]() -> std::optional<Checklist> {
            for (Checklist& list : DatabaseService::instance().getChecklists(inspectionId))
                if (list.id == id)
                    return list;
            return std::nullopt;
        },
        [this](std::optional<Checklist> list) { apply(std::move(list)); });
}

void ChecklistDetailPage::apply(std::optional<Checklist> list)
{
    // Set before updateTitle(), which reads it. It also stops addItem() when there is no checklist
    // to add to.
    found_ = list.has_value();
    if (!list) {
        states()->showEmpty(AppLocalizations::of(this).checklistNotFound());
        if (floatingButton())
            floatingButton()->hide();
        updateTitle();
        return;
    }
    // The binder has to take the checklist first, because showItems() reads the lines from its
    // draft.
    binder_.refresh(*list);
    showItems();
    updateTitle();
}

void ChecklistDetailPage::showItems()
{
    std::vector<RegisterItem> rows;
    for (const ChecklistItemEntry& entry : binder_.draft().items) {
        RegisterItem row;
        row.id = entry.id;
        row.title = entry.label;
        row.subtitle = entry.value;
        rows.push_back(std::move(row));
    }
    // The line the keyboard is on stays current when the lines are shown anew
    // after an answer, so the next key goes on from it.
    QListView* list = view_->listView();
    const QModelIndex current = list->currentIndex();
    const bool hadCurrent = current.isValid();
    // The id is read before setItems() replaces the rows. A row number would not do, since
    // deleting or reordering shifts the lines.
    const std::int64_t currentId = hadCurrent ? current.data(RegisterModel::ItemRole).value<RegisterItem>().id : 0;
    view_->model()->setItems(std::move(rows));
    if (!hadCurrent)
        return;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data(RegisterModel::ItemRole).value<RegisterItem>().id == currentId) {
            // NoUpdate moves the current line without changing the selection. If the line was
            // deleted, no id matches and no line is made current here.
            list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            break;
        }
    }
}

void ChecklistDetailPage::setItems(std::vector<ChecklistItemEntry> items)
{
    // The draft is changed first, because showItems() reads it and save() writes it.
    binder_.edit(&Checklist::items, std::move(items));
    showItems();
    // A line changes at once, not after the name's debounce; the name goes with it.
    binder_.save();
}

void ChecklistDetailPage::updateTitle()
{
    // Taken from the field rather than the draft, so the title follows the typing. An empty name
    // or a missing checklist falls back to the general title.
    const QString name = found_ ? name_->text() : QString();
    appBar()->setTitle(name.isEmpty() ? AppLocalizations::of(this).checklistTitle() : name);
}

void ChecklistDetailPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    name_->setLabel(t.checklistNameLabel());
    view_->setEmptyText(t.checklistNoItemsYet());
    if (floatingButton())
        floatingButton()->setLabel(t.checklistAddItem());
    updateTitle();
}

void ChecklistDetailPage::addItem()
{
    if (!found_)
        return;
    // The texts are passed as a function that looks up the translations each time it is called,
    // not as fixed strings.
    const std::optional<QString> answer = TextValueDialog::ask(this, [this] {
        const auto t = AppLocalizations::of(this);
        return TextValueDialog::Texts{t.checklistAddItem(),  QString(), t.checklistItemConfirm(),
                                      t.checklistItemHint(), true,      t.dutchCancel()};
    });
    // A dialog without an answer and an input of only spaces both end up empty here, and neither
    // adds a line.
    const QString label = answer.value_or(QString()).trimmed();
    if (label.isEmpty())
        return;
    std::vector<ChecklistItemEntry> items = binder_.draft().items;
    ChecklistItemEntry entry;
    entry.id = ChecklistItemEntry::nextId(items);
    entry.label = label;
    items.push_back(std::move(entry));
    setItems(std::move(items));
}

// Works on a copy of the items; an id that matches no line leaves the copy as it was.
void ChecklistDetailPage::setItemValue(std::int64_t itemId, const QString& value)
{
    std::vector<ChecklistItemEntry> items = binder_.draft().items;
    for (ChecklistItemEntry& entry : items)
        if (entry.id == itemId)
            entry.value = value;
    setItems(std::move(items));
    // The chosen answer tapped again changes nothing in the draft, yet the
    // lines are stored again: only `items_json`, as they stand.
    if (!binder_.isDirty() && !binder_.isSaving()) {
        // With the items emptied in one copy only, the two differ in no other field, so the name
        // stays out of this write.
        Checklist before = binder_.draft();
        before.items.clear();
        const Checklist after = binder_.draft();
        // This write goes past the binder, so the page itself has to emit written() on success and
        // show the error on failure.
        DbQueue::of(this).run(
            this, [before, after] { DatabaseService::instance().saveChanges(before, after); },
            [this] { Q_EMIT written(); },
            [this](const QString& error) { showError(AppLocalizations::of(this).formSaveFailed() + error); });
    }
}

bool ChecklistDetailPage::eventFilter(QObject* watched, QEvent* event)
{
    // Backtab comes into the list from below: onto its last line.
    if (watched == view_->listView() && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason) {
        // The focus event is not consumed: it goes on to the base class just below, after the last
        // line has been made current.
        QListView* list = view_->listView();
        if (const int rows = list->model()->rowCount(); rows > 0) {
            const QModelIndex last = list->model()->index(rows - 1, 0);
            list->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
            list->scrollTo(last);
        }
    }
    if (watched != view_->listView() || event->type() != QEvent::KeyPress)
        return FormPage::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Each line is a Tab stop of its own, as a checklist line is elsewhere:
    // Tab and Backtab go line by line and leave the list after its last.
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    if (forward || key->key() == Qt::Key_Backtab) {
        QListView* list = view_->listView();
        const QModelIndex at = list->currentIndex();
        // With three lines, Tab on row 2 gives 3 and Backtab on row 0 gives -1. Both fall outside
        // the list, so the key goes to the base class, as it does when no line is current.
        const int next = at.isValid() ? at.row() + (forward ? 1 : -1) : -1;
        if (next < 0 || next >= list->model()->rowCount())
            return FormPage::eventFilter(watched, event);
        const QModelIndex line = list->model()->index(next, 0);
        list->selectionModel()->setCurrentIndex(line, QItemSelectionModel::NoUpdate);
        list->scrollTo(line);
        return true;
    }
    // Up and Down move between the lines, as in every list; the line's own
    // keys answer it as the control does.
    const bool lineKey = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Space;
    // Arrow keys can carry the keypad modifier, so it counts as plain; with Ctrl, Shift or Alt the
    // key is left to the base class.
    const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
    const QModelIndex current = view_->listView()->currentIndex();
    if (!lineKey || !plain || !current.isValid())
        return FormPage::eventFilter(watched, event);
    // The subtitle holds the line's present answer, as showItems() put it there, so the new answer
    // can depend on it.
    const RegisterItem line = current.data(RegisterModel::ItemRole).value<RegisterItem>();
    if (const std::optional<QString> answer = ChecklistItem::answerForKey(key->key(), line.subtitle))
        setItemValue(line.id, *answer);
    // The key is consumed even when it gives no answer, so the list view does not act on it as
    // well.
    return true;
}

// The line goes at once, without a question, and the shortened list is saved by setItems().
void ChecklistDetailPage::deleteItem(std::int64_t itemId)
{
    std::vector<ChecklistItemEntry> items = binder_.draft().items;
    std::erase_if(items, [itemId](const ChecklistItemEntry& e) { return e.id == itemId; });
    setItems(std::move(items));
}

void ChecklistDetailPage::reorderItems(const std::vector<std::int64_t>& ids)
{
    std::vector<ChecklistItemEntry> items;
    // This refers into the draft itself, so the new list is completed from copies before
    // setItems() replaces the draft's items.
    const std::vector<ChecklistItemEntry>& current = binder_.draft().items;
    for (std::int64_t id : ids) {
        const auto found = std::find_if(current.begin(), current.end(), [id](const auto& e) { return e.id == id; });
        if (found != current.end())
            items.push_back(*found);
    }
    setItems(std::move(items));
}

} // namespace dovalek
