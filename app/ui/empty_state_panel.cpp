/*
 * Builds a centred column of icon, first line, hint and add button, and takes its words
 * separately. The constructor fixes the look and leaves the labels and the button without text;
 * setTexts() writes all three and can run again, as after a change of language. Icon colours are
 * read from the theme once, during construction.
 */
#include "app/ui/empty_state_panel.h"

#include "app/ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovalek {

EmptyStatePanel::EmptyStatePanel(IconKind icon, Button button, QWidget* parent)
    : QWidget(parent)
    , icon_(new QLabel)
    , text_(new QLabel)
    , hint_(new QLabel)
    , add_(new QPushButton)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    icon_->setObjectName(QStringLiteral("EmptyIcon"));
    icon_->setPixmap(Icons::pixmap(icon, Theme::colors().outline, 64, devicePixelRatioF()));
    icon_->setAlignment(Qt::AlignCenter);
    text_->setObjectName(QStringLiteral("EmptyText"));
    text_->setProperty("emptyText", true);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    hint_->setObjectName(QStringLiteral("EmptyHint"));
    hint_->setProperty("muted", true);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setWordWrap(true);
    add_->setObjectName(QStringLiteral("EmptyAddButton"));
    const bool raised = button == Button::Raised;
    add_->setProperty("raised", raised);
    add_->setIcon(Icons::icon(IconKind::Add, raised ? Theme::colors().onPrimary : Theme::colors().primary, 20));
    layout->addWidget(icon_);
    layout->addWidget(text_);
    layout->addWidget(hint_);
    layout->addSpacing(8);
    layout->addWidget(add_, 0, Qt::AlignHCenter);
    // With 1 part of stretch above and 2 below, the group sits above the middle: 300 spare pixels
    // become 100 over the icon and 200 under the button.
    layout->addStretch(2);
}

void EmptyStatePanel::setTexts(const QString& text, const QString& hint, const QString& add)
{
    text_->setText(text);
    hint_->setText(hint);
    add_->setText(add);
}

} // namespace dovalek
