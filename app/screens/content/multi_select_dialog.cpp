/*
 * Builds and runs a modal checklist over grouped options and hands back the resulting texts, or
 * nothing when it is not accepted. The rows' ticks only mirror selected_: a tick by mouse or
 * keyboard arrives through itemChanged, which calls toggle to edit selected_, and syncTicks then
 * writes the ticks back with syncing_ raised so that they are not taken for input. pick() asks the
 * test hook first and opens a window only when no answer was prepared.
 */
#include "app/screens/content/multi_select_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace dovalek {

namespace {

// Holds the option's own text on its row. Headings leave it unset, so an empty value marks a row
// that must not be toggled or given a check box.
constexpr int kOptionRole = Qt::UserRole + 1;

struct MultiSelectQuestion {
    QString title;
};

NextAnswer<std::optional<QStringList>, MultiSelectQuestion>& multiSelectDialogAnswer()
{
    static NextAnswer<std::optional<QStringList>, MultiSelectQuestion> hook;
    return hook;
}

} // namespace

MultiSelectDialog::MultiSelectDialog(QWidget* parent, std::function<QString()> title, std::vector<OptionGroup> groups,
                                     QStringList selected)
    : DialogFrame(parent)
    , title_(std::move(title))
    , selected_(std::move(selected))
{
    setObjectName(QStringLiteral("MultiSelectDialog"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("MultiSelectList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWordWrap(true);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    for (const OptionGroup& group : groups) {
        if (!group.header.isEmpty()) {
            auto* header = new QListWidgetItem(group.header, list_);
            // A heading is neither tickable nor selectable.
            header->setFlags(Qt::ItemIsEnabled);
            QFont font = header->font();
            font.setBold(true);
            font.setPixelSize(12);
            header->setFont(font);
            header->setForeground(Theme::colors().primary);
        }
        for (const QString& option : group.items) {
            auto* item = new QListWidgetItem(option, list_);
            item->setData(kOptionRole, option);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        }
    }
    list_->setMinimumHeight(320);
    bodyLayout()->addWidget(list_, 1);
    // A row shows a check box only once a check state is set, so this also makes the boxes appear.
    // It runs before itemChanged is connected.
    syncTicks();
    // The keys start on the first option: Space ticks the one they are on.
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->flags() & Qt::ItemIsUserCheckable) {
            list_->setCurrentRow(row, QItemSelectionModel::NoUpdate);
            break;
        }
    }
    list_->setFocus(Qt::OtherFocusReason);
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (syncing_)
            return;
        const QString option = item->data(kOptionRole).toString();
        if (option.isEmpty())
            return;
        const bool ticked = item->checkState() == Qt::Checked;
        // itemChanged reports other changes to a row than its tick, so toggle runs only when the
        // tick and selected_ disagree.
        if (ticked != selected_.contains(option))
            toggle(option);
    });
    connect(list_, &QListWidget::itemPressed, this,
            [this](QListWidgetItem* item) { pressedState_ = item->checkState(); });
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Taking the state out clears it, so one press serves one click. Unchecked at press and at
        // click means the tick has not moved, so it is set here; unchecked at press but checked at
        // click means the box has already turned, and another flip would undo it.
        const std::optional<Qt::CheckState> pressed = std::exchange(pressedState_, std::nullopt);
        if (pressed && (item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == *pressed)
            item->setCheckState(*pressed == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setFlat(true);
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(ok_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    setRelativeWidth(0.5, 360, 640);
    retranslate();
}

std::optional<QStringList> MultiSelectDialog::pick(QWidget* parent, std::function<QString()> title,
                                                   std::vector<OptionGroup> groups, QStringList selected)
{
    // The outer optional tells whether an answer was prepared, the inner one whether it is a
    // selection or a cancel.
    if (auto answer = multiSelectDialogAnswer().take({title()}))
        return *answer;
    MultiSelectDialog dialog(parent, std::move(title), std::move(groups), std::move(selected));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selected();
}

void MultiSelectDialog::setNextAnswer(std::optional<QStringList> answer)
{
    multiSelectDialogAnswer().set(std::move(answer));
}

QString MultiSelectDialog::lastAskedTitle()
{
    return multiSelectDialogAnswer().lastAsked().title;
}

void MultiSelectDialog::toggle(const QString& option)
{
    // With a, b, a selected, one toggle of a leaves b, a: the text is still contained, so
    // syncTicks ticks its row again. New options go to the end, which keeps the order of ticking.
    if (const qsizetype at = selected_.indexOf(option); at >= 0)
        selected_.removeAt(at);
    else
        selected_.append(option);
    syncTicks();
}

QListWidgetItem* MultiSelectDialog::optionItem(const QString& option) const
{
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        if (item->data(kOptionRole).toString() == option)
            return item;
    }
    return nullptr;
}

void MultiSelectDialog::syncTicks()
{
    // setCheckState emits itemChanged at once, hence the flag. Rows are matched by text, so an
    // option listed in two groups is ticked in both.
    syncing_ = true;
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        const QString option = item->data(kOptionRole).toString();
        if (!option.isEmpty())
            item->setCheckState(selected_.contains(option) ? Qt::Checked : Qt::Unchecked);
    }
    syncing_ = false;
}

void MultiSelectDialog::retranslate()
{
    const auto t = AppLocalizations::of(this);
    setTitle(title_());
    cancel_->setText(t.dutchCancel());
    ok_->setText(t.multiSelectOk());
}

} // namespace dovalek
