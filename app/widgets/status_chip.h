#pragma once

#include <QLabel>

namespace dovalek {

// A small rounded status label that is not a control ("Concept", "Afgerond",
// "Geëxporteerd"), tinted by its tone.
class StatusChip : public QLabel {
    Q_OBJECT
public:
    enum class Tone { Neutral, Info, Success, Warning, Error };

    StatusChip(const QString& text, Tone tone, QWidget* parent = nullptr);
    void setTone(Tone tone);
    Tone tone() const { return tone_; }

private:
    Tone tone_;
};

} // namespace dovalek
