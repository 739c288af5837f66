#pragma once

#include "app/forms/form_binder.h"
#include "app/forms/form_page.h"
#include "app/models/company_inspector.h"
#include "app/models/defect.h"

#include <QString>

#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace dovalek {

class InfoCard;
class SavedSignatureCard;
class SectionHeader;
class SignaturePad;
class Spinner;
class TextField;

// Prepares the report of a dangerous situation at one defect and hands its PDF
// on. Only the customer's name and signature are stored, on the defect; the
// other fields are composed afresh from the stored data at every opening.
class MeldingGevaarlijkeSituatiePage : public FormPage {
    Q_OBJECT
public:
    struct Data {
        std::vector<CompanyInspector> inspectors;
        std::optional<Defect> defect;
        QString inspectorName;
        QString inspectorSignature;
        QString message;
    };
    // Everything the page starts from, read for `defect` of `inspectionId`;
    // `today` as "dd-MM-yyyy".
    static Data read(DatabaseService& db, std::int64_t inspectionId, const Defect& defect, const QString& today);

    MeldingGevaarlijkeSituatiePage(std::int64_t inspectionId, const Defect& defect, const QString& displayNumber,
                                   QWidget* parent = nullptr);

    TextField* responsibleName() const { return responsibleName_; }
    TextField* responsiblePhone() const { return responsiblePhone_; }
    TextField* message() const { return message_; }
    TextField* remarks() const { return remarks_; }
    TextField* inspectorName() const { return inspectorName_; }
    TextField* customerName() const { return customerName_; }
    SignaturePad* inspectorPad() const { return inspectorPad_; }
    SignaturePad* customerPad() const { return customerPad_; }
    SavedSignatureCard* inspectorCard() const { return inspectorCard_; }
    SavedSignatureCard* customerCard() const { return customerCard_; }
    QPushButton* generateButton() const { return generate_; }
    QPushButton* mailButton() const { return mail_; }
    QPushButton* pickButton() const { return pick_; }
    QString inspectorSignature() const { return inspectorSignature_; }
    QString customerSignature() const { return binder_.draft().meldingHandtekeningKlant; }
    bool isGenerating() const { return generating_; }
    const FormBinder<Defect>& customer() const { return binder_; }

    void pickInspector();
    // Makes the PDF; "Mail PDF" hands it to the share sheet at once.
    void generate(bool mail);

    void reload() override;
    void resumed() override;
    void retranslate() override;

Q_SIGNALS:
    // A generation ended, with a file or with a failure.
    void generationFinished();

private:
    void apply(Data data);
    void showInspectorSignature(const QString& signature);
    void showCustomerSignature(const QString& signature);
    void setGenerating(bool generating);
    void share(const QString& path, const QStringList& omitted);

    const std::int64_t inspectionId_;
    const Defect opened_;
    const QString displayNumber_;
    FormBinder<Defect> binder_;
    std::vector<CompanyInspector> inspectors_;
    QString inspectorSignature_;
    bool generating_ = false;

    InfoCard* banner_ = nullptr;
    SectionHeader* responsibleHeader_ = nullptr;
    SectionHeader* messageHeader_ = nullptr;
    SectionHeader* remarksHeader_ = nullptr;
    SectionHeader* inspectorHeader_ = nullptr;
    SectionHeader* customerHeader_ = nullptr;
    TextField* responsibleName_ = nullptr;
    TextField* responsiblePhone_ = nullptr;
    TextField* message_ = nullptr;
    TextField* remarks_ = nullptr;
    TextField* inspectorName_ = nullptr;
    TextField* customerName_ = nullptr;
    QPushButton* pick_ = nullptr;
    QLabel* inspectorSignatureCaption_ = nullptr;
    QLabel* customerSignatureCaption_ = nullptr;
    QStackedWidget* inspectorStack_ = nullptr;
    QStackedWidget* customerStack_ = nullptr;
    SignaturePad* inspectorPad_ = nullptr;
    SignaturePad* customerPad_ = nullptr;
    SavedSignatureCard* inspectorCard_ = nullptr;
    SavedSignatureCard* customerCard_ = nullptr;
    QStackedWidget* actions_ = nullptr;
    QPushButton* generate_ = nullptr;
    QPushButton* mail_ = nullptr;
    Spinner* spinner_ = nullptr;
};

} // namespace dovalek
