#pragma once

#include "app/forms/form_binder.h"
#include "app/forms/form_page.h"
#include "app/models/company_inspector.h"
#include "app/models/final_assessment.h"
#include "app/models/title_page.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QToolButton;

namespace dovalek {

class DatabaseService;
class FindingsCountTable;
class SectionHeader;
class SignatorySection;
class TextField;

// The final judgement of an inspection, the sentence on its next inspection
// (written by the term tool), the two signatories with their signatures, and
// how many defects carry each classification code. Every field goes through
// one record draft, so a save writes only what was changed here.
class EindbeoordelingPage : public FormPage {
    Q_OBJECT
public:
    struct Data {
        std::vector<CompanyInspector> inspectors;
        std::optional<TitlePage> titlePage;
        FinalAssessment assessment;
        // Defects per code of Classification::codes(), compared exactly.
        std::array<int, 6> counts{};
        // The display names of the "inspection_term_basis" standards.
        QStringList termBases;
    };

    // Reads everything the page shows; inserts the empty assessment when the
    // inspection has none yet.
    static Data read(DatabaseService& db, std::int64_t inspectionId);
    // The term tool's sentence: the years count from the title page's end
    // date, else its start date ("d-m-yyyy" at the start of the text); without
    // a readable, existing date the sentence names no date.
    static QString termText(const QString& basis, int years, const std::optional<TitlePage>& titlePage);

    explicit EindbeoordelingPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    const Data& data() const { return data_; }
    const FormBinder<FinalAssessment>& binder() const { return binder_; }
    TextField* judgementField() const { return judgement_; }
    TextField* nextInspectionField() const { return next_; }
    QToolButton* termButton() const { return termButton_; }
    FindingsCountTable* countTable() const { return counts_; }
    SignatorySection* signatory(int number) const { return signatories_.at(std::size_t(number - 1)); }

    // Asks for basis and term and writes the sentence into the next-inspection field.
    void openTermTool();
    void pickInspector(int number);
    void saveSignature(int number, const QString& signature);
    void clearSignature(int number);

    void reload() override;
    void retranslate() override;
    // A signature drawn on a pad but not saved with its button is unsaved too.
    Unsaved unsavedChanges() const override;
    void saveUnsaved() override;
    void discardUnsaved() override;

private:
    void apply(Data data);

    std::int64_t inspectionId_;
    Data data_;
    FormBinder<FinalAssessment> binder_;
    SectionHeader* header_ = nullptr;
    TextField* judgement_ = nullptr;
    TextField* next_ = nullptr;
    QToolButton* termButton_ = nullptr;
    FindingsCountTable* counts_ = nullptr;
    std::array<SignatorySection*, 2> signatories_{};
};

} // namespace dovalek
