#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace dovalek {

class SavedSignatureCard;
class SectionHeader;
class SignaturePad;
class TextField;

// One signatory of the final assessment: heading with "Kies inspecteur", name,
// function and date, and the signature, either saved (the card) or to be
// drawn (the pad).
class SignatorySection : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignatorySection)
public:
    explicit SignatorySection(int number, QWidget* parent = nullptr);

    int number() const { return number_; }
    TextField* nameField() const { return name_; }
    TextField* functionField() const { return function_; }
    TextField* dateField() const { return date_; }
    SignaturePad* pad() const { return pad_; }
    SavedSignatureCard* savedCard() const { return card_; }
    QPushButton* pickButton() const { return pick_; }

    // Shows the saved signature, or the pad when it is empty.
    void showSignature(const QString& signature);
    bool showsPad() const;

Q_SIGNALS:
    void pickRequested();
    void signatureSaved(const QString& signature);
    void signatureCleared();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    int number_;
    SectionHeader* header_ = nullptr;
    QPushButton* pick_ = nullptr;
    TextField* name_ = nullptr;
    TextField* function_ = nullptr;
    TextField* date_ = nullptr;
    QLabel* signatureLabel_ = nullptr;
    QStackedWidget* signature_ = nullptr;
    SignaturePad* pad_ = nullptr;
    SavedSignatureCard* card_ = nullptr;
};

} // namespace dovalek
