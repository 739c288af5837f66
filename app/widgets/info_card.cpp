/*
 * Shows a short note with an icon, styled by its tone. The tone is fixed at construction and is
 * turned once into a style sheet name, an icon colour and an icon; afterwards only the text can
 * change.
 */
#include "app/widgets/info_card.h"

#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace dovalek {

namespace {
// `name` points at a string literal, so it stays valid after styleOf returns.
struct ToneStyle {
    const char* name;
    QColor ink;
    IconKind icon;
};

// The tint and the text colour come from the style sheet by the tone's name.
ToneStyle styleOf(InfoCard::Tone tone)
{
    const ThemeColors& c = Theme::colors();
    switch (tone) {
    case InfoCard::Tone::Warning: return {"warning", c.warning, IconKind::Warning};
    case InfoCard::Tone::Error: return {"error", c.onErrorContainer, IconKind::Warning};
    case InfoCard::Tone::Success: return {"success", c.onSuccessContainer, IconKind::Check};
    // Info shares the return below the switch, which also gives every path a result.
    case InfoCard::Tone::Info: break;
    }
    return {"info", c.info, IconKind::Info};
}
} // namespace

InfoCard::InfoCard(Tone tone, const QString& text, QWidget* parent)
    : QFrame(parent)
    , tone_(tone)
{
    const ToneStyle style = styleOf(tone);
    setObjectName(QStringLiteral("InfoCard"));
    setProperty("infoCard", true);
    // Set before the card is first shown, so the style sheet's selectors already find the tone
    // when the card is polished.
    setProperty("tone", QLatin1StringView(style.name));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(Icons::pixmap(style.icon, style.ink, 22));
    icon->setFixedSize(22, 22);
    text_ = new QLabel(text, this);
    text_->setObjectName(QStringLiteral("InfoCardText"));
    text_->setProperty("infoCardText", true);
    text_->setWordWrap(true);
    // Aligned to the top, the icon stays beside the first line when the text wraps over several.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text_, 1);
}

void InfoCard::setText(const QString& text)
{
    text_->setText(text);
}

QString InfoCard::text() const
{
    return text_->text();
}

} // namespace dovalek
