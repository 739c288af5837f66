#pragma once

#include "app/forms/form_binder.h"
#include "app/forms/form_page.h"
#include "app/models/company_details.h"
#include "app/models/company_inspector.h"
#include "app/models/general_data.h"
#include "app/models/measurement_instrument.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace dovalek {

class AppLocalizations;
class ChoiceField;
class Chip;
class DatabaseService;
class FlowLayout;
class OutlinedField;
class SectionHeader;

// The general data of one inspection's report: client, installation
// responsible, inspection address, inspecting company, author, the inspectors
// who took part and the instruments used. Every edit is saved as it is made.
class GeneralDataPage : public FormPage {
    Q_OBJECT
public:
    struct Data {
        GeneralData record;
        std::vector<CompanyInspector> inspectors;
        std::vector<MeasurementInstrument> instruments;
    };

    // Everything the page shows. A missing row is made from the company
    // details with every company inspector selected; a row without final
    // responsible gets the company's.
    static Data read(DatabaseService& db, std::int64_t inspectionId);
    // The row a new inspection starts with.
    static GeneralData newRecord(std::int64_t inspectionId, const std::optional<CompanyDetails>& company,
                                 const std::vector<CompanyInspector>& inspectors);

    explicit GeneralDataPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    std::int64_t inspectionId() const { return inspectionId_; }
    FormBinder<GeneralData>& binder() { return binder_; }
    ChoiceField* authorField() const { return author_; }
    // The chips of the company inspectors, the stray names and the instruments.
    std::vector<Chip*> inspectorChips() const;
    std::vector<Chip*> strayChips() const;
    std::vector<Chip*> instrumentChips() const;
    QPushButton* nextButton() const { return next_; }

    void toggleInspector(const QString& name);
    void removeInspector(const QString& name);
    void toggleInstrument(std::int64_t id);
    // Saves and opens the inspection details.
    void goNext();

    void reload() override;
    void retranslate() override;

private:
    using Text = QString (AppLocalizations::*)() const;

    void apply(Data data);
    QStringList companyNames() const;
    void buildInspectorChips();
    void buildStrayChips();
    void buildInstrumentChips();
    void updateAuthorItems();
    OutlinedField* labelled(OutlinedField* field, Text text);

    std::int64_t inspectionId_;
    FormBinder<GeneralData> binder_;
    Data data_;

    std::vector<std::pair<OutlinedField*, Text>> labels_;
    std::vector<std::pair<SectionHeader*, Text>> sections_;
    ChoiceField* author_ = nullptr;
    QLabel* inspectorsCaption_ = nullptr;
    QLabel* noInspectors_ = nullptr;
    QWidget* inspectorArea_ = nullptr;
    FlowLayout* inspectorFlow_ = nullptr;
    QWidget* strayArea_ = nullptr;
    FlowLayout* strayFlow_ = nullptr;
    QLabel* noInstruments_ = nullptr;
    QWidget* instrumentArea_ = nullptr;
    FlowLayout* instrumentFlow_ = nullptr;
    QPushButton* next_ = nullptr;
};

} // namespace dovalek
