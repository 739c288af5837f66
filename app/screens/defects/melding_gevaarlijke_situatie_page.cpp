/*
 * Gathers what the notice needs, lets the user complete it and turns it into a PDF. The
 * constructor builds the form and calls reload, which runs read and passes its result to apply;
 * apply fills the fields. The customer's name and signature go through binder_ to the defect,
 * while the inspector's signature lives in inspectorSignature_ and the rest in the text fields.
 * generate copies all of this into one MeldingInput, runs the export as a job and then shares the
 * file or offers to. generating_ keeps a second run from starting before the first has ended.
 */
#include "app/screens/defects/melding_gevaarlijke_situatie_page.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/models/melding_text.h"
#include "app/platform/widgets/share_sheet.h"
#include "app/reports/pdf_export_service.h"
#include "app/ui/app_bar.h"
#include "app/ui/async_job.h"
#include "app/ui/icons.h"
#include "app/ui/snack_messenger.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"
#include "app/widgets/info_card.h"
#include "app/widgets/inspector_picker_dialog.h"
#include "app/widgets/saved_signature_card.h"
#include "app/widgets/section_header.h"
#include "app/widgets/signature_pad.h"
#include "app/widgets/text_field.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dovalek {

namespace {

TextField::Options lines(int count, TextField::KeyboardType keyboard = TextField::KeyboardType::Text)
{
    TextField::Options options;
    options.maxLines = count;
    options.keyboardType = keyboard;
    return options;
}

// One column of a signatory: heading, name, caption and the pad or the saved card.
struct SignatoryColumn {
    QWidget* widget;
    QLabel* caption;
    QStackedWidget* stack;
};

// Stacks the parts in one column and returns the pieces the page still has to reach. The layout
// and the stack take over the widgets handed in, and the column itself has no parent until the
// form's row takes it. The pad goes in first, so it is the page a new stack shows. The caption
// stays empty until retranslate.
SignatoryColumn signatoryColumn(SectionHeader* header, TextField* name, SignaturePad* pad, SavedSignatureCard* card)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(header);
    layout->addWidget(name);
    auto* caption = new QLabel;
    layout->addWidget(caption);
    auto* stack = new QStackedWidget;
    stack->addWidget(pad);
    stack->addWidget(card);
    layout->addWidget(stack);
    layout->addStretch();
    return {column, caption, stack};
}

// An empty signature means unsigned and brings up the pad; any other text goes to the card. A
// QStackedWidget asks for the room of its largest page, so the height is fixed to the page in view
// at each switch. The card gets its signature before its size hint is read.
void showIn(QStackedWidget* stack, SignaturePad* pad, SavedSignatureCard* card, const QString& signature)
{
    if (signature.isEmpty()) {
        stack->setCurrentWidget(pad);
        stack->setFixedHeight(pad->sizeHint().height());
    } else {
        card->setSignature(signature);
        stack->setCurrentWidget(card);
        stack->setFixedHeight(card->sizeHint().height());
    }
}

} // namespace

// Missing general data or report details are no error: the message is then made with the date as
// its only value, or without a template.
MeldingGevaarlijkeSituatiePage::Data MeldingGevaarlijkeSituatiePage::read(DatabaseService& db,
                                                                          std::int64_t inspectionId,
                                                                          const Defect& defect, const QString& today)
{
    Data data;
    data.inspectors = db.getCompanyInspectors();
    const std::optional<FinalAssessment> assessment = db.getFinalAssessment(inspectionId);
    const std::optional<GeneralData> general = db.getGeneralData(inspectionId);
    const std::optional<InspectionDetail> detail = db.getInspectionDetail(inspectionId);
    // Read again by id, for the defect passed in may be older than the stored one. A defect
    // without an id gives nullopt, and apply then falls back to the one the page was opened with.
    data.defect = defect.id ? db.getDefect(*defect.id) : std::nullopt;
    const MeldingText::Signatory signatory = MeldingText::signatory(assessment);
    data.inspectorName = signatory.name;
    data.inspectorSignature = signatory.signature;

    MeldingText::Values values;
    values.date = today;
    if (general) {
        values.street = general->inspectionAddressStreet;
        values.place = general->inspectionAddressPostalCity;
        values.company = general->inspectorCompany;
    }
    QString fromTemplate;
    // The first template of the same report type wins. No type, no match or a template that gives
    // an empty text all leave fromTemplate empty, and the built-in text is used below.
    if (detail && !detail->typeRapport.isEmpty()) {
        for (const ReportTemplate& t : db.getReportTemplates()) {
            if (t.typeRapport == detail->typeRapport) {
                fromTemplate = MeldingText::fillPlaceholders(t.meldingGevaarlijkeSituatie, values);
                break;
            }
        }
    }
    data.message = fromTemplate.isEmpty() ? MeldingText::builtIn(values) : fromTemplate;
    return data;
}

