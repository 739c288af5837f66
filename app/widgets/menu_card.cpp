#include "app/widgets/menu_card.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace dovalek {

MenuCard::MenuCard(IconKind icon, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("CardRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(16);
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(Icons::pixmap(icon, QColor(0x19, 0x76, 0xD2), 26, devicePixelRatioF()));
    iconLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    row->addWidget(iconLabel);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("CardTitle"));
    title_->setStyleSheet(QStringLiteral("font-weight: 500;"));
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName(QStringLiteral("CardSubtitle"));
    subtitle_->setWordWrap(true);
    text->addWidget(title_);
    text->addWidget(subtitle_);
    row->addLayout(text, 1);
    badge_ = new QLabel(this);
    badge_->setObjectName(QStringLiteral("MenuCardBadge"));
    badge_->hide();
    row->addWidget(badge_);
    auto* chevron = new QLabel(this);
    chevron->setPixmap(Icons::pixmap(IconKind::ChevronDown, QColor(0x74, 0x77, 0x7F), 18, devicePixelRatioF())
                           .transformed(QTransform().rotate(-90)));
    chevron->setStyleSheet(QStringLiteral("background: transparent;"));
    row->addWidget(chevron);
}

void MenuCard::setTexts(const QString& title, const QString& subtitle)
{
    title_->setText(title);
    subtitle_->setText(subtitle);
}

void MenuCard::setBadges(bool empty, bool warning)
{
    const char* style = "border-radius: 8px; padding: 1px 8px; font-size: 11px; font-weight: 600; color: white; background: %1;";
    if (warning) {
        badge_->setText(QStringLiteral("Melding"));
        badge_->setStyleSheet(QString::fromLatin1(style).arg(QStringLiteral("#D32F2F")));
    } else if (empty) {
        badge_->setText(QStringLiteral("Leeg"));
        badge_->setStyleSheet(QString::fromLatin1(style).arg(QStringLiteral("#EF6C00")));
    }
    badge_->setVisible(warning || empty);
}

QString MenuCard::title() const
{
    return title_->text();
}

QString MenuCard::subtitle() const
{
    return subtitle_->text();
}

QString MenuCard::badge() const
{
    return badge_->isHidden() ? QString() : badge_->text();
}

void MenuCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}

void MenuCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace dovalek
