/*
 * Shows one measuring instrument as a form and turns what is typed back into a
 * MeasurementInstrument for saving. A single table of column names and member pointers drives
 * building, labelling, filling, reading and comparing, so fields_[i] belongs to table entry i
 * throughout. The constructor builds the widgets without texts, retranslate() names them and
 * reload() fetches the inspectors. apply() then fills the form and sets filled_; until that moment
 * prepareSave() gives nothing to run and isEdited() says no. The linked inspector is kept as an id
 * in linkedId_, and the choice field merely displays it.
 */
#include "app/screens/switchboards/measurement_instrument_page.h"

#include "app/db/database_service.h"
#include "app/forms/form_column.h"
#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/db_queue.h"
#include "app/ui/navigator.h"
#include "app/widgets/choice_field.h"
#include "app/widgets/section_header.h"
#include "app/widgets/text_field.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

namespace dovalek {

namespace {

using L = AppLocalizations;

// Ties a database column to its struct member, its texts and its keyboard. A null hint means the
// field gets none.
struct TextColumn {
    const char* column;
    QString MeasurementInstrument::*member;
    QString (L::*label)() const;
    QString (L::*hint)() const;
    TextField::KeyboardType keyboard;
};

// The nine texts in form order; the headings go before the first and fifth.
const std::array<TextColumn, 9>& textColumns()
{
    using K = TextField::KeyboardType;
    // The order is part of the form: the constructor opens a new section at index 4, so an entry
    // added or moved before that shifts the heading. The size has to match fields_, which is
    // indexed by the same i.
    static const std::array<TextColumn, 9> columns = {{
        {"fabrikant", &MeasurementInstrument::fabrikant, &L::manufacturer, nullptr, K::Text},
        {"model", &MeasurementInstrument::model, &L::instrumentModel, nullptr, K::Text},
        {"serienummer", &MeasurementInstrument::serienummer, &L::serialNumber, nullptr, K::Text},
        {"registratienummer", &MeasurementInstrument::registratienummer, &L::registrationNumber, nullptr, K::Text},
        {"kalibratie_datum", &MeasurementInstrument::kalibratieDatum, &L::calibrationDate, &L::swInstrumentDateHint,
         K::Text},
        {"herkalibratie_datum", &MeasurementInstrument::herkalibratieDatum, &L::recalibrationDate,
         &L::swInstrumentDateHint, K::Text},
        {"certificaatnummer", &MeasurementInstrument::certificaatnummer, &L::certificateNumber, nullptr, K::Text},
        {"kalibratie_frequentie", &MeasurementInstrument::kalibratieFrequentie, &L::calibrationFrequency, nullptr,
         K::Number},
        {"status", &MeasurementInstrument::status, &L::instrumentStatus, &L::swInstrumentStatusHint, K::Text},
    }};
    return columns;
}

} // namespace

// linkedId_ is read from given_ because the parameter has already been moved from. This relies on
// given_ being declared before linkedId_ in the class.
MeasurementInstrumentPage::MeasurementInstrumentPage(std::optional<MeasurementInstrument> instrument, QWidget* parent)
    : ExplicitSavePage<DataPage>(parent)
    , given_(std::move(instrument))
    , linkedId_(given_ ? given_->inspectorId : std::nullopt)
{
    setObjectName(QStringLiteral("MeasurementInstrumentPage"));
    barSave_ = appBar()->addTextAction(QString(), [this] { save(); });
    barSave_->setObjectName(QStringLiteral("InstrumentBarSaveButton"));

    auto* form = new FormColumn;
    const auto& columns = textColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i == 0)
            sections_[0] = form->addSection(QString());
        else if (i == 4)
            sections_[1] = form->addSection(QString());
        TextField::Options options;
        options.keyboardType = columns[i].keyboard;
        fields_[i] = form->addField(new TextField(QString(), options));
        fields_[i]->setObjectName(QString::fromLatin1(columns[i].column));
    }
    sections_[2] = form->addSection(QString());
    inspector_ = form->addField(new ChoiceField(QString()));
    inspector_->setObjectName(QStringLiteral("inspector_id"));
    // Row 0 stands for no inspector, so row n is inspectors_[n - 1]: row 3 gives inspectors_[2].
    // Row 0 and the -1 of an empty combo box both clear the link. The row is used and not the
    // text, since two inspectors may share a name.
    connect(inspector_, &ChoiceField::chosen, this, [this] {
        const int index = inspector_->comboBox()->currentIndex();
        if (index <= 0 || index > int(inspectors_.size()))
            linkedId_ = std::nullopt;
        else
            linkedId_ = inspectors_[std::size_t(index - 1)].id;
    });
    saveButton_ = form->addField(new QPushButton);
    saveButton_->setObjectName(QStringLiteral("InstrumentSaveButton"));
    saveButton_->setProperty("filled", true);
    connect(saveButton_, &QPushButton::clicked, this, &MeasurementInstrumentPage::save);
    form->addStretch();
    setContent(form);
    barSave_->setEnabled(false);

    // The widgets need their texts first; filled_ is still false here, so this call does not reach
    // apply().
    retranslate();
    reload();
}

