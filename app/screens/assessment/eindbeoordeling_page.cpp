/*
 * Shows and edits the final assessment of one inspection: the judgement, the counts of findings,
 * the text on the next inspection and two signatories. read() gathers all of it into one Data, and
 * apply() spreads that over data_, the binder and the widgets. The text fields are bound to the
 * binder's draft. Where the page sets a value itself, from the term tool, a picked inspector or a
 * signature, it updates the widget and the draft and then saves. Signatories are numbered 1 and 2,
 * while the tables and the array of sections count from 0.
 */
#include "app/screens/assessment/eindbeoordeling_page.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/models/classification.h"
#include "app/models/reinspection_date.h"
#include "app/screens/assessment/findings_count_table.h"
#include "app/screens/assessment/inspectie_termijn_dialog.h"
#include "app/screens/assessment/signatory_section.h"
#include "app/ui/app_bar.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/icons.h"
#include "app/ui/snack_messenger.h"
#include "app/widgets/inspector_picker_dialog.h"
#include "app/widgets/section_header.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QToolButton>

namespace dovalek {

namespace {

// The options of a text field that many lines high.
TextField::Options eindbeoordelingLinesOf(int lines)
{
    TextField::Options options;
    options.maxLines = lines;
    return options;
}

// Pointers to the members of one signatory, so the same code serves both: `assessment.*m.name` is
// naam1 or naam2, depending on the row.
struct SignatoryMembers {
    QString FinalAssessment::*name;
    QString FinalAssessment::*function;
    QString FinalAssessment::*date;
    QString FinalAssessment::*signature;
};

const std::array<SignatoryMembers, 2> kSignatories{{
    {&FinalAssessment::naam1, &FinalAssessment::functie1, &FinalAssessment::datum1, &FinalAssessment::handtekening1},
    {&FinalAssessment::naam2, &FinalAssessment::functie2, &FinalAssessment::datum2, &FinalAssessment::handtekening2},
}};

// The constructor pairs columns 0 to 2 of a row with the name, function and date of the same row
// in kSignatories, so both tables must keep the same order.
const char* const kColumns[2][4] = {{"naam1", "functie1", "datum1", "handtekening1"},
                                    {"naam2", "functie2", "datum2", "handtekening2"}};

} // namespace

EindbeoordelingPage::Data EindbeoordelingPage::read(DatabaseService& db, std::int64_t inspectionId)
{
    Data data;
    data.inspectors = db.getCompanyInspectors();
    data.titlePage = db.getTitlePage(inspectionId);
    std::optional<FinalAssessment> assessment = db.getFinalAssessment(inspectionId);
    // Reading can write: an inspection without an assessment gets an empty one first. It is then
    // read back as stored, and if that finds nothing the empty one with its new id is used, so
    // data.assessment is filled either way.
    if (!assessment) {
        FinalAssessment empty;
        empty.inspectionId = inspectionId;
        empty.id = db.insertFinalAssessment(empty);
        assessment = db.getFinalAssessment(inspectionId).value_or(empty);
    }
    data.assessment = *assessment;
    // counts[i] belongs to the code at position i of Classification::codes(), and the count table
    // receives the array in that order.
    for (std::size_t i = 0; i < Classification::kCount; ++i)
        data.counts[i] = int(db.countDefectsWithClassification(inspectionId, Classification::codes()[qsizetype(i)]));
    for (const Standard& standard : db.getStandards(QStringLiteral("inspection_term_basis")))
        data.termBases << standard.displayName;
    return data;
}

// Builds the sentence from the basis and the number of years, and adds the next date only if one
// can be worked out from the title page.
QString EindbeoordelingPage::termText(const QString& basis, int years, const std::optional<TitlePage>& titlePage)
{
    const auto t = AppLocalizations::of(nullptr);
    QString text = t.termSentence().arg(basis, QString::number(years));
    QString start;
    // The end date of the inspection goes before its start date. Without a title page this stays
    // empty, the pattern below does not match, and the sentence stands without a date.
    if (titlePage)
        start = titlePage->inspectionDateEnd.isEmpty() ? titlePage->inspectionDate : titlePage->inspectionDateEnd;
    // Day, month and year as digits joined by "-"; what follows the year is ignored.
    static const QRegularExpression leading(QStringLiteral("^(\\d+-\\d+-\\d+)"));
    // "3-4-2020 10:00" gives "3-4-2020", while "april 2020" gives no match. Only digits and dashes
    // are checked here, not whether they form a real date.
    const QRegularExpressionMatch match = leading.match(start);
    if (!match.hasMatch())
        return text;
    const QString next = ReinspectionDate::compute(match.captured(1), QString::number(years));
    if (!next.isEmpty())
        text += t.termSentenceDate().arg(next);
    return text;
}

// The widgets are made without texts; retranslate() and reload() come last because they use the
// widgets and the binder set up before them.
EindbeoordelingPage::EindbeoordelingPage(std::int64_t inspectionId, QWidget* parent)
    : FormPage(parent)
    , inspectionId_(inspectionId)
    , binder_(this)
{
    setBinder(&binder_);
    setObjectName(QStringLiteral("EindbeoordelingPage"));
    auto* form = new FormColumn;
    header_ = form->addSection(QString());
    judgement_ = new TextField(QString(), eindbeoordelingLinesOf(6));
    binder_.text(form->addField(judgement_), QStringLiteral("eindbeoordeling"), &FinalAssessment::eindbeoordeling);
    counts_ = form->addField(new FindingsCountTable);

    auto* nextRow = new QWidget;
    auto* nextLayout = new QHBoxLayout(nextRow);
    nextLayout->setContentsMargins(0, 0, 0, 0);
    next_ = new TextField(QString(), eindbeoordelingLinesOf(3));
    // Bound directly and not through addField(), because the field shares its row with the
    // calendar button.
    binder_.text(next_, QStringLiteral("volgend_inspectie"), &FinalAssessment::volgendInspectie);
    termButton_ = new QToolButton;
    termButton_->setObjectName(QStringLiteral("TermToolButton"));
    termButton_->setIcon(Icons::icon(IconKind::Calendar));
    termButton_->setIconSize(QSize(24, 24));
    termButton_->setAutoRaise(true);
    connect(termButton_, &QToolButton::clicked, this, &EindbeoordelingPage::openTermTool);
    nextLayout->addWidget(next_, 1);
    nextLayout->addWidget(termButton_, 0, Qt::AlignTop);
    form->addField(nextRow);

    // Each connection captures n by value, so the handlers know which signatory sent the signal.
    for (int n = 1; n <= 2; ++n) {
        auto* section = form->addField(new SignatorySection(n));
        signatories_[std::size_t(n - 1)] = section;
        const SignatoryMembers& m = kSignatories[std::size_t(n - 1)];
        binder_.text(section->nameField(), QLatin1String(kColumns[n - 1][0]), m.name);
        binder_.text(section->functionField(), QLatin1String(kColumns[n - 1][1]), m.function);
        binder_.text(section->dateField(), QLatin1String(kColumns[n - 1][2]), m.date);
        connect(section, &SignatorySection::pickRequested, this, [this, n] { pickInspector(n); });
        connect(section, &SignatorySection::signatureSaved, this,
                [this, n](const QString& signature) { saveSignature(n, signature); });
        connect(section, &SignatorySection::signatureCleared, this, [this, n] { clearSignature(n); });
        // Starts the section without a signature; apply() puts in the stored one after loading.
        section->showSignature(QString());
    }
    form->addStretch();
    setContent(form);
    setLoadErrorText(
        [this](const QString& error) { return AppLocalizations::of(this).assessmentLoadFailed() + error; });
    retranslate();
    reload();
}

void EindbeoordelingPage::reload()
{
    // Only the id is captured, and read() works on nothing but its arguments, so the read does not
    // touch the page.
    load([id = inspectionId_] { return read(DatabaseService::instance(), id); },
         [this](Data data) { apply(std::move(data)); });
}

void EindbeoordelingPage::apply(Data data)
{
    data_ = std::move(data);
    binder_.refresh(data_.assessment);
    counts_->setCounts(data_.counts);
    // The signatures have no bound text field, so they are shown by hand after each load.
    for (int n = 1; n <= 2; ++n)
        signatory(n)->showSignature(data_.assessment.*kSignatories[std::size_t(n - 1)].signature);
}

void EindbeoordelingPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.finalAssessment());
    header_->setTitle(t.finalAssessment());
    judgement_->setLabel(t.finalAssessment());
    next_->setLabel(t.nextInspection());
    termButton_->setToolTip(t.termToolTooltip());
}

