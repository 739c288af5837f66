#pragma once

#include "app/forms/photo_fields.h"
#include "app/forms/record_editor.h"
#include "app/models/hoofdschakelaar_entry.h"
#include "app/models/switchboard.h"
#include "app/screens/switchboards/hoofdschakelaar_card.h"
#include "app/ui/pane_gate.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace dovalek {

class ChecklistHeader;
class ChecklistItem;
class ChoiceField;
class ElectricalMeasurementsTable;
class FormColumn;
class LocationFields;
class LocationRow;
class PhotoSlot;
class SectionCard;
class RecordPage;
class SectionHeader;
class SwitchboardMeasurementsSection;
class TextField;
class ToggleSwitch;

// The editor of one switchboard, in the register's pane or inside
// its own page (makePage). It edits a draft of the record and writes only the
// columns changed here (sort_order and is_gemarkeerd never), a moment after
// the last edit, on "Opslaan" and when it is finished. The main switches are
// kept by entry id; the older single-switch columns follow the first one.
class SwitchboardDetailView : public RecordEditor {
    Q_OBJECT
public:
    // The settings key of the checklists' visibility, one for all switchboards.
    static const QString showChecklistKey;
    // The standards categories the editor reads, and the lists it offers when
    // a category has no rows.
    static const std::vector<std::pair<QString, QStringList>>& optionCategories();

    SwitchboardDetailView(std::int64_t switchboardId, std::int64_t inspectionId, QWidget* parent = nullptr);
    // "Verdeler" as a page of its own.
    // The record as the pages that edit it name it.
    static RecordRef recordOf(std::int64_t switchboardId) { return {QStringLiteral("switchboards"), switchboardId}; }
    static RecordPage* makePage(std::int64_t switchboardId, std::int64_t inspectionId);

    std::int64_t switchboardId() const { return switchboardId_; }
    const FormBinder<Switchboard>& binder() const { return binder_; }
    // The options of a category as offered now.
    QStringList options(const QString& category) const;

    const std::vector<HoofdschakelaarEntry>& mainSwitches() const { return entries_; }
    std::int64_t nextMainSwitchId() const { return nextId_; }
    std::vector<HoofdschakelaarCard*> mainSwitchCards() const;
    LocationRow* locationRow(int level) const;
    PhotoSlot* photo(int photoNumber) const { return photos_.at(std::size_t(photoNumber - 1)); }
    bool checklistsShown() const { return checklistsShown_; }
    ChecklistItem* visualItem(int index) const { return visualItems_.at(std::size_t(index)); }
    ChecklistItem* measurementItem(int index) const { return measurementItems_.at(std::size_t(index)); }

    void createDefect();
    void pickLocation(int level);
    void storePhoto(int photoNumber, const QString& path);
    void removePhoto(int photoNumber);
    void addMainSwitch();
    void setAllVisual(const QString& answer);
    void setAllMeasurements(const QString& answer);
    void toggleChecklists();

protected:
    void reload() override;
    void retranslate() override;

private:
    struct Data {
        std::optional<Switchboard> board;
        std::map<QString, QStringList> standards;
    };
    void build();
    void apply(Data data);
    void showChecklists();
    void fillChecklists();
    void addCard(const HoofdschakelaarEntry& entry);
    void mainSwitchChanged(const HoofdschakelaarEntry& entry);
    void removeMainSwitch(std::int64_t entryId);
    void storeMainSwitches();
    void renumberCards();
    void electricalExpanded(bool expanded);
    void dataExpanded(bool expanded);

    std::int64_t switchboardId_;
    std::int64_t inspectionId_;
    FormBinder<Switchboard> binder_;
    PhotoFields<Switchboard> photoFields_;
    FormColumn* form_ = nullptr;

    ChoiceField* component_ = nullptr;
    TextField* name_ = nullptr;
    LocationFields* locations_ = nullptr;
    ChoiceField* system_ = nullptr;
    ChoiceField* klasse_ = nullptr;
    ChoiceField* protectionClass_ = nullptr;
    TextField* shortCircuit_ = nullptr;
    SectionHeader* switchesHeader_ = nullptr;
    QToolButton* addSwitch_ = nullptr;
    QVBoxLayout* cardsLayout_ = nullptr;
    std::vector<QPointer<HoofdschakelaarCard>> cards_;
    std::array<PhotoSlot*, 2> photos_{};
    ToggleSwitch* include_ = nullptr;
    QLabel* includeSubtitle_ = nullptr;
    QToolButton* eye_ = nullptr;
    QWidget* checklists_ = nullptr;
    ChecklistHeader* visualHeader_ = nullptr;
    ChecklistHeader* measurementHeader_ = nullptr;
    std::vector<ChecklistItem*> visualItems_;
    std::vector<ChecklistItem*> measurementItems_;
    TextField* opmerking_ = nullptr;
    SectionCard* electricalCard_ = nullptr;
    ElectricalMeasurementsTable* table_ = nullptr;
    SectionCard* dataCard_ = nullptr;
    SwitchboardMeasurementsSection* section_ = nullptr;
    QPushButton* defectButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;

    std::map<QString, QStringList> options_;
    std::vector<HoofdschakelaarEntry> entries_;
    std::int64_t nextId_ = 1;
    bool checklistsShown_ = true;
};

} // namespace dovalek
