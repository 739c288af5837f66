/*
 * Lays out a long fixed text from a table of sections and fills it in the current language. The
 * constructor creates the labels, and retranslate() sets their texts by walking the same table, so
 * the two must agree on which section owns which label. sectionTitles_ has an entry for each
 * section, while sectionBodies_ skips the one made of bullets and therefore needs an index of its
 * own.
 */
#include "app/screens/shell/privacy_screen.h"

#include "app/l10n/app_localizations.h"
#include "app/ui/app_bar.h"
#include "app/ui/scroll_column.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>

namespace dovalek {

namespace {

using Text = QString (AppLocalizations::*)() const;

// The numbered sections in order. The first has no body of its own: it is an
// introduction, a list of bullets and a closing line.
struct PrivacySection {
    Text title;
    // Null selects the bullet layout. The intro and closing labels of that layout are single
    // pointers that retranslate() uses without a check, so exactly one row must have a null body.
    Text body;
};
// The number in a heading is the row's position plus one, so moving a row renumbers the sections.
const PrivacySection kSections[] = {
    {&AppLocalizations::privacy1Titel, nullptr},
    {&AppLocalizations::privacy2Titel, &AppLocalizations::privacy2Body},
    {&AppLocalizations::privacy3Titel, &AppLocalizations::privacy3Body},
    {&AppLocalizations::privacy4Titel, &AppLocalizations::privacy4Body},
    {&AppLocalizations::privacy5Titel, &AppLocalizations::privacy5Body},
    {&AppLocalizations::privacy6Titel, &AppLocalizations::privacy6Body},
    {&AppLocalizations::privacy7Titel, &AppLocalizations::privacy7Body},
    {&AppLocalizations::privacy8Titel, &AppLocalizations::privacy8Body},
    {&AppLocalizations::privacy9Titel, &AppLocalizations::privacy9Body},
    {&AppLocalizations::privacy10Titel, &AppLocalizations::privacy10Body},
    {&AppLocalizations::privacy11Titel, &AppLocalizations::privacy11Body},
};

// A text of the statement; `look` is the property its style hangs on.
QLabel* textLabel(QWidget* parent, const char* objectName = "PrivacyText", const char* look = "privacyText")
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    // Set as a dynamic property so that a style sheet can select the label by it; `look` must name
    // a property the style knows.
    label->setProperty(look, true);
    label->setWordWrap(true);
    // By default a QLabel guesses whether its text is rich text; this shows characters such as "<"
    // literally.
    label->setTextFormat(Qt::PlainText);
    // Lets the reader select and copy parts of the statement.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Adds the labels in reading order and keeps pointers to those that get their text later.
// retranslate() needs all of them, so it comes last.
PrivacyScreen::PrivacyScreen(QWidget* parent)
    : Page(parent)
{
    setObjectName(QStringLiteral("PrivacyScreen"));
    auto* scroll = new ScrollColumn(QMargins(24, 20, 24, 32), 6, 900);
    QWidget* column = scroll->column();
    QVBoxLayout* layout = scroll->columnLayout();
    heading_ = textLabel(column, "PrivacyHeading", "privacyHeading");
    updated_ = textLabel(column, "PrivacyUpdated", "privacyUpdated");
    intro_ = textLabel(column);
    layout->addWidget(heading_);
    layout->addWidget(updated_);
    layout->addSpacing(12);
    layout->addWidget(intro_);
    for (const PrivacySection& section : kSections) {
        layout->addSpacing(18);
        QLabel* title = textLabel(column, "PrivacySectionTitle", "privacySectionTitle");
        sectionTitles_.push_back(title);
        layout->addWidget(title);
        if (!section.body) {
            bulletsIntro_ = textLabel(column);
            layout->addWidget(bulletsIntro_);
            layout->addSpacing(4);
            // The rows are made once, and retranslate() pairs them with the translated bullets by
            // position. A change in the number of bullets needs a change here.
            for (int b = 0; b < 5; ++b) {
                auto* row = new QHBoxLayout;
                row->setContentsMargins(8, 0, 0, 4);
                QLabel* dot = textLabel(column, "PrivacyBullet", "privacyBullet");
                dot->setText(AppLocalizations::of(this).privacyBullet());
                QLabel* text = textLabel(column);
                row->addWidget(dot, 0, Qt::AlignTop);
                // The stretch gives the text all remaining width, so wrapped lines stay clear of
                // the dot; aligning both to the top keeps the dot beside the first line.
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
    // Takes up spare height so that a short text stays at the top.
    layout->addStretch(1);
    setBody(scroll);
    retranslate();
}

void PrivacyScreen::retranslate()
{
    const auto t = AppLocalizations::of(this);
    appBar()->setTitle(t.privacyTitel());
    heading_->setText(t.privacyTitel());
    updated_->setText(t.privacyBijgewerkt());
    intro_->setText(t.privacyIntro());
    // Counts only sections with a body, so it trails the section index: section 2 (i = 1) uses
    // body 0 and section 11 (i = 10) uses body 9.
    std::size_t body = 0;
    for (std::size_t i = 0; i < std::size(kSections); ++i) {
        // The first argument is the number, "1" for i = 0, and the second the title. Passing both
        // in one arg() call replaces them in a single pass, so a percent sign in a title is not
        // taken for a placeholder.
        sectionTitles_[i]->setText(t.privacyNumberedHeading().arg(QString::number(i + 1), (t.*kSections[i].title)()));
        if (kSections[i].body)
            sectionBodies_[body++]->setText((t.*kSections[i].body)());
    }
    bulletsIntro_->setText(t.privacy1Intro());
    const QStringList bullets = t.privacy1Bullets();
    // value() returns an empty string past the end of the list, so a language with fewer bullets
    // leaves rows blank instead of reading out of range.
    for (std::size_t i = 0; i < bullets_.size(); ++i)
        bullets_[i]->setText(bullets.value(qsizetype(i)));
    bulletsEnd_->setText(t.privacy1Slot());
}

// Reads the labels, not the table, so the result includes the numbers and the language last set.
QStringList PrivacyScreen::sectionHeadings() const
{
    QStringList headings;
    for (QLabel* title : sectionTitles_)
        headings << title->text();
    return headings;
}

// Collects the labels outside the section headings, which sectionHeadings() returns. The bullet
// section comes before the other bodies, as it does on the page.
QStringList PrivacyScreen::shownTexts() const
{
    QStringList texts{heading_->text(), updated_->text(), intro_->text(), bulletsIntro_->text()};
    for (QLabel* b : bullets_)
        texts << b->text();
    texts << bulletsEnd_->text();
    for (QLabel* b : sectionBodies_)
        texts << b->text();
    return texts;
}

} // namespace dovalek
