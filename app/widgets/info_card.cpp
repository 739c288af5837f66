#include "app/widgets/info_card.h"

#include "app/ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>

namespace dovalek {

namespace {
struct ToneStyle {
    const char* name;
    QColor ink;
    IconKind icon;
};

ToneStyle styleOf(InfoCard::Tone tone)
{
    switch (tone) {
    case InfoCard::Tone::Warning:
        return {"warning", QColor(0x8A, 0x51, 0x00), IconKind::Warning};
    case InfoCard::Tone::Error:
        return {"error", QColor(0x93, 0x00, 0x0A), IconKind::Warning};
    case InfoCard::Tone::Success:
        return {"success", QColor(0x1B, 0x5E, 0x20), IconKind::Check};
    case InfoCard::Tone::Info:
        break;
    }
    return {"info", QColor(0x0D, 0x47, 0xA1), IconKind::Info};
}
} // namespace

InfoCard::InfoCard(Tone tone, const QString& text, QWidget* parent)
    : QFrame(parent)
    , tone_(tone)
{
    const ToneStyle style = styleOf(tone);
    setObjectName(QStringLiteral("InfoCard"));
    setProperty("tone", style.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(Icons::pixmap(style.icon, style.ink, 22));
    icon->setFixedSize(22, 22);
    text_ = new QLabel(text, this);
    text_->setObjectName(QStringLiteral("InfoCardText"));
    text_->setWordWrap(true);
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
