/*
 * Turns a tone into the `tone` property and has the theme restyle the label after each change.
 */
#include "app/widgets/status_chip.h"

#include "app/ui/theme.h"

namespace dovalek {

StatusChip::StatusChip(const QString& text, Tone tone, QWidget* parent)
    : QLabel(text, parent)
    , tone_(tone)
{
    setObjectName(QStringLiteral("StatusChip"));
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTone(tone);
}

void StatusChip::setTone(Tone tone)
{
    tone_ = tone;
    // Indexed by the enum's value, so the order must match Tone's: Warning is 3, "warning".
    static const char* const names[] = {"neutral", "info", "success", "warning", "error"};
    setProperty("tone", QLatin1StringView(names[int(tone)]));
    Theme::repolish(this);
}

} // namespace dovalek