void EindbeoordelingPage::openTermTool()
{
    const std::optional<InspectieTermijnDialog::Choice> choice = InspectieTermijnDialog::ask(this, data_.termBases);
    if (!choice)
        return;
    // Uses the title page as it was at the last load, not a fresh read.
    const QString text = termText(choice->basis, choice->years, data_.titlePage);
    // Sets the field for the eye and the draft for the save; this replaces the whole text,
    // including what was typed.
    next_->setText(text);
    binder_.edit(&FinalAssessment::volgendInspectie, text);
    binder_.save();
}

void EindbeoordelingPage::pickInspector(int number)
{
    if (data_.inspectors.empty()) {
        showSnack(AppLocalizations::of(this).noInspectorsAvailable());
        return;
    }
    const std::optional<int> chosen = InspectorPickerDialog::pick(this, data_.inspectors);
    if (!chosen)
        return;
    // The index refers to the same list that was handed to the picker.
    const CompanyInspector& inspector = data_.inspectors.at(std::size_t(*chosen));
    const SignatoryMembers& m = kSignatories[std::size_t(number - 1)];
    SignatorySection* section = signatory(number);
    section->nameField()->setText(inspector.name);
    binder_.edit(m.name, inspector.name);
    // The name is always taken over, but an inspector without a function or signature leaves what
    // the section already has.
    if (!inspector.functie.isEmpty()) {
        section->functionField()->setText(inspector.functie);
        binder_.edit(m.function, inspector.functie);
    }
    if (!inspector.handtekening.isEmpty()) {
        binder_.edit(m.signature, inspector.handtekening);
        // Strokes still on the pad are dropped, or unsavedChanges() could go on reporting them.
        section->pad()->clear();
        section->showSignature(inspector.handtekening);
    }
    // One save after all edits, so name, function and signature go out together.
    binder_.save();
}

