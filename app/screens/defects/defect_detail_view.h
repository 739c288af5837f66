#pragma once

#include "app/forms/photo_fields.h"
#include "app/forms/record_editor.h"
#include "app/models/defect.h"
#include "app/models/rapport_constatering.h"
#include "app/screens/defects/switchboard_picker_dialog.h"
#include "app/ui/pane_gate.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace dovalek {

class AnnotatablePhoto;
class Chip;
class ChoiceField;
class FormColumn;
class LocationFields;
class MenuCard;
class RecordPage;
class TextField;

// The editor of one defect, in the register's pane or in its own page (makePage). It
// binds only the columns the inspector edits here, so sort_order,
// defect_number, is_gemarkeerd, has_annotations and the melding_* columns are
// never written by it. Edits are saved a moment after the last one and when
// the view is finished. "Nieuw gebrek" reports the new defect by recordCreated().
class DefectDetailView : public RecordEditor {
    Q_OBJECT
public:
    using BoardChoice = SwitchboardChoice;

    DefectDetailView(std::int64_t defectId, std::int64_t inspectionId, QWidget* parent = nullptr);
    // "Gebrek" as a page of its own; a follow-up defect takes its place.
    // The record as the pages that edit it name it.
    static RecordRef recordOf(std::int64_t defectId) { return {QStringLiteral("defects"), defectId}; }
    static RecordPage* makePage(std::int64_t defectId, std::int64_t inspectionId);

    std::int64_t defectId() const { return defectId_; }
    const FormBinder<Defect>& binder() const { return binder_; }
    std::int64_t displayNumber() const { return displayNumber_; }
    const std::vector<BoardChoice>& boardChoices() const { return boards_; }
    const std::vector<RapportConstatering>& library() const { return library_; }
    AnnotatablePhoto* photo(int photoNumber) const { return photos_.at(std::size_t(photoNumber - 1)); }

    // What the buttons and pickers do.
    void createSimilar();
    void setClassification(const QString& code);
    void removePhoto(int photoNumber);
    void storePhoto(int photoNumber, const QString& path);
    void applyFinding(const RapportConstatering& entry);
    void applyBoard(const BoardChoice& choice);
    void pickBoard();
    void pickFinding();

protected:
    void reload() override;
    void retranslate() override;

private:
    struct Data {
        std::optional<Defect> defect;
        std::vector<RapportConstatering> library;
        std::array<QStringList, 3> locations;
        std::vector<BoardChoice> boards;
        std::int64_t displayNumber = 1;
    };
    void build();
    void apply(Data data);
    void fillChips();
    void updateRedCard();
    void openAnnotations(int photoNumber);

    std::int64_t defectId_;
    std::int64_t inspectionId_;
    FormBinder<Defect> binder_;
    PhotoFields<Defect> photoFields_;
    FormColumn* form_ = nullptr;
    LocationFields* locations_ = nullptr;
    ChoiceField* component_ = nullptr;
    TextField* naamCode_ = nullptr;
    QToolButton* boardButton_ = nullptr;
    ChoiceField* classification_ = nullptr;
    QToolButton* findingButton_ = nullptr;
    QLabel* scopeLabel_ = nullptr;
    std::array<Chip*, 4> scopes_{};
    TextField* description_ = nullptr;
    TextField* toelichting_ = nullptr;
    std::array<AnnotatablePhoto*, 2> photos_{};
    MenuCard* herstelCard_ = nullptr;
    MenuCard* meldingCard_ = nullptr;
    QPushButton* similarButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;

    std::vector<BoardChoice> boards_;
    std::vector<RapportConstatering> library_;
    std::int64_t displayNumber_ = 1;
};

} // namespace dovalek
