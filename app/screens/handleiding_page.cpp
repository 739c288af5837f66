/*
 * Builds a scrolling guide of text cards followed by one card of tips. The constructor creates the
 * widgets with empty labels and keeps pointers to them; retranslate() then fills in the texts by
 * position. The order in which cards and tips are created must therefore match the order of the
 * text arrays.
 */
#include "app/screens/handleiding_page.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/icons.h"
#include "app/ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace dovalek {

namespace {

// Ties the icons here to the titles and bodies in retranslate() by index: 0 is the introduction, 1
// to 6 the steps, 7 settings and 8 sharing. A new card needs an entry at the same place in all
// three arrays; one left out still compiles and leaves an empty value at the end. The wider gap at
// index 7 in the constructor moves with it.
constexpr int kCardCount = 9;
const IconKind kCardIcons[kCardCount] = {IconKind::Info,     IconKind::Add,      IconKind::Document,
                                         IconKind::Checklist, IconKind::Network, IconKind::Review,
                                         IconKind::Document, IconKind::Settings, IconKind::Share};

// Hands back the title label and the card's layout through the reference parameters, because the
// caller still has to set the text and add the body.
QFrame* makeCard(QWidget* parent, IconKind icon, QLabel*& title, QVBoxLayout*& content)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("Card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* iconLabel = new QLabel(card);
    iconLabel->setPixmap(Icons::pixmap(icon, Theme::colors().primary, 20, card->devicePixelRatioF()));
    header->addWidget(iconLabel);
    title = new QLabel(card);
    title->setObjectName(QStringLiteral("GuideCardTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: %1; background: transparent;")
                             .arg(Theme::colors().primary.name()));
    title->setWordWrap(true);
    // The stretch gives the title the width left beside the icon.
    header->addWidget(title, 1);
    layout->addLayout(header);
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E2EC;"));
    layout->addWidget(divider);
    // This is the card's own layout, so what the caller adds lands below the divider.
    content = layout;
    return card;
}

QLabel* bodyLabel(QWidget* parent)
{
    auto* body = new QLabel(parent);
    body->setWordWrap(true);
    // Characters such as < and & in the texts show as written and are not read as markup.
    body->setTextFormat(Qt::PlainText);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setStyleSheet(QStringLiteral("font-size: 14px; background: transparent;"));
    return body;
}

} // namespace

HandleidingPage::HandleidingPage(QWidget* parent)
    : Page(parent)
{
    setObjectName(QStringLiteral("HandleidingPage"));
    auto* scroll = new QScrollArea(this);
    // Lets the column follow the width of the view, so the word-wrapped labels wrap again when the
    // window is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* column = new QWidget(scroll);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 32);
    layout->setSpacing(10);
    for (int i = 0; i < kCardCount; ++i) {
        // A wider gap between the steps and the extra cards.
        if (i == 7)
            layout->addSpacing(14);
        QLabel* title = nullptr;
        QVBoxLayout* content = nullptr;
        QFrame* card = makeCard(column, kCardIcons[i], title, content);
        QLabel* body = bodyLabel(card);
        content->addWidget(body);
        layout->addWidget(card);
        cards_.push_back({title, body});
    }
    layout->addSpacing(14);
    QVBoxLayout* tipsContent = nullptr;
    QFrame* tips = makeCard(column, IconKind::Lightbulb, tipsTitle_, tipsContent);
    // The count must equal the size of the tips array in retranslate().
    for (int i = 0; i < 5; ++i) {
        QLabel* tip = bodyLabel(tips);
        tipsContent->addWidget(tip);
        tips_.push_back(tip);
    }
    layout->addWidget(tips);
    layout->addSpacing(24);
    // Takes the spare height in a tall window, so the cards are not stretched or spread out.
    layout->addStretch(1);
    scroll->setWidget(column);
    setBody(scroll);
    // Has to come last: it indexes cards_ and tips_ and uses tipsTitle_, which are all filled
    // above.
    retranslate();
}

void HandleidingPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.hdlTitel());
    const QString titles[kCardCount] = {t.hdlIntroTitel(), t.hdlStap1Titel(), t.hdlStap2Titel(),
                                        t.hdlStap3Titel(), t.hdlStap4Titel(), t.hdlStap5Titel(),
                                        t.hdlStap6Titel(), t.hdlInstellingenTitel(), t.hdlDelenTitel()};
    const QString bodies[kCardCount] = {t.hdlIntroTekst(), t.hdlStap1Tekst(), t.hdlStap2Tekst(),
                                        t.hdlStap3Tekst(), t.hdlStap4Tekst(), t.hdlStap5Tekst(),
                                        t.hdlStap6Tekst(), t.hdlInstellingenTekst(), t.hdlDelenTekst()};
    for (int i = 0; i < kCardCount; ++i) {
        cards_[std::size_t(i)].title->setText(titles[i]);
        cards_[std::size_t(i)].body->setText(bodies[i]);
    }
    tipsTitle_->setText(t.hdlTipsTitel());
    const QString tips[5] = {t.hdlTip1(), t.hdlTip2(), t.hdlTip3(), t.hdlTip4(), t.hdlTip5()};
    for (int i = 0; i < 5; ++i)
        tips_[std::size_t(i)]->setText(tips[i]);
}

QStringList HandleidingPage::cardTitles() const
{
    QStringList titles;
    for (const Card& card : cards_)
        titles << card.title->text();
    // The tips heading closes the list, so it holds ten titles: nine cards and this one.
    titles << tipsTitle_->text();
    return titles;
}

} // namespace dovalek