void EindbeoordelingPage::saveSignature(int number, const QString& signature)
{
    // An empty signature changes nothing here; removing one goes through clearSignature(), which
    // may ask first.
    if (signature.isEmpty())
        return;
    binder_.edit(kSignatories[std::size_t(number - 1)].signature, signature);
    signatory(number)->showSignature(signature);
    binder_.save();
}

// Adds drawings not yet stored to what the base class reports. The base's answer goes first, and a
// pad counts only while it is shown and has something on it.
Page::Unsaved EindbeoordelingPage::unsavedChanges() const
{
    if (const Unsaved failed = DataPage::unsavedChanges(); failed != Unsaved::None)
        return failed;
    for (const SignatorySection* section : signatories_) {
        if (section->showsPad() && !section->pad()->isEmpty())
            return Unsaved::NotSaved;
    }
    return Unsaved::None;
}

void EindbeoordelingPage::saveUnsaved()
{
    // The pad's own button: its signature goes into the draft and is saved.
    for (SignatorySection* section : signatories_) {
        if (section->showsPad() && !section->pad()->isEmpty())
            section->pad()->save();
    }
    // Comes after the pads, so that their signatures are already in the draft.
    DataPage::saveUnsaved();
}

// Empties both pads, shown or not, so no drawing is left to be reported as unsaved.
void EindbeoordelingPage::discardUnsaved()
{
    for (SignatorySection* section : signatories_)
        section->pad()->clear();
    DataPage::discardUnsaved();
}

// The question depends on the draft and not on the pad: strokes that were never saved are wiped
// without asking.
void EindbeoordelingPage::clearSignature(int number)
{
    // A stored signature goes only on a confirmed question, as other deletes do.
    if (!(binder_.draft().*kSignatories[std::size_t(number - 1)].signature).isEmpty()) {
        const bool yes = ConfirmDialog::ask(
            this,
            [this] {
                const auto t = AppLocalizations::of(this);
                return ConfirmDialog::Texts{t.clearSignature(), t.clearSignatureConfirm(), t.clearSignatureYes(), {}};
            },
            true);
        if (!yes)
            return;
    }
    // An empty string in the draft removes the signature with the save below; the pad and the
    // section are emptied to match.
    binder_.edit(kSignatories[std::size_t(number - 1)].signature, QString());
    signatory(number)->pad()->clear();
    signatory(number)->showSignature(QString());
    binder_.save();
}

} // namespace dovalek