// Titles, labels and button texts are created empty here and set by retranslate near the end, so
// the first opening and a language change take the same path.
MeldingGevaarlijkeSituatiePage::MeldingGevaarlijkeSituatiePage(std::int64_t inspectionId, const Defect& defect,
                                                               const QString& displayNumber, QWidget* parent)
    : FormPage(parent)
    , inspectionId_(inspectionId)
    , opened_(defect)
    , displayNumber_(displayNumber)
    , binder_(this)
{
    setBinder(&binder_);
    setObjectName(QStringLiteral("MeldingGevaarlijkeSituatiePage"));
    auto* form = new FormColumn;
    banner_ = form->addField(new InfoCard(InfoCard::Tone::Error, QString()));
    banner_->setObjectName(QStringLiteral("MeldingBanner"));
    banner_->setProperty("meldingBanner", true);

    responsibleHeader_ = form->addSection(QString());
    responsibleName_ = form->addField(new TextField(QString()));
    responsibleName_->setObjectName(QStringLiteral("MeldingResponsibleName"));
    responsiblePhone_ = form->addField(new TextField(QString(), lines(1, TextField::KeyboardType::Phone)));
    responsiblePhone_->setObjectName(QStringLiteral("MeldingResponsiblePhone"));
    messageHeader_ = form->addSection(QString());
    message_ = form->addField(new TextField(QString(), lines(6)));
    message_->setObjectName(QStringLiteral("MeldingMessage"));
    remarksHeader_ = form->addSection(QString());
    remarks_ = form->addField(new TextField(QString(), lines(4)));
    remarks_->setObjectName(QStringLiteral("MeldingRemarks"));

    pick_ = new QPushButton;
    pick_->setObjectName(QStringLiteral("MeldingPickInspector"));
    pick_->setProperty("flat", true);
    pick_->setIcon(Icons::icon(IconKind::Person, Theme::colors().primary, 18));
    connect(pick_, &QPushButton::clicked, this, &MeldingGevaarlijkeSituatiePage::pickInspector);
    inspectorHeader_ = new SectionHeader(QString(), pick_);
    inspectorName_ = new TextField(QString());
    inspectorName_->setObjectName(QStringLiteral("MeldingInspectorName"));
    inspectorPad_ = new SignaturePad;
    inspectorPad_->showButtonIcons();
    inspectorPad_->setSaveText(&AppLocalizations::meldingSignatureSave);
    inspectorPad_->setObjectName(QStringLiteral("MeldingInspectorPad"));
    inspectorCard_ = new SavedSignatureCard;
    inspectorCard_->setClearText(&AppLocalizations::meldingSignatureClear);
    inspectorCard_->setObjectName(QStringLiteral("MeldingInspectorSignature"));
    const SignatoryColumn inspector = signatoryColumn(inspectorHeader_, inspectorName_, inspectorPad_, inspectorCard_);
    inspectorStack_ = inspector.stack;
    inspectorSignatureCaption_ = inspector.caption;

    customerHeader_ = new SectionHeader(QString());
    // As tall as the inspector's heading with its button, so both columns line up.
    customerHeader_->setMinimumHeight(inspectorHeader_->sizeHint().height());
    customerName_ = new TextField(QString());
    // The one text field tied to the defect through the binder; what is typed in the others only
    // reaches the PDF.
    binder_.text(customerName_, QStringLiteral("melding_naam_klant"), &Defect::meldingNaamKlant);
    customerPad_ = new SignaturePad;
    customerPad_->showButtonIcons();
    customerPad_->setSaveText(&AppLocalizations::meldingSignatureSave);
    customerPad_->setObjectName(QStringLiteral("MeldingCustomerPad"));
    customerCard_ = new SavedSignatureCard;
    customerCard_->setClearText(&AppLocalizations::meldingSignatureClear);
    customerCard_->setObjectName(QStringLiteral("MeldingCustomerSignature"));
    const SignatoryColumn customer = signatoryColumn(customerHeader_, customerName_, customerPad_, customerCard_);
    customerStack_ = customer.stack;
    customerSignatureCaption_ = customer.caption;
    form->addRow({inspector.widget, customer.widget});

    // Page 0 holds the buttons and page 1 the spinner; setGenerating switches by these indexes, so
    // the order in which the two are added below matters.
    actions_ = new QStackedWidget;
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    generate_ = new QPushButton;
    generate_->setObjectName(QStringLiteral("MeldingGenerateButton"));
    generate_->setIcon(Icons::icon(IconKind::Document, Theme::colors().primary, 20));
    mail_ = new QPushButton;
    mail_->setObjectName(QStringLiteral("MeldingMailButton"));
    mail_->setProperty("filled", true);
    mail_->setIcon(Icons::icon(IconKind::Share, Theme::colors().onPrimary, 20));
    row->addWidget(generate_, 1);
    row->addWidget(mail_, 1);
    auto* busy = new QWidget;
    auto* busyRow = new QHBoxLayout(busy);
    busyRow->setContentsMargins(0, 0, 0, 0);
    spinner_ = new Spinner(28);
    spinner_->setObjectName(QStringLiteral("MeldingSpinner"));
    busyRow->addWidget(spinner_, 0, Qt::AlignCenter);
    actions_->addWidget(buttons);
    actions_->addWidget(busy);
    // One height for both pages keeps the form still when the spinner replaces the buttons. It is
    // at least 40: a row of 32 px gets 40, one of 46 px keeps 46.
    actions_->setFixedHeight(std::max(buttons->sizeHint().height(), 40));
    form->addField(actions_);
    form->addStretch();
    connect(generate_, &QPushButton::clicked, this, [this] { generate(false); });
    connect(mail_, &QPushButton::clicked, this, [this] { generate(true); });

    connect(inspectorPad_, &SignaturePad::saved, this, [this](const QString& signature) {
        inspectorSignature_ = signature;
        showInspectorSignature(signature);
    });
    connect(inspectorCard_, &SavedSignatureCard::clearRequested, this, [this] {
        inspectorSignature_.clear();
        showInspectorSignature(QString());
    });
    // Saved at once instead of with a later edit, since the signature is complete as soon as the
    // pad reports it. Clearing takes the same path with an empty string.
    connect(customerPad_, &SignaturePad::saved, this, [this](const QString& signature) {
        binder_.edit(&Defect::meldingHandtekeningKlant, signature);
        binder_.save();
        showCustomerSignature(signature);
    });
    connect(customerCard_, &SavedSignatureCard::clearRequested, this, [this] {
        binder_.edit(&Defect::meldingHandtekeningKlant, QString());
        binder_.save();
        showCustomerSignature(QString());
    });
    connect(&binder_, &FormBinderBase::saveFailed, this,
            [this](const QString& error) { showError(AppLocalizations::of(this).meldingFailed() + error); });

    // Gives the binder and both stacks a usable state before the load delivers: the draft is the
    // defect as passed in, and the two pads get their heights. apply replaces this with what was
    // read.
    binder_.refresh(opened_);
    showInspectorSignature(QString());
    showCustomerSignature(QString());
    setContent(form);
    setLoadErrorText([this](const QString& error) { return AppLocalizations::of(this).meldingLoadFailed() + error; });
    retranslate();
    reload();
}

