#pragma once

#include "app/forms/photo_fields.h"
#include "app/forms/record_editor.h"
#include "app/models/noodverlichting_installation.h"
#include "app/models/rapport_constatering.h"
#include "app/ui/pane_gate.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPushButton;

namespace dovalek {

class AutocompleteField;
class ChoiceField;
class ColorCirclePicker;
class FormColumn;
class LocationFields;
class PhotoSlot;
class RecordPage;
class SectionHeader;
class TextField;

// The editor of one emergency-lighting fitting, in the register's pane or in
// its own page (makePage). It binds only the columns the inspector edits
// here, so sort_order is never written by it; edits are saved a moment after
// the last one, at once after a choice, and when the view is finished.
class NoodverlichtingDetailView : public RecordEditor {
    Q_OBJECT
public:
    // The option lists' categories, in the order the characteristics stand.
    static const std::array<QString, 8> characteristicCategories;
    static const QString typeInstallatieChoice;
    static const QString onderdeelChoice;
    static const QString componentFunctieChoice;

    // The remark suggestions: the trimmed texts of the findings-library
    // entries of the group "noodverlichting" (any case and blanks around),
    // without empty texts and duplicates, first occurrence first.
    static QStringList remarkSuggestions(const std::vector<RapportConstatering>& library);

    explicit NoodverlichtingDetailView(std::int64_t fittingId, QWidget* parent = nullptr);
    // "Noodverlichting" as a page of its own.
    // The record as the pages that edit it name it.
    static RecordRef recordOf(std::int64_t fittingId)
    {
        return {QStringLiteral("noodverlichting_installations"), fittingId};
    }
    static RecordPage* makePage(std::int64_t fittingId, std::int64_t inspectionId);

    std::int64_t fittingId() const { return fittingId_; }
    const FormBinder<NoodverlichtingInstallation>& binder() const { return binder_; }
    PhotoSlot* photo(int index) const { return photos_.at(std::size_t(index)); }

    void setStatus(const QString& code);
    void pickInspectieDatum();
    void pickLocation(int level);
    void storePhoto(int index, const QString& path);
    void removePhoto(int index);
    void chooseRemark(const QString& remark);

protected:
    void reload() override;
    void retranslate() override;
    QString savedText() const override;

private:
    struct Data {
        std::optional<NoodverlichtingInstallation> fitting;
        std::array<QStringList, 3> locations;
        std::array<QStringList, 8> characteristics;
        QStringList remarks;
    };
    void build();
    void apply(Data data);
    void showHerinspectie();

    std::int64_t fittingId_;
    FormBinder<NoodverlichtingInstallation> binder_;
    PhotoFields<NoodverlichtingInstallation> photoFields_;
    FormColumn* form_ = nullptr;
    TextField* componentNr_ = nullptr;
    TextField* name_ = nullptr;
    TextField* nameCode_ = nullptr;
    LocationFields* locations_ = nullptr;
    SectionHeader* kenmerken_ = nullptr;
    std::array<AutocompleteField*, 8> characteristics_{};
    TextField* chemie_ = nullptr;
    SectionHeader* inspectie_ = nullptr;
    ChoiceField* typeInstallatie_ = nullptr;
    ChoiceField* onderdeel_ = nullptr;
    ChoiceField* componentFunctie_ = nullptr;
    TextField* jaarVanAanleg_ = nullptr;
    TextField* interval_ = nullptr;
    TextField* inspectieDatum_ = nullptr;
    TextField* herinspectieDatum_ = nullptr;
    SectionHeader* statusHeader_ = nullptr;
    ColorCirclePicker* status_ = nullptr;
    SectionHeader* photosHeader_ = nullptr;
    std::array<PhotoSlot*, 6> photos_{};
    SectionHeader* opmerkingHeader_ = nullptr;
    ChoiceField* opmerkingOptie_ = nullptr;
    TextField* opmerking_ = nullptr;
    QPushButton* saveButton_ = nullptr;

    QStringList remarks_;
};

} // namespace dovalek
