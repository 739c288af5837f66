/*
 * Shows a modal form for the description and the two numbers of a measurement group and hands the
 * trimmed texts back once they are stored. edit() first asks a shared hook for a prepared answer
 * and builds a dialog only when there is none. A click on save copies the fields into answer_ and
 * passes that, with the caller's write, to storeWith(). edit() then returns answer_ if exec()
 * ended accepted, and nothing otherwise.
 */
#include "app/screens/measurements/group_edit_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"
#include "app/ui/sentence_capitals.h"
#include "app/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// One hook for the whole process, built on first use, through which setNextAnswer(), edit() and
// lastAsked() reach the same state.
NextAnswer<std::optional<GroupEditResult>, std::optional<MeasurementGroup>>& groupEditDialogAnswer()
{
    static NextAnswer<std::optional<GroupEditResult>, std::optional<MeasurementGroup>> hook;
    return hook;
}

} // namespace

GroupEditDialog::GroupEditDialog(QWidget* parent, const std::optional<MeasurementGroup>& group, Write write)
    : WritingDialog(parent)
    , write_(std::move(write))
    , isNew_(!group)
{
    setObjectName(QStringLiteral("GroupEditDialog"));
    setRelativeWidth(0.0, 360, 360);
    omschrijving_ = new TextField(QString(), this);
    omschrijving_->setObjectName(QStringLiteral("OmschrijvingField"));
    groep_ = new TextField(QString(), this);
    groep_->setObjectName(QStringLiteral("GroepField"));
    punt_ = new TextField(QString(), this);
    punt_->setObjectName(QStringLiteral("PuntField"));
    if (group) {
        omschrijving_->setText(group->omschrijving);
        groep_->setText(group->groepNummer);
        punt_->setText(group->puntNummer);
    }
    // Each sentence of a description starts with a capital, as in the checklists.
    capitaliseSentences(omschrijving_->lineEdit());
    bodyLayout()->addWidget(omschrijving_);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(12);
    numbers->addWidget(groep_, 1);
    numbers->addWidget(punt_, 1);
    bodyLayout()->addLayout(numbers);

    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setProperty("flat", true);
    // Push buttons in a dialog are auto-default, so cancel would take over the Enter key on
    // getting focus; this keeps it out of that.
    cancel_->setAutoDefault(false);
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("SaveButton"));
    save_->setProperty("filled", true);
    save_->setDefault(true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(save_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] {
        // Set before the write has run, so answer_ alone does not prove that anything was stored;
        // edit() goes by the result of exec().
        answer_ = currentResult();
        storeWith(write_, *answer_);
    });
    setButtons(cancel_, save_);
    // Must come after the fields and both buttons exist, because it dereferences all of them.
    // Until here they have no text.
    retranslate();
    omschrijving_->lineEdit()->setFocus();
}

GroupEditResult GroupEditDialog::currentResult() const
{
    return {omschrijving_->text().trimmed(), groep_->text().trimmed(), punt_->text().trimmed()};
}

std::optional<GroupEditResult> GroupEditDialog::edit(QWidget* parent, const std::optional<MeasurementGroup>& group,
                                                     Write write)
{
    if (auto answer = groupEditDialogAnswer().take(group)) {
        // Two levels of optional: the outer one says whether an answer was prepared, the inner one
        // is empty when that answer is a cancel. write is moved from only further down, so it is
        // still whole here.
        if (!*answer)
            return std::nullopt;
        return storeAnswer(**answer, write);
    }
    GroupEditDialog dialog(parent, group, std::move(write));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}

void GroupEditDialog::setNextAnswer(std::optional<GroupEditResult> answer)
{
    groupEditDialogAnswer().set(std::move(answer));
}

std::optional<MeasurementGroup> GroupEditDialog::lastAsked()
{
    return groupEditDialogAnswer().lastAsked();
}

void GroupEditDialog::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    setTitle(isNew_ ? t.measAddGroup() : t.measEditGroup());
    omschrijving_->setLabel(t.measOmschrijving());
    groep_->setLabel(t.measGroupNumber());
    punt_->setLabel(t.measPointNumber());
    cancel_->setText(t.measCancel());
    save_->setText(t.measSave());
}

} // namespace dovalek