// The job gets copies of the id, the defect and the date and does not capture the page; only the
// second function, which receives the result, touches the widgets.
void MeldingGevaarlijkeSituatiePage::reload()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    load([id = inspectionId_, defect = opened_, today] { return read(DatabaseService::instance(), id, defect, today); },
         [this](Data data) { apply(std::move(data)); });
}

// Loading again here would run apply, which overwrites the message, the inspector's name and an
// inspector's signature drawn since.
void MeldingGevaarlijkeSituatiePage::resumed()
{
    // The fields are composed once per opening; what was typed stays.
}

// The fields for the responsible person and the remarks are left alone, as Data carries nothing
// for them. The binder is refreshed before the customer's signature is shown, because that is read
// back from the draft.
void MeldingGevaarlijkeSituatiePage::apply(Data data)
{
    inspectors_ = std::move(data.inspectors);
    inspectorName_->setText(data.inspectorName);
    inspectorSignature_ = data.inspectorSignature;
    showInspectorSignature(inspectorSignature_);
    message_->setText(data.message);
    binder_.refresh(data.defect.value_or(opened_));
    showCustomerSignature(binder_.draft().meldingHandtekeningKlant);
}

// Needs all the widgets to exist, so the constructor calls it only after building the form. The
// message and remarks headings also serve as the labels of their fields, and the banner joins the
// translated prefix to the classification of opened_, which never changes.
void MeldingGevaarlijkeSituatiePage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.defectMelding());
    banner_->setText(t.meldingWarningPrefix() + opened_.classification);
    responsibleHeader_->setTitle(t.meldingResponsibleHeading());
    responsibleName_->setLabel(t.meldingNameLabel());
    responsiblePhone_->setLabel(t.meldingPhoneLabel());
    messageHeader_->setTitle(t.meldingMessageHeading());
    message_->setLabel(t.meldingMessageHeading());
    remarksHeader_->setTitle(t.meldingRemarksHeading());
    remarks_->setLabel(t.meldingRemarksHeading());
    inspectorHeader_->setTitle(t.meldingInspectorHeading());
    pick_->setText(t.meldingPick());
    pick_->setToolTip(t.pickInspector());
    inspectorName_->setLabel(t.meldingInspectorName());
    customerHeader_->setTitle(t.meldingCustomerHeading());
    customerName_->setLabel(t.meldingCustomerName());
    inspectorSignatureCaption_->setText(t.meldingSignature());
    customerSignatureCaption_->setText(t.meldingSignature());
    inspectorPad_->setPlaceholderText(t.meldingSignHere());
    customerPad_->setPlaceholderText(t.meldingSignHere());
    generate_->setText(t.meldingGenerate());
    mail_->setText(t.meldingMail());
}

