/*
 * Draws a clickable card with an icon, a title, a subtitle, an optional badge and an arrow, and
 * reports mouse and keyboard use through one signal. The labels start empty and the badge hidden,
 * until the owner calls setTexts and setBadges. The badge's look comes from a property that the
 * style sheet reads, so the label is repolished after each change.
 */
#include "app/widgets/menu_card.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace dovalek {

MenuCard::MenuCard(IconKind icon, QWidget* parent)
    : QFrame(parent)
    , icon_(icon)
{
    setObjectName(QStringLiteral("CardRow"));
    // A card given a name of its own (the defect editor's warning card) is
    // still a card to the theme: it keeps the keyboard's ring.
    setProperty("cardRow", true);
    setCursor(Qt::PointingHandCursor);
    // Lets Tab and a click give the card the focus, which it needs for keyPressEvent to receive
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(16);
    iconLabel_ = new QLabel(this);
    iconLabel_->setObjectName(QStringLiteral("MenuCardIcon"));
    iconLabel_->setProperty("menuCardIcon", true);
    // The device pixel ratio is passed along so that the icon can be drawn for the screen's scale.
    iconLabel_->setPixmap(Icons::pixmap(icon, Theme::colors().accent, 26, devicePixelRatioF()));
    row->addWidget(iconLabel_);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("CardTitle"));
    title_->setProperty("cardTitle", true);
    subtitle_ = new QLabel(this);
    subtitle_->setObjectName(QStringLiteral("CardSubtitle"));
    subtitle_->setProperty("cardSubtitle", true);
    subtitle_->setWordWrap(true);
    text->addWidget(title_);
    text->addWidget(subtitle_);
    row->addLayout(text, 1);
    badge_ = new QLabel(this);
    badge_->setObjectName(QStringLiteral("MenuCardBadge"));
    badge_->setProperty("menuCardBadge", true);
    badge_->hide();
    row->addWidget(badge_);
    auto* chevron = new QLabel(this);
    chevron->setObjectName(QStringLiteral("MenuCardChevron"));
    chevron->setProperty("menuCardChevron", true);
    // The same arrow as pointing down, turned a quarter counterclockwise so that it points to the
    // right.
    chevron->setPixmap(Icons::pixmap(IconKind::ChevronDown, Theme::colors().mutedText, 18, devicePixelRatioF())
                           .transformed(QTransform().rotate(-90)));
    row->addWidget(chevron);
}

void MenuCard::setIconColour(const QColor& colour)
{
    // `icon_` is kept for this: the pixmap cannot be recoloured, so the icon is drawn again at the
    // same size.
    iconLabel_->setPixmap(Icons::pixmap(icon_, colour, 26, devicePixelRatioF()));
}

void MenuCard::setTexts(const QString& title, const QString& subtitle)
{
    title_->setText(title);
    subtitle_->setText(subtitle);
}

void MenuCard::setBadges(bool empty, bool warning)
{
    // The style sheet colours the badge by its kind.
    const AppLocalizations l10n = AppLocalizations::of(this);
    // The warning wins: with both flags set only the warning text shows. With neither, text and
    // property keep their old values and the badge is merely hidden. The text is read in the
    // language of this call, so after a language change the owner must call again.
    if (warning) {
        badge_->setText(l10n.sectionBadgeWarning());
        badge_->setProperty("badge", QStringLiteral("warning"));
    } else if (empty) {
        badge_->setText(l10n.sectionBadgeEmpty());
        badge_->setProperty("badge", QStringLiteral("empty"));
    }
    // A style sheet does not look at a changed property by itself; without this the badge would
    // keep its former colours.
    Theme::repolish(badge_);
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
    // A hidden badge may still hold an old text, so the hidden state decides. isHidden() rather
    // than isVisible() also gives the right answer while the card's window is not yet shown.
    return badge_->isHidden() ? QString() : badge_->text();
}

void MenuCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The release counts, not the press, and only inside the card: pressing and then dragging off
    // it cancels. On a card 300 wide, letting go at x = 310 does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}

void MenuCard::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key and Enter the one on the keypad. The handled key is not passed to the
    // base class, so the parent does not act on it as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace dovalek
