/*
 * Edits one report template through two static tables, one of section titles and one of fields,
 * that drive the whole form. The constructor builds cards and text fields from them in table
 * order, so a position in fields_ means the same row of fields(). edited() reads the widgets back
 * through fromTexts() onto a copy of before_, the record as it was opened. That one result decides
 * both whether the page counts as edited and what prepareSave() hands to the database.
 */
#include "app/screens/reference/report_template_detail_page.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/widgets/section_card.h"
#include "app/widgets/text_field.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

namespace {
using L = AppLocalizations;
using T = ReportTemplate;
} // namespace

// The position of a title is the section number used in fields(), so a title added in the middle
// shifts the number of every section behind it. The member pointers are called in retranslate(),
// which lets one table serve every language.
const std::vector<ReportTemplateDetailPage::Text>& ReportTemplateDetailPage::sectionTitles()
{
    static const std::vector<Text> titles{&L::generalSection,    &L::refSectionIntro,        &L::visualInspectionText,
                                          &L::measurementsText,  &L::additionalResearchText, &L::list4Text,
                                          &L::rejectionCriteria, &L::refSectionMelding};
    return titles;
}

// Row order is the order of the widgets and of the texts given to fromTexts(). Trimming is chosen
// per row, not by height: volgend_inspectie has one line and still keeps its spaces. Row 0 must
// remain the report type, because the hint is set on fields_.front().
const std::vector<ReportTemplateDetailPage::Field>& ReportTemplateDetailPage::fields()
{
    static const std::vector<Field> table{
        {0, &L::reportType, "type_rapport", &T::typeRapport, 1, true},
        {0, &L::reportTitleField, "rapporttitel", &T::rapporttitel, 1, true},
        {0, &L::reportSubtitle, "subtitel", &T::subtitel, 1, true},
        {1, &L::inleidingTitle, "inleiding", &T::inleiding, 8, false},
        {1, &L::finalAssessment, "tekst_rapport_verklaring", &T::tekstRapportVerklaring, 6, false},
        {1, &L::herstelVerklaring, "herstel_verklaring", &T::herstelVerklaring, 6, false},
        {1, &L::refEindbeoordelingOke, "eindbeoordeling_oke", &T::eindbeoordelingOke, 6, false},
        {1, &L::refVolgendeInspectie, "volgend_inspectie", &T::volgendInspectie, 1, false},
        {1, &L::inspectieUitgevoerdVolgens, "inspectie_uitgevoerd_volgens", &T::inspectieUitgevoerdVolgens, 4, false},
        {1, &L::elektrischMaterieelGetoetst, "elektrisch_materieel_getoetst", &T::elektrischMaterieelGetoetst, 4,
         false},
        {1, &L::inleidingToelichting, "inleiding_toelichting", &T::inleidingToelichting, 4, false},
        {2, &L::visualInspectionTitle, "visuele_inspectie_titel", &T::visueleInspectieTitel, 1, true},
        {2, &L::refVisualInspection, "visuele_inspectie", &T::visueleInspectie, 8, false},
        {2, &L::visualInspectionNote, "visuele_inspectie_toelichting", &T::visueleInspectieToelichting, 4, false},
        {3, &L::measurementsTitle, "metingen_titel", &T::metingenTitel, 1, true},
        {3, &L::refMeasurements, "metingen", &T::metingen, 8, false},
        {3, &L::measurementsNote, "metingen_toelichting", &T::metingenToelichting, 4, false},
        {4, &L::additionalResearchTitle, "aanvullend_onderzoek_titel", &T::aanvullendOnderzoekTitel, 1, true},
        {4, &L::additionalResearchText, "aanvullend_onderzoek", &T::aanvullendOnderzoek, 8, false},
        {4, &L::additionalResearchNote, "aanvullend_onderzoek_toelichting", &T::aanvullendOnderzoekToelichting, 4,
         false},
        {5, &L::list4Title, "lijst4_titel", &T::lijst4Titel, 1, true},
        {5, &L::list4Text, "lijst4", &T::lijst4, 8, false},
        {5, &L::list4Note, "lijst4_toelichting", &T::lijst4Toelichting, 4, false},
        {6, &L::rejectionCriteria, "vinklijst_afkeuringscriteria", &T::vinklijstAfkeuringscriteria, 6, false},
        {7, &L::refSectionMelding, "melding_gevaarlijke_situatie", &T::meldingGevaarlijkeSituatie, 6, false},
    };
    return table;
}

