#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace dovalek {

// A stored signature (standard Base64 of a PNG) fitted into a white box 150
// high, with the red "Handtekening wissen" under it. A text that does not
// decode to an image says so in the box; it can be cleared all the same.
class AppLocalizations;

class SavedSignatureCard : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SavedSignatureCard)
public:
    explicit SavedSignatureCard(QWidget* parent = nullptr);

    void setSignature(const QString& signature);
    QString signature() const { return signature_; }
    // The signature decoded to an image.
    bool canShow() const { return !image_.isNull(); }
    QLabel* notice() const { return notice_; }
    QPushButton* clearButton() const { return clear_; }
    // The box's height (the pad's unless a page's form asks another).
    void setBoxHeight(int height);
    // "Handtekening wissen" in a page's own wording (a page kept in Dutch).
    void setClearText(QString (AppLocalizations::*text)() const);
    // "Handtekening wissen" as a red text button with a bin, where a page shows it so.
    void showClearAsTextButton();

Q_SIGNALS:
    void clearRequested();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();

    QWidget* box_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* clear_ = nullptr;
    QString (AppLocalizations::*clearText_)() const = nullptr;
    QString signature_;
    QImage image_;
};

} // namespace dovalek
