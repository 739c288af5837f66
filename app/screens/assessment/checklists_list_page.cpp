/*
 * Shows the checklists of one inspection as cards, or a panel with an add button when there are
 * none, and lets the user create, delete, reorder and open them. reload() reads the lists and
 * hands them to show(), which keeps them in lists_, fills the view's model and picks the face.
 * Creating and deleting write to the database and then reload, so lists_ is replaced only by what
 * was read back. The cards hold translated words, which is why a change of language builds them
 * again from lists_.
 */
#include "app/screens/assessment/checklists_list_page.h"

#include "app/db/database_service.h"
#include "app/l10n/app_localizations.h"
#include "app/screens/assessment/checklist_detail_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/card_row_delegate.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/db_queue.h"
#include "app/ui/empty_state_panel.h"
#include "app/ui/floating_action_button.h"
#include "app/ui/icons.h"
#include "app/ui/navigator.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/text_value_dialog.h"
#include "app/ui/theme.h"
#include "app/widgets/checklist_item.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace dovalek {

ChecklistsListPage::ChecklistsListPage(std::int64_t inspectionId, QWidget* parent)
    : DataPage(parent)
    , inspectionId_(inspectionId)
{
    setObjectName(QStringLiteral("ChecklistsListPage"));
    addAction_ = appBar()->addAction(IconKind::Add, QString(), [this] { createChecklist(); });
    addAction_->setObjectName(QStringLiteral("AddChecklistAction"));

    view_ = new RegisterView;
    view_->setObjectName(QStringLiteral("ChecklistsList"));
    // The card ends in its bin and a chevron, at every width.
    auto* cards = new CardRowDelegate;
    cards->setChevron(true);
    view_->setDelegate(cards);
    view_->setReorderable(true);
    view_->setBottomClearance(floatingButtonClearance);
    view_->setOrderSaver(
        [](const std::vector<std::int64_t>& ids) { DatabaseService::instance().updateChecklistOrder(ids); });
    connect(view_, &RegisterView::opened, this, &ChecklistsListPage::openChecklist);
    connect(cards, &CardRowDelegate::buttonClicked, this, [this](std::int64_t id, const QString& key) {
        if (key == QLatin1String(deleteKey))
            deleteChecklist(id);
    });

    emptyPanel_ = new EmptyStatePanel(IconKind::Checklist, EmptyStatePanel::Button::Raised);
    emptyPanel_->setObjectName(QStringLiteral("ChecklistsEmpty"));
    connect(emptyPanel_->addButton(), &QPushButton::clicked, this, [this] { createChecklist(); });

    faces_ = new QStackedWidget;
    faces_->addWidget(view_);
    faces_->addWidget(emptyPanel_);
    // The panel is the face until show() has run for the first time.
    faces_->setCurrentWidget(emptyPanel_);
    setContent(faces_);
    // A function and not a finished text, so the wording is looked up at the time it is needed.
    setLoadErrorText(
        [this](const QString& error) { return AppLocalizations::of(this).checklistsLoadFailed() + error; });
    setFloatingButton(IconKind::Add, QString(), [this] { createChecklist(); });
    // Hidden until show() finds checklists; the empty panel brings its own add button.
    floatingButton()->hide();
    retranslate();
    reload();
}

std::vector<RegisterItem> ChecklistsListPage::checklistItems(const std::vector<Checklist>& lists,
                                                             const AppLocalizations& t)
{
    std::vector<RegisterItem> items;
    items.reserve(lists.size());
    for (const Checklist& list : lists) {
        RegisterItem item;
        // A checklist without an id gets 0 on its card.
        item.id = list.id.value_or(0);
        item.icon = IconKind::Checklist;
        RegisterRowPart bin;
        bin.key = QLatin1String(deleteKey);
        bin.icon = IconKind::Delete;
        bin.colour = Theme::colors().error;
        bin.toolTip = t.deleteLabel();
        item.buttons.push_back(std::move(bin));
        item.title = list.name.isEmpty() ? t.checklistUnnamed() : list.name;
        // A line counts as answered when its value differs from the last entry of
        // ChecklistItem::answers(). Of four lines, one of them holding that last value, the card
        // reports 3 of 4.
        const auto answered = std::count_if(list.items.begin(), list.items.end(), [](const ChecklistItemEntry& e) {
            return e.value != ChecklistItem::answers().last();
        });
        item.subtitle = list.items.empty()
                            ? t.checklistNoItems()
                            : t.checklistAnswered().arg(QString::number(answered), QString::number(list.items.size()));
        items.push_back(std::move(item));
    }
    return items;
}