// Stops at the shorter of table and texts, so with two texts only typeRapport and rapporttitel are
// replaced and the rest stays as in base. Since no row covers the id, the result keeps the id of
// base.
ReportTemplate ReportTemplateDetailPage::fromTexts(ReportTemplate base, const std::vector<QString>& texts)
{
    const auto& table = fields();
    for (std::size_t i = 0; i < table.size() && i < texts.size(); ++i)
        base.*table[i].member = table[i].trimmed ? texts[i].trimmed() : texts[i];
    return base;
}

// The cards must exist before the fields, as each field is created in the card its row names.
// Titles and labels start empty and are filled by retranslate() at the end, once the widgets it
// touches are there.
ReportTemplateDetailPage::ReportTemplateDetailPage(std::optional<ReportTemplate> record, QWidget* parent)
    : ExplicitSavePage<Page>(parent)
    , before_(record.value_or(ReportTemplate{}))
{
    setObjectName(QStringLiteral("ReportTemplateDetailPage"));
    barSave_ = appBar()->addTextAction(QString(), [this] { save(); });
    barSave_->setObjectName(QStringLiteral("TemplateBarSave"));

    auto* form = new FormColumn;
    QWidget* column = form->columnWidget();
    for (std::size_t s = 0; s < sectionTitles().size(); ++s) {
        auto* card = form->addField(new SectionCard(QString(), column));
        card->setAccentTitle();
        card->setObjectName(QStringLiteral("TemplateSection%1").arg(s));
        card->setExpanded(s == 0);
        sections_.push_back(card);
    }
    for (const Field& f : fields()) {
        TextField::Options options;
        options.maxLines = f.lines;
        auto* field = new TextField(QString(), options, sections_[std::size_t(f.section)]);
        field->setObjectName(QLatin1String(f.column));
        field->setText(before_.*f.member);
        sections_[std::size_t(f.section)]->contentLayout()->addWidget(field);
        fields_.push_back(field);
    }
    fields_.front()->setHint(AppLocalizations::of(this).refReportTypeHint());
    save_ = form->addField(new QPushButton(column));
    save_->setObjectName(QStringLiteral("TemplateSave"));
    save_->setProperty("raised", true);
    connect(save_, &QPushButton::clicked, this, &ReportTemplateDetailPage::save);
    form->addStretch();
    setBody(form);
    retranslate();
}

void ReportTemplateDetailPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(isNew() ? t.addReportTemplate() : t.editReportTemplate());
    barSave_->setText(t.save());
    save_->setText(t.save());
    for (std::size_t s = 0; s < sections_.size(); ++s)
        sections_[s]->setTitle((t.*sectionTitles()[s])());
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setLabel((t.*fields()[i].label)());
    fields_.front()->setHint(t.refReportTypeHint());
}

ReportTemplate ReportTemplateDetailPage::edited() const
{
    std::vector<QString> texts;
    texts.reserve(fields_.size());
    for (TextField* f : fields_)
        texts.push_back(f->text());
    return fromTexts(before_, texts);
}

// Compares after trimming: a space typed behind the title Keuring is dropped and counts as no
// edit, while the same space behind the introduction does count.
bool ReportTemplateDetailPage::isEdited() const
{
    return !(edited() == before_);
}

// Both save buttons are locked together, so the second cannot start another save while one runs.
void ReportTemplateDetailPage::savingChanged(bool saving)
{
    barSave_->setEnabled(!saving);
    save_->setEnabled(!saving);
}

// The two records are copied into the job when it is made, so running it touches no widget, and
// typing done afterwards is not part of this save. A missing id in before means the template is
// new.
std::function<void()> ReportTemplateDetailPage::prepareSave()
{
    return [before = before_, after = edited()] {
        DatabaseService& db = DatabaseService::instance();
        if (before.id)
            db.saveChanges(before, after);
        else
            db.insertReportTemplate(after);
    };
}

QString ReportTemplateDetailPage::saveFailedPrefix() const
{
    return AppLocalizations::of(this).refDbFailed();
}

} // namespace dovalek
