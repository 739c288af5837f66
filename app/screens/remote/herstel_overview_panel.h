#pragma once

#include "app/models/defect.h"

#include <QWidget>

class QLabel;

namespace dovalek {

class HerstelForm;
class PhotoSlot;
class SectionHeader;

// The overview's side panel for one defect: what the defect is, read-only,
// and its repair record in the shared form, loaded (or made) when the panel
// opens and saved at every change and once more when it closes.
class HerstelOverviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit HerstelOverviewPanel(const Defect& defect, QWidget* parent = nullptr);
    // The closing save, while the panel is still in its window (its queue):
    // writes only what was typed since the last save.
    void closeSave();

    std::int64_t defectId() const { return defectId_; }
    HerstelForm* form() const { return form_; }

    // Saves what is pending, then reads the record again (after a push).
    void reloadRecord();
    // The defect as read again: its texts and photos above the form.
    void showDefect(const Defect& defect);

Q_SIGNALS:
    // The record has been read and shown.
    void recordLoaded();
    // A save of this panel has landed in the database.
    void saved(std::int64_t defectId);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::int64_t defectId_;
    SectionHeader* section_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* component_ = nullptr;
    QLabel* description_ = nullptr;
    QLabel* remark_ = nullptr;
    PhotoSlot* defectPhoto1_ = nullptr;
    PhotoSlot* defectPhoto2_ = nullptr;
    HerstelForm* form_ = nullptr;
};

} // namespace dovalek
