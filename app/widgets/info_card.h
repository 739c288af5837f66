#pragma once

#include <QFrame>

class QLabel;

namespace dovalek {

// A tinted note inside a form: information (blue), a warning (amber), an error
// (red) or a success (green), with its icon.
class InfoCard : public QFrame {
    Q_OBJECT
public:
    enum class Tone { Info, Warning, Error, Success };

    InfoCard(Tone tone, const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    Tone tone() const { return tone_; }

private:
    Tone tone_;
    QLabel* text_ = nullptr;
};

} // namespace dovalek
