#pragma once

#include "app/forms/form_binder.h"
#include "app/forms/form_page.h"
#include "app/models/inspection_detail.h"

#include <cstdint>

namespace dovalek {

class DatabaseService;
class SectionHeader;
class TextField;

// The inspection's repair statement: one free text that fills the page,
// saved as every form is, a moment after the typing stops and on leaving.
class HerstelverklaringPage : public FormPage {
    Q_OBJECT
public:
    // The inspection's details row; a missing one is inserted empty in the
    // same transaction as the read, so two pages never make two rows.
    static InspectionDetail read(DatabaseService& db, std::int64_t inspectionId);

    explicit HerstelverklaringPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    FormBinder<InspectionDetail>& binder() { return binder_; }
    TextField* textField() const { return text_; }

    void reload() override;
    void retranslate() override;

private:
    std::int64_t inspectionId_;
    FormBinder<InspectionDetail> binder_;
    SectionHeader* section_ = nullptr;
    TextField* text_ = nullptr;
};

} // namespace dovalek