// Finds a field by the object name the constructor took from the table, and gives null for a
// column that is not in it.
TextField* MeasurementInstrumentPage::field(const QString& column) const
{
    for (TextField* f : fields_) {
        if (f->objectName() == column)
            return f;
    }
    return nullptr;
}

void MeasurementInstrumentPage::retranslate()
{
    const AppLocalizations t = AppLocalizations::of(this);
    appBar()->setTitle(isNew() ? t.addMeasurementInstrument() : t.editMeasurementInstrument());
    barSave_->setText(t.save());
    saveButton_->setText(t.save());
    sections_[0]->setTitle(t.measurementInstrumentsSectionTitle());
    sections_[1]->setTitle(t.calibrationSectionTitle());
    sections_[2]->setTitle(t.inspectorsSectionTitle());
    const auto& columns = textColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        fields_[i]->setLabel((t.*columns[i].label)());
        if (columns[i].hint)
            fields_[i]->setHint((t.*columns[i].hint)());
    }
    inspector_->setLabel(t.linkedInspector());
    // The first row of the choice is a translated text, so the list is built again. The argument
    // is a copy, which lets apply() move it back into the same member.
    if (filled_)
        apply(inspectors_);
}

void MeasurementInstrumentPage::reload()
{
    load([] { return DatabaseService::instance().getCompanyInspectors(); },
         [this](std::vector<CompanyInspector> inspectors) { apply(std::move(inspectors)); });
}

void MeasurementInstrumentPage::apply(std::vector<CompanyInspector> inspectors)
{
    inspectors_ = std::move(inspectors);
    QStringList names{AppLocalizations::of(this).noInspectorLinked()};
    for (const CompanyInspector& inspector : inspectors_)
        names << inspector.name;
    inspector_->setItems(names);
    // Comes after setItems(), because the linked inspector has to be looked up in the new list.
    showLinked();
    // The given texts go in once; a reload or a language change keeps what is typed.
    if (!filled_ && given_) {
        const auto& columns = textColumns();
        for (std::size_t i = 0; i < columns.size(); ++i)
            fields_[i]->setText((*given_).*columns[i].member);
    }
    // Set before savingChanged(), which reads it to enable the buttons. Passing isSaving() keeps
    // them disabled when a reload lands during a save.
    filled_ = true;
    savingChanged(isSaving());
}

void MeasurementInstrumentPage::showLinked()
{
    if (!linkedId_) {
        inspector_->setValue(inspector_->items().value(0));
        return;
    }
    // The choice has one row more than inspectors_, so inspectors_[2] is selected as row 3.
    for (std::size_t i = 0; i < inspectors_.size(); ++i) {
        if (inspectors_[i].id == linkedId_) {
            inspector_->setValue(inspectors_[i].name);
            // Two inspectors of one name: the one linked, not the first.
            inspector_->comboBox()->setCurrentIndex(int(i) + 1);
            return;
        }
    }
    // Linked to an inspector that is gone: no choice shows, and the id stays.
    inspector_->setValue(std::nullopt);
}

// Starts from an empty instrument and takes the id from the given one, so a new instrument has no
// id. With "A12" stored, typing " A12 " reads as "A12" and does not count as an edit.
MeasurementInstrument MeasurementInstrumentPage::edited() const
{
    MeasurementInstrument out;
    out.id = given_ ? given_->id : std::nullopt;
    out.inspectorId = linkedId_;
    const auto& columns = textColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        out.*columns[i].member = fields_[i]->text().trimmed();
    return out;
}

// A new instrument is compared with a default one, so an untouched new form has nothing to ask
// about when it is left. The inspector is compared apart from the texts because it is not in the
// table.
bool MeasurementInstrumentPage::isEdited() const
{
    if (!filled_)
        return false;
    const MeasurementInstrument now = edited();
    const MeasurementInstrument stored = given_.value_or(MeasurementInstrument{});
    if (now.inspectorId != (given_ ? given_->inspectorId : std::nullopt))
        return true;
    for (const auto& column : textColumns()) {
        if (now.*column.member != stored.*column.member)
            return true;
    }
    return false;
}

void MeasurementInstrumentPage::savingChanged(bool saving)
{
    barSave_->setEnabled(filled_ && !saving);
    saveButton_->setEnabled(filled_ && !saving);
}

std::function<void()> MeasurementInstrumentPage::prepareSave()
{
    if (!filled_)
        return {};
    // Both versions are copied into the function, so it needs neither the page nor its widgets
    // when it runs, and typing after this point does not change what is written. A given
    // instrument is passed along with the new one as the base for the changes; without one the row
    // is inserted.
    return [given = given_, next = edited()] {
        DatabaseService& db = DatabaseService::instance();
        if (given)
            db.saveChanges(*given, next);
        else
            db.insertMeasurementInstrument(next);
    };
}

QString MeasurementInstrumentPage::saveFailedPrefix() const
{
    return AppLocalizations::of(this).actionFailed();
}

} // namespace dovalek
