#pragma once

#include "app/forms/form_binder.h"
#include "app/models/herstel.h"

#include <QWidget>

#include <QDate>

#include <cstdint>

class QFrame;
class QLabel;

namespace dovalek {

class PhotoSlot;
class SectionHeader;
class TextField;
class ToggleSwitch;

// The repair record of one defect as the repair page and the overview's panel
// edit it: the repaired switch on its tinted card, who repaired it and when,
// two photos and a remark. Typing is saved through the binder a moment after
// it pauses, a switch, date or photo at once; the binder writes only the
// columns edited here, so a token or a fetched submission stored meanwhile is
// never undone.
class HerstelForm : public QWidget {
    Q_OBJECT
public:
    // The page has a heading per group and a taller remark; the panel one
    // heading above all fields.
    enum class Style { Page, Panel };

    // "05-03-2025": how a picked repair date is stored.
    static QString dateText(QDate date);

    explicit HerstelForm(Style style, QWidget* parent = nullptr);

    // After a load: shows `record`, keeping a draft whose save failed or is
    // under way (the binder's refresh()).
    void refresh(const Herstel& record);
    // After a fetch that overwrote the record: what was typed makes way.
    void replaceRecord(const Herstel& record);
    const Herstel& record() const { return binder_.draft(); }
    bool hasRecord() const { return hasRecord_; }
    // Writes what was changed since the last save; nothing when nothing was.
    void save();
    FormBinder<Herstel>& binder() { return binder_; }

    // Opens the date picker at today; a picked date is stored at once.
    void pickDate();

    ToggleSwitch* repairedSwitch() const { return repaired_; }
    TextField* nameField() const { return name_; }
    TextField* dateField() const { return date_; }
    TextField* remarkField() const { return remark_; }
    PhotoSlot* photo1() const { return photo1_; }
    PhotoSlot* photo2() const { return photo2_; }

Q_SIGNALS:
    // A save has landed in the database.
    void saved();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showRepaired(bool repaired);
    void showRecord();

    Style style_;
    FormBinder<Herstel> binder_;
    bool hasRecord_ = false;
    // Page: Status, Herstelgegevens, Foto's, Toelichting; panel: Herstel only.
    SectionHeader* statusSection_ = nullptr;
    SectionHeader* dataSection_ = nullptr;
    SectionHeader* photoSection_ = nullptr;
    SectionHeader* remarkSection_ = nullptr;
    QFrame* statusCard_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    ToggleSwitch* repaired_ = nullptr;
    TextField* name_ = nullptr;
    TextField* date_ = nullptr;
    PhotoSlot* photo1_ = nullptr;
    PhotoSlot* photo2_ = nullptr;
    TextField* remark_ = nullptr;
};

} // namespace dovalek
