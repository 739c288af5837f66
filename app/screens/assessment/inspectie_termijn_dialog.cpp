/*
 * Asks the user for a basis and a number of years in a modal dialog and returns them as one
 * optional value. The button ids carry the meaning: a basis radio button's id is its index in the
 * list of names, and a year button's id is the number of years itself. Each click re-evaluates the
 * choice, which in turn switches the apply button on or off. The static entry point first looks
 * for an answer prepared in advance and opens the dialog only when there is none.
 */
#include "app/screens/assessment/inspectie_termijn_dialog.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/next_answer.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// One instance for the whole process, created on first use, so the setter, ask() and
// lastAskedBases() all work on the same state.
NextAnswer<std::optional<InspectieTermijnDialog::Choice>, QStringList>& inspectieTermijnDialogAnswer()
{
    static NextAnswer<std::optional<InspectieTermijnDialog::Choice>, QStringList> hook;
    return hook;
}

constexpr int kMaxYears = 5;

} // namespace

InspectieTermijnDialog::InspectieTermijnDialog(QWidget* parent, QStringList bases)
    : DialogFrame(parent)
    , basisNames_(std::move(bases))
{
    setObjectName(QStringLiteral("InspectieTermijnDialog"));
    basisLabel_ = new QLabel(this);
    basisLabel_->setObjectName(QStringLiteral("TermBasisLabel"));
    bodyLayout()->addWidget(basisLabel_);
    bases_ = new QButtonGroup(this);
    for (int i = 0; i < basisNames_.size(); ++i) {
        auto* radio = new QRadioButton(basisNames_[i], this);
        radio->setObjectName(QStringLiteral("TermBasis%1").arg(i));
        // The explicit id keeps ids at zero and above, leaving -1 free as the group's sign that
        // nothing is checked.
        bases_->addButton(radio, i);
        bodyLayout()->addWidget(radio);
    }
    noBases_ = new QLabel(this);
    noBases_->setObjectName(QStringLiteral("TermNoBases"));
    noBases_->setWordWrap(true);
    QFont italic = noBases_->font();
    italic.setItalic(true);
    noBases_->setFont(italic);
    // With an empty list no basis can be checked, so choice() stays empty and the dialog can only
    // be cancelled.
    noBases_->setVisible(basisNames_.isEmpty());
    bodyLayout()->addWidget(noBases_);
    bodyLayout()->addSpacing(8);
    yearsLabel_ = new QLabel(this);
    yearsLabel_->setObjectName(QStringLiteral("TermYearsLabel"));
    bodyLayout()->addWidget(yearsLabel_);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // A button group is exclusive by default, so checking one year unchecks the previous one.
    years_ = new QButtonGroup(this);
    for (int years = 1; years <= kMaxYears; ++years) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("TermYears%1").arg(years));
        button->setProperty("termYears", true);
        button->setCheckable(true);
        button->setFixedSize(52, 44);
        years_->addButton(button, years);
        row->addWidget(button);
    }
    row->addStretch(1);
    bodyLayout()->addLayout(row);
    for (QLabel* label : {basisLabel_, yearsLabel_}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }

    cancel_ = new QPushButton(this);
    cancel_->setProperty("flat", true);
    apply_ = new QPushButton(this);
    apply_->setObjectName(QStringLiteral("TermApplyButton"));
    apply_->setProperty("filled", true);
    // Return applies the term once it is complete (the button is off until then).
    apply_->setDefault(true);
    buttonRow()->addWidget(cancel_);
    buttonRow()->addWidget(apply_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
    // idClicked follows clicks, not setChecked(); code that checks a button directly leaves the
    // apply button as it was.
    connect(bases_, &QButtonGroup::idClicked, this, &InspectieTermijnDialog::updateApply);
    connect(years_, &QButtonGroup::idClicked, this, &InspectieTermijnDialog::updateApply);
    setRelativeWidth(0.4, 360, 520);
    // The labels and buttons have no text until this call. Being made from the constructor, it
    // runs this class's version even if a subclass overrides it.
    retranslate();
    updateApply();
}

std::optional<InspectieTermijnDialog::Choice> InspectieTermijnDialog::choice() const
{
    // checkedId() is -1 without a selection. Basis ids start at 0 and year ids at 1, hence the two
    // different limits.
    if (bases_->checkedId() < 0 || years_->checkedId() < 1)
        return std::nullopt;
    return Choice{basisNames_.value(bases_->checkedId()), years_->checkedId()};
}

void InspectieTermijnDialog::updateApply()
{
    apply_->setEnabled(choice().has_value());
}

std::optional<InspectieTermijnDialog::Choice> InspectieTermijnDialog::ask(QWidget* parent, const QStringList& bases)
{
    // Two levels of optional are at work: the outer one tells whether an answer was prepared, the
    // inner one may be empty and then stands for a cancelled dialog.
    if (auto answer = inspectieTermijnDialogAnswer().take(bases))
        return *answer;
    InspectieTermijnDialog dialog(parent, bases);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog has closed but still exists here, so its checked buttons can be read.
    return dialog.choice();
}

void InspectieTermijnDialog::setNextAnswer(std::optional<Choice> answer)
{
    inspectieTermijnDialogAnswer().set(std::move(answer));
}

QStringList InspectieTermijnDialog::lastAskedBases()
{
    return inspectieTermijnDialogAnswer().lastAsked();
}

void InspectieTermijnDialog::retranslate()
{
    const auto t = AppLocalizations::of(this);
    setTitle(t.termDialogTitle());
    basisLabel_->setText(t.termBasisLabel());
    noBases_->setText(t.termNoBases());
    yearsLabel_->setText(t.termYearsLabel());
    // The number in each text comes from the button's id, so the order of the group's list does
    // not matter.
    for (QAbstractButton* button : years_->buttons())
        button->setText(t.termYearsButton().arg(years_->id(button)));
    cancel_->setText(t.dutchCancel());
    apply_->setText(t.termApply());
}

} // namespace dovalek