// The read captures the inspection's id by value and not the page, so it needs no member of the
// page while it runs.
void ChecklistsListPage::reload()
{
    load([id = inspectionId_] { return DatabaseService::instance().getChecklists(id); },
         [this](std::vector<Checklist> lists) { show(std::move(lists)); });
}

void ChecklistsListPage::show(std::vector<Checklist> lists)
{
    // Stored before the cards are built, because the cards, the choice of face and the later
    // lookup in deleteChecklist() all read lists_.
    lists_ = std::move(lists);
    view_->model()->setItems(checklistItems(lists_, AppLocalizations::of(this)));
    const bool any = !lists_.empty();
    faces_->setCurrentWidget(any ? static_cast<QWidget*>(view_) : emptyPanel_);
    if (floatingButton())
        floatingButton()->setVisible(any);
}

void ChecklistsListPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.menuChecklijsten());
    addAction_->setToolTip(t.checklistAdd());
    emptyPanel_->setTexts(t.checklistsEmpty(), t.checklistsEmptyHint(), t.checklistAdd());
    // A plain plus button; its tooltip says what it adds.
    if (floatingButton())
        floatingButton()->setToolTip(t.checklistAdd());
    // Skipped while there are no lists, as on the call from the constructor, which comes before
    // the first load.
    if (!lists_.empty())
        view_->model()->setItems(checklistItems(lists_, t));
}

void ChecklistsListPage::createChecklist()
{
    // Carries the new id from the write back to this function. It is shared because the write is
    // handed to the dialog as a copyable function, and a plain captured value would be set only in
    // that copy.
    auto id = std::make_shared<std::optional<std::int64_t>>();
    Checklist list;
    list.inspectionId = inspectionId_;
    // Stored before the dialog closes; a blank name makes no checklist.
    const std::optional<QString> answer = TextValueDialog::ask(
        this,
        [this] {
            const auto t = AppLocalizations::of(this);
            return TextValueDialog::Texts{t.checklistNew(),      QString(), t.checklistCreate(),
                                          t.checklistNameHint(), true,      t.dutchCancel()};
        },
        {},
        [list, id](const QString& typed) mutable {
            list.name = typed.trimmed();
            if (!list.name.isEmpty())
                *id = DatabaseService::instance().insertChecklist(list);
        });
    // Two cases end here: a cancelled dialog gives no answer, and a name such as "   " trims to
    // nothing, so nothing was inserted and the id is still empty.
    if (!answer || !*id)
        return;
    reload();
    openChecklist(**id);
}

void ChecklistsListPage::deleteChecklist(std::int64_t id)
{
    // The stored id is optional, and an empty one equals no number, so a checklist without an id
    // is never found here.
    const auto found = std::find_if(lists_.begin(), lists_.end(), [id](const Checklist& c) { return c.id == id; });
    if (found == lists_.end())
        return;
    // Copied, so the question's text does not depend on `found`, which is no longer valid once
    // show() replaces lists_.
    const QString name = found->name;
    const bool yes = ConfirmDialog::ask(
        this,
        [this, name] {
            const auto t = AppLocalizations::of(this);
            return ConfirmDialog::Texts{
                t.checklistDeleteTitle(), t.checklistDeleteAsk().arg(name), t.deleteLabel(), {}};
        },
        true);
    if (!yes)
        return;
    // The card goes only through the reload after a successful delete; on failure the list stays
    // as it was and the error is shown.
    DbQueue::of(this).run(
        this, [id] { DatabaseService::instance().deleteChecklist(id); }, [this] { reload(); },
        [this](const QString& error) { showError(AppLocalizations::of(this).deleteFailed() + error); });
}

void ChecklistsListPage::openChecklist(std::int64_t id)
{
    // A page that has no navigator opens nothing.
    if (Navigator* nav = navigator())
        nav->push(new ChecklistDetailPage(inspectionId_, id));
}

} // namespace dovalek