void MeldingGevaarlijkeSituatiePage::showInspectorSignature(const QString& signature)
{
    showIn(inspectorStack_, inspectorPad_, inspectorCard_, signature);
}

void MeldingGevaarlijkeSituatiePage::showCustomerSignature(const QString& signature)
{
    showIn(customerStack_, customerPad_, customerCard_, signature);
}

void MeldingGevaarlijkeSituatiePage::pickInspector()
{
    if (inspectors_.empty()) {
        showSnack(AppLocalizations::of(this).noInspectorsAvailable());
        return;
    }
    const std::optional<int> chosen = InspectorPickerDialog::pick(this, inspectors_);
    // Nothing is changed on cancel. The index is checked against the list as it stands after the
    // dialog has closed; with three inspectors 0 to 2 pass.
    if (!chosen || *chosen < 0 || std::size_t(*chosen) >= inspectors_.size())
        return;
    const CompanyInspector& inspector = inspectors_[std::size_t(*chosen)];
    inspectorName_->setText(inspector.name);
    // Without a stored signature the one drawn before stays.
    if (!inspector.handtekening.isEmpty()) {
        inspectorSignature_ = inspector.handtekening;
        // Wipes the drawing under the card, so that it does not come back into view when the card
        // is cleared and the pad returns.
        inspectorPad_->clear();
        showInspectorSignature(inspectorSignature_);
    }
}

void MeldingGevaarlijkeSituatiePage::setGenerating(bool generating)
{
    generating_ = generating;
    actions_->setCurrentIndex(generating ? 1 : 0);
}

void MeldingGevaarlijkeSituatiePage::generate(bool mail)
{
    // The flag is set before the job starts and reset in both outcomes, so a second click or call
    // in between does nothing.
    if (generating_)
        return;
    setGenerating(true);
    // A copy of the form at this moment: later typing does not reach the running job. The
    // customer's signature comes from the draft, since opened_ still holds the one from the
    // opening.
    MeldingInput input;
    input.defect = opened_;
    input.displayNumber = displayNumber_.toLongLong();
    input.inspectorSignature = inspectorSignature_;
    input.customerSignature = binder_.draft().meldingHandtekeningKlant;
    input.inspectionId = inspectionId_;
    input.installatieverantwoordelijkeNaam = responsibleName_->text();
    input.installatieverantwoordelijkeTelefoon = responsiblePhone_->text();
    input.message = message_->text();
    input.inspectorName = inspectorName_->text();
    input.customerName = customerName_->text();
    input.opmerkingen = remarks_->text();
    runAsync(
        this, [input] { return PdfExportService().generateMeldingGevaarlijkeSituatiePdf(input); },
        [this, mail](const GeneratedReport& report) {
            // Reset before the signal, so that a listener finds isGenerating() false and can start
            // the next run.
            setGenerating(false);
            Q_EMIT generationFinished();
            if (mail) {
                share(report.path, report.omittedIn(!AppLocalizations::of(this).isNl()));
                return;
            }
            SnackMessage done(AppLocalizations::of(this).meldingGenerated());
            done.duration.reset();
            done.actionLabel = AppLocalizations::of(this).meldingShare();
            // The message can outlive the page, hence the QPointer: after the page is gone the
            // action does nothing. The language is asked for at the click, not when the PDF was
            // made.
            done.onAction = [self = QPointer<MeldingGevaarlijkeSituatiePage>(this), report] {
                if (self)
                    self->share(report.path, report.omittedIn(!AppLocalizations::of(self).isNl()));
            };
            showSnack(done);
        },
        [this](const QString& error) {
            setGenerating(false);
            showError(AppLocalizations::of(this).meldingPdfFailed() + error);
            Q_EMIT generationFinished();
        });
}

// Reached from the job's result and from the message's action, callbacks out of which Qt does not
// support throwing, so a failure ends here as an error message.
void MeldingGevaarlijkeSituatiePage::share(const QString& path, const QStringList& omitted)
{
    try {
        ShareSheet::instance().share(this, path, omitted, AppLocalizations::of(this).defectMelding());
    } catch (const std::exception& e) {
        showError(AppLocalizations::of(this).meldingFailed() + errorText(e));
    }
}

} // namespace dovalek
