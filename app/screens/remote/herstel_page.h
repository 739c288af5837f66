#pragma once

#include "app/forms/form_page.h"

#include <cstdint>

class QLabel;
class QPushButton;

namespace dovalek {

class HerstelForm;

// The repair record of one defect on a page of its own, with a button that
// fetches the building owner's submission for it. It saves as every form page.
class HerstelPage : public FormPage {
    Q_OBJECT
public:
    HerstelPage(std::int64_t defectId, std::int64_t inspectionId, const QString& heading, QWidget* parent = nullptr);

    HerstelForm* form() const { return form_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* fetchButton() const { return fetch_; }

    // "Opslaan": stores what was typed, then says so and closes; a failed
    // save keeps the page.
    void saveAndClose();
    // Fetches the submission for the record's token; nothing without one.
    void fetch();

    void reload() override;
    void retranslate() override;

Q_SIGNALS:
    // A fetch has ended, with or without a change.
    void fetchEnded();
    // "Opslaan" has settled: stored (the page closes) or refused (it stays).
    void saveEnded(bool ok);

private:
    void updateFetchButton();

    std::int64_t defectId_;
    std::int64_t inspectionId_;
    QString heading_;
    QLabel* headingLabel_ = nullptr;
    HerstelForm* form_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* fetch_ = nullptr;
    bool fetching_ = false;
    bool saving_ = false;
};

} // namespace dovalek
