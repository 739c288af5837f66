/*
 * Shows the privacy policy as a scrolling column: a heading, the update line, an introduction and
 * eleven numbered sections. The constructor creates the labels once without their translated
 * texts, and retranslate() fills them by position, so the counts in both must agree. Section 1 has
 * a shape of its own, with an introduction, five bullets and a closing text, while sections 2 to
 * 11 have one body each. sectionHeadings() and shownTexts() read the texts back from the labels.
 */
#include "app/screens/privacy_screen.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// Plain text format shows characters such as < or & as they are instead of reading them as markup.
QLabel* textLabel(QWidget* parent, const QString& style = QStringLiteral("font-size: 14px;"))
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(style);
    return label;
}

} // namespace

PrivacyScreen::PrivacyScreen(QWidget* parent)
    : Page(parent)
{
    setObjectName(QStringLiteral("PrivacyScreen"));
    auto* scroll = new QScrollArea(this);
    // Lets the content follow the width of the viewport, so the labels wrap instead of running out
    // of view sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget(scroll);
    column->setMaximumWidth(900);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 20, 24, 32);
    layout->setSpacing(6);
    heading_ = textLabel(column, QStringLiteral("font-size: 26px; font-weight: bold;"));
    updated_ = textLabel(column, QStringLiteral("font-size: 12px; color: #74777F;"));
    intro_ = textLabel(column);
    layout->addWidget(heading_);
    layout->addWidget(updated_);
    layout->addSpacing(12);
    layout->addWidget(intro_);
    for (int n = 1; n <= 11; ++n) {
        layout->addSpacing(18);
        QLabel* title = textLabel(column, QStringLiteral("font-size: 17px; font-weight: bold;"));
        sectionTitles_.push_back(title);
        layout->addWidget(title);
        // Section 1 adds no entry to sectionBodies_, so section n has its title at index n - 1 and
        // its body at n - 2: section 5 uses title 4 and body 3.
        if (n == 1) {
            bulletsIntro_ = textLabel(column);
            layout->addWidget(bulletsIntro_);
            layout->addSpacing(4);
            for (int b = 0; b < 5; ++b) {
                auto* row = new QHBoxLayout;
                row->setContentsMargins(8, 0, 0, 4);
                QLabel* dot = textLabel(column, QStringLiteral("font-size: 16px;"));
                // The bullet sign is the same in each language, so it is set here and
                // retranslate() leaves it alone.
                dot->setText(QStringLiteral("• "));
                QLabel* text = textLabel(column);
                row->addWidget(dot, 0, Qt::AlignTop);
                row->addWidget(text, 1, Qt::AlignTop);
                layout->addLayout(row);
                bullets_.push_back(text);
            }
            layout->addSpacing(4);
            bulletsEnd_ = textLabel(column);
            layout->addWidget(bulletsEnd_);
        } else {
            QLabel* body = textLabel(column);
            sectionBodies_.push_back(body);
            layout->addWidget(body);
        }
    }
    layout->addStretch(1);
    auto* holder = new QWidget(scroll);
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    // The column takes the width up to its maximum of 900, and what is left goes to the two
    // stretches. At 1100 wide that is 100 on each side.
    centre->addStretch(0);
    centre->addWidget(column, 1);
    centre->addStretch(0);
    scroll->setWidget(holder);
    setBody(scroll);
    retranslate();
}

void PrivacyScreen::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.privacyTitel());
    heading_->setText(t.isNl() ? QStringLiteral("Privacybeleid") : QStringLiteral("Privacy Policy"));
    updated_->setText(t.privacyBijgewerkt());
    intro_->setText(t.privacyIntro());
    // The eleven titles match the eleven rounds of the constructor's loop; a section added there
    // needs its title here and its body below.
    const QString titles[11] = {t.privacy1Titel(), t.privacy2Titel(), t.privacy3Titel(), t.privacy4Titel(),
                                t.privacy5Titel(), t.privacy6Titel(), t.privacy7Titel(), t.privacy8Titel(),
                                t.privacy9Titel(), t.privacy10Titel(), t.privacy11Titel()};
    for (int i = 0; i < 11; ++i)
        sectionTitles_[std::size_t(i)]->setText(QString::number(i + 1) + QStringLiteral(". ") + titles[i]);
    bulletsIntro_->setText(t.privacy1Intro());
    const QStringList bullets = t.privacy1Bullets();
    // value() gives an empty string past the end of the list, so a translation with fewer than
    // five bullets leaves rows without text. A sixth bullet would not show.
    for (std::size_t i = 0; i < bullets_.size(); ++i)
        bullets_[i]->setText(bullets.value(qsizetype(i)));
    bulletsEnd_->setText(t.privacy1Slot());
    const QString bodies[10] = {t.privacy2Body(), t.privacy3Body(), t.privacy4Body(), t.privacy5Body(),
                                t.privacy6Body(), t.privacy7Body(), t.privacy8Body(), t.privacy9Body(),
                                t.privacy10Body(), t.privacy11Body()};
    for (int i = 0; i < 10; ++i)
        sectionBodies_[std::size_t(i)]->setText(bodies[i]);
}

QStringList PrivacyScreen::sectionHeadings() const
{
    QStringList headings;
    for (QLabel* title : sectionTitles_)
        headings << title->text();
    return headings;
}

QStringList PrivacyScreen::shownTexts() const
{
    // Follows the page from top to bottom, but without the section titles and the bullet signs.
    QStringList texts{heading_->text(), updated_->text(), intro_->text(), bulletsIntro_->text()};
    for (QLabel* b : bullets_)
        texts << b->text();
    texts << bulletsEnd_->text();
    for (QLabel* b : sectionBodies_)
        texts << b->text();
    return texts;
}

} // namespace dovalek
