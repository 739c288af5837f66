#pragma once

#include "app/forms/explicit_save_page.h"
#include "app/models/company_inspector.h"

#include <optional>

class QPushButton;

namespace dovalek {

class SavedSignatureCard;
class SectionHeader;
class SignaturePad;
class TextField;

// Adds or edits one inspector of the company: name, function and signature.
// The stored signature shows as an image until it is cleared; then the pad
// takes its place. Only a save writes (strokes still on the pad are taken
// over); leaving with edits not saved asks first.
class InspectorDetailPage : public ExplicitSavePage<Page> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InspectorDetailPage)
public:
    // The signature's box on this page, a little taller than the report pads'.
    static constexpr int signatureBoxHeight = 160;

    explicit InspectorDetailPage(std::optional<CompanyInspector> inspector, QWidget* parent = nullptr);

    bool isNew() const { return !before_.id; }
    QString signature() const { return signature_; }
    TextField* nameField() const { return name_; }
    TextField* functionField() const { return functie_; }
    SignaturePad* pad() const { return pad_; }
    SavedSignatureCard* signatureCard() const { return card_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* appBarSaveButton() const { return barSave_; }

    void retranslate() override;

Q_SIGNALS:
    // The inspector was written; the page then closes.
    void saved();

protected:
    bool isEdited() const override;
    std::function<void()> prepareSave() override;
    QString saveFailedPrefix() const override;
    void stored() override { Q_EMIT saved(); }
    void savingChanged(bool saving) override;

private:
    void showSignature();

    CompanyInspector before_;
    QString signature_;
    SectionHeader* detailsHeader_ = nullptr;
    SectionHeader* signatureHeader_ = nullptr;
    TextField* name_ = nullptr;
    TextField* functie_ = nullptr;
    SignaturePad* pad_ = nullptr;
    SavedSignatureCard* card_ = nullptr;
    QPushButton* barSave_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace dovalek
