#pragma once

#include "app/forms/explicit_save_page.h"
#include "app/models/company_inspector.h"
#include "app/models/measurement_instrument.h"
#include "app/ui/data_page.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPushButton;

namespace dovalek {

class ChoiceField;
class SectionHeader;
class TextField;

// Adds a measuring instrument of the company or changes one: a plain form that
// writes only on "Opslaan" (an insert, or the columns that differ from the
// instrument as given). Leaving with edits not saved asks first.
class MeasurementInstrumentPage : public ExplicitSavePage<DataPage> {
    Q_OBJECT
public:
    explicit MeasurementInstrumentPage(std::optional<MeasurementInstrument> instrument, QWidget* parent = nullptr);

    bool isNew() const { return !given_; }
    // The field of one text column ("fabrikant", ...), named after it.
    TextField* field(const QString& column) const;
    ChoiceField* inspectorChoice() const { return inspector_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* appBarSaveButton() const { return barSave_; }
    std::optional<std::int64_t> linkedInspectorId() const { return linkedId_; }
    // The instrument the form holds now, texts trimmed.
    MeasurementInstrument edited() const;

    void reload() override;
    // Nothing above it changes what it shows; typed values stay.
    void resumed() override {}
    void retranslate() override;

Q_SIGNALS:
    // The instrument was written; the page pops itself after this.
    void saved();

protected:
    bool isEdited() const override;
    std::function<void()> prepareSave() override;
    QString saveFailedPrefix() const override;
    void stored() override { Q_EMIT saved(); }
    void savingChanged(bool saving) override;

private:
    void apply(std::vector<CompanyInspector> inspectors);
    void showLinked();

    std::optional<MeasurementInstrument> given_;
    std::vector<CompanyInspector> inspectors_;
    std::optional<std::int64_t> linkedId_;
    std::array<TextField*, 9> fields_{};
    std::array<SectionHeader*, 3> sections_{};
    ChoiceField* inspector_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* barSave_ = nullptr;
    bool filled_ = false;
};

} // namespace dovalek
