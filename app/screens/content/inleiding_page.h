#pragma once

#include "app/forms/form_binder.h"
#include "app/forms/form_page.h"
#include "app/models/inspection_detail.h"

#include <cstdint>
#include <optional>

class QToolButton;

namespace dovalek {

class DatabaseService;
class SectionHeader;
class TextField;

// The introduction of one inspection's report. The text can be fetched again
// from the template of the report type, its placeholders filled from the
// general data and the title page as they are stored at that moment.
class InleidingPage : public FormPage {
    Q_OBJECT
public:
    // The inspection's details row, made empty when missing.
    static InspectionDetail read(DatabaseService& db, std::int64_t inspectionId);
    // The template's introduction for `typeRapport` with its placeholders
    // filled; nothing when no template has that type.
    static std::optional<QString> templateText(DatabaseService& db, std::int64_t inspectionId,
                                               const QString& typeRapport);

    explicit InleidingPage(std::int64_t inspectionId, QWidget* parent = nullptr);

    FormBinder<InspectionDetail>& binder() { return binder_; }
    TextField* textField() const { return text_; }
    QToolButton* reloadButton() const { return reloadButton_; }

    // Asks, then puts the template's text in place of the current one.
    void refreshFromTemplate();

    void reload() override;
    void retranslate() override;

Q_SIGNALS:
    // A refresh from the template has ended, with or without a change.
    void refreshEnded();

private:
    std::int64_t inspectionId_;
    FormBinder<InspectionDetail> binder_;
    SectionHeader* section_ = nullptr;
    TextField* text_ = nullptr;
    QToolButton* reloadButton_ = nullptr;
};

} // namespace dovalek
