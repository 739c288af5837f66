/*
 * Builds a scrolling column of cards from two constant tables, one for the titled cards and one
 * for the tips, which hold pointers to translation getters instead of texts. The constructor makes
 * the labels empty and in table order, keeps them in cards_ and tips_, and then calls
 * retranslate() to fill them. retranslate() walks the same tables by index, so it can run again in
 * another language without rebuilding a widget.
 */
#include "app/screens/shell/handleiding_page.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/icons.h"
#include "app/ui/scroll_column.h"
#include "app/ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>

namespace dovalek {

namespace {

using Text = QString (AppLocalizations::*)() const;

// The cards top to bottom; the extra cards after the steps stand a little apart.
struct GuideCard {
    IconKind icon;
    Text title;
    Text body;
    bool apart;
};
// Row i belongs to cards_[i]: the constructor and retranslate() both follow this order, so adding
// or moving a card needs a change here only.
const GuideCard kCards[] = {
    {IconKind::Info, &AppLocalizations::hdlIntroTitel, &AppLocalizations::hdlIntroTekst, false},
    {IconKind::Add, &AppLocalizations::hdlStap1Titel, &AppLocalizations::hdlStap1Tekst, false},
    {IconKind::Document, &AppLocalizations::hdlStap2Titel, &AppLocalizations::hdlStap2Tekst, false},
    {IconKind::Checklist, &AppLocalizations::hdlStap3Titel, &AppLocalizations::hdlStap3Tekst, false},
    {IconKind::Network, &AppLocalizations::hdlStap4Titel, &AppLocalizations::hdlStap4Tekst, false},
    {IconKind::Review, &AppLocalizations::hdlStap5Titel, &AppLocalizations::hdlStap5Tekst, false},
    {IconKind::Document, &AppLocalizations::hdlStap6Titel, &AppLocalizations::hdlStap6Tekst, false},
    {IconKind::Settings, &AppLocalizations::hdlInstellingenTitel, &AppLocalizations::hdlInstellingenTekst, true},
    {IconKind::Share, &AppLocalizations::hdlDelenTitel, &AppLocalizations::hdlDelenTekst, false},
};
const Text kTips[] = {&AppLocalizations::hdlTip1, &AppLocalizations::hdlTip2, &AppLocalizations::hdlTip3,
                      &AppLocalizations::hdlTip4, &AppLocalizations::hdlTip5};

// Hands back the title label, still without text, and the card's layout through the two reference
// parameters, so the caller can add its content below the divider. The parent owns the card, and
// the card owns the labels.
QFrame* makeCard(QWidget* parent, IconKind icon, QLabel*& title, QVBoxLayout*& content)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("Card"));
    card->setProperty("card", true);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* iconLabel = new QLabel(card);
    iconLabel->setPixmap(Icons::pixmap(icon, Theme::colors().primary, 20, card->devicePixelRatioF()));
    header->addWidget(iconLabel);
    title = new QLabel(card);
    title->setObjectName(QStringLiteral("GuideCardTitle"));
    title->setProperty("guideCardTitle", true);
    title->setWordWrap(true);
    header->addWidget(title, 1);
    layout->addLayout(header);
    auto* divider = new QFrame(card);
    divider->setProperty("divider", true);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    content = layout;
    return card;
}

QLabel* bodyLabel(QWidget* parent)
{
    auto* body = new QLabel(parent);
    body->setObjectName(QStringLiteral("GuideText"));
    body->setProperty("guideText", true);
    body->setWordWrap(true);
    // Plain text keeps a character such as < in a translation from being taken for markup.
    body->setTextFormat(Qt::PlainText);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return body;
}

} // namespace

HandleidingPage::HandleidingPage(QWidget* parent)
    : Page(parent)
{
    setObjectName(QStringLiteral("HandleidingPage"));
    auto* scroll = new ScrollColumn(QMargins(16, 16, 16, 32), 10);
    QWidget* column = scroll->column();
    QVBoxLayout* layout = scroll->columnLayout();
    for (const GuideCard& entry : kCards) {
        if (entry.apart)
            layout->addSpacing(14);
        QLabel* title = nullptr;
        QVBoxLayout* content = nullptr;
        QFrame* card = makeCard(column, entry.icon, title, content);
        QLabel* body = bodyLabel(card);
        content->addWidget(body);
        layout->addWidget(card);
        cards_.push_back({title, body});
    }
    layout->addSpacing(14);
    QVBoxLayout* tipsContent = nullptr;
    // makeCard() writes the title label straight into the member, where retranslate() finds it.
    QFrame* tips = makeCard(column, IconKind::Lightbulb, tipsTitle_, tipsContent);
    for (std::size_t i = 0; i < std::size(kTips); ++i) {
        QLabel* tip = bodyLabel(tips);
        tipsContent->addWidget(tip);
        tips_.push_back(tip);
    }
    layout->addWidget(tips);
    layout->addSpacing(24);
    // The stretch takes the height left over in a tall window, so the cards stay together at the
    // top.
    layout->addStretch(1);
    setBody(scroll);
    // Must follow both loops, because retranslate() indexes cards_ and tips_ up to the size of the
    // tables.
    retranslate();
}

void HandleidingPage::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.hdlTitel());
    for (std::size_t i = 0; i < std::size(kCards); ++i) {
        // The outer parentheses are needed: a call binds tighter than .*, so the getter has to be
        // selected before it is called.
        cards_[i].title->setText((t.*kCards[i].title)());
        cards_[i].body->setText((t.*kCards[i].body)());
    }
    tipsTitle_->setText(t.hdlTipsTitel());
    for (std::size_t i = 0; i < std::size(kTips); ++i)
        tips_[i]->setText((t.*kTips[i])());
}

QStringList HandleidingPage::cardTitles() const
{
    QStringList titles;
    for (const Card& card : cards_)
        titles << card.title->text();
    // The tips card is not in cards_, so its title is added last: nine table rows give ten titles.
    titles << tipsTitle_->text();
    return titles;
}

} // namespace dovalek
