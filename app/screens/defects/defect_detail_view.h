#pragma once

#include "app/forms/form_binder.h"
#include "app/models/defect.h"
#include "app/models/rapport_constatering.h"
#include "app/screens/defects/switchboard_picker_dialog.h"
#include "app/ui/detail_view.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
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
class LoadStateView;
class LocationRow;
class MenuCard;
class StateLoader;
class TextField;

// The editor of one defect, in the register's pane or in DefectDetailPage. It
// binds only the columns the inspector edits here, so sort_order,
// defect_number, is_gemarkeerd, has_annotations and the melding_* columns are
// never written by it. Edits are saved a moment after the last one and when
// the view is finished.
class DefectDetailView : public DetailView {
    Q_OBJECT
public:
    static const QStringList components;
    static const QStringList classifications;
    using BoardChoice = SwitchboardChoice;

    DefectDetailView(std::int64_t defectId, std::int64_t inspectionId, QWidget* parent = nullptr);

    // Set by the owner. Without onClose or onDefectMissing the view closes
    // the page it lies in.
    std::function<void(std::int64_t newId)> onDefectCreated;
    std::function<void()> onClose;
    std::function<void(const Defect& saved)> onDefectSaved;
    std::function<void()> onDefectMissing;

    std::int64_t defectId() const { return defectId_; }
    const FormBinder<Defect>& binder() const { return binder_; }
    bool isLoaded() const { return loaded_; }
    std::int64_t displayNumber() const { return displayNumber_; }
    const std::vector<BoardChoice>& boardChoices() const { return boards_; }
    const std::vector<RapportConstatering>& library() const { return library_; }
    MenuCard* herstelCard() const { return herstelCard_; }
    MenuCard* meldingCard() const { return meldingCard_; }
    AnnotatablePhoto* photo(int photoNumber) const { return photos_.at(std::size_t(photoNumber - 1)); }

    // What the buttons and pickers do.
    void saveAndClose();
    void createSimilar();
    void setClassification(const QString& code);
    void removePhoto(int photoNumber);
    void storePhoto(int photoNumber, const QString& path);
    void applyFinding(const RapportConstatering& entry);
    void applyBoard(const BoardChoice& choice);
    void pickBoard();
    void pickFinding();

Q_SIGNALS:
    // The first load ended (content, missing defect or failure).
    void loaded();

protected:
    void finishing() override;
    void changeEvent(QEvent* event) override;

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
    void retranslate();
    void pickLocation(int level);
    void fillChips();
    void updateRedCard();
    void openAnnotations(int photoNumber);
    void closeOwnPage();
    // Runs a write on the window's queue; a failure shows "Fout: ".
    void write(std::function<void()> job, std::function<void()> done = {});

    std::int64_t defectId_;
    std::int64_t inspectionId_;
    FormBinder<Defect> binder_;
    LoadStateView* states_ = nullptr;
    StateLoader* loader_ = nullptr;
    FormColumn* form_ = nullptr;
    std::array<LocationRow*, 3> locationRows_{};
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

    std::array<QStringList, 3> locations_;
    std::vector<BoardChoice> boards_;
    std::vector<RapportConstatering> library_;
    std::int64_t displayNumber_ = 1;
    bool loaded_ = false;
};

} // namespace dovalek
