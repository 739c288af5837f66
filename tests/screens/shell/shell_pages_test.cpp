/*
 * Checks the pages a user reaches from the home page's buttons, namely settings, privacy policy
 * and guide, and the placeholder for areas without a page. Each test row starts from a new fixture
 * with an opened home page, clicks a button found by its object name or pushes a page itself, and
 * reads the top of the navigator. The language is switched on the window while a page is already
 * open, so the texts must change in place and not only when a page is built.
 */
#include "app/screens/shell/handleiding_page.h"
#include "app/screens/shell/home_page.h"
#include "app/screens/shell/privacy_screen.h"
#include "app/screens/shell/settings_page.h"
#include "app/screens/unavailable_page.h"
#include "app/ui/app_bar.h"
#include "tests/screens/shell_test_support.h"

#include "tests/runner/test_main.h"
#include <QLabel>
#include <QToolButton>

namespace shell_pages_test_unit {

using namespace dovalek;

class ShellPagesTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::ShellFixture> f_;
    // Belongs to the window inside f_, so it may be used only between init and cleanup.
    HomePage* home_ = nullptr;

private Q_SLOTS:
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        // The stack is still empty here, so open makes this page the root of the stack, at depth
        // 1.
        home_ = f_->open(new HomePage);
    }
    void cleanup() { f_.reset(); }

    void settingsEntriesOpenTheirPagesAndComeBack_data()
    {
        // An index into SettingsPage::entries(), so the rows must follow the order of the entries
        // on the page, which settingsTextsInBothLanguages pins down: 0 is "Bedrijfsgegevens" and 4
        // is "Privacybeleid".
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("page");
        QTest::newRow("company") << 0 << "CompanyDetailsPage";
        QTest::newRow("standards") << 1 << "StandardsPage";
        QTest::newRow("report texts") << 2 << "ReportTemplatesPage";
        QTest::newRow("findings library") << 3 << "RapportConstateringenPage";
        QTest::newRow("privacy") << 4 << "PrivacyScreen";
    }
    void settingsEntriesOpenTheirPagesAndComeBack()
    {
        QFETCH(int, entry);
        QFETCH(QString, page);
        home_->findChild<QToolButton*>(QStringLiteral("SettingsButton"))->click();
        auto* settings = qobject_cast<SettingsPage*>(f_->nav()->top());
        QVERIFY(settings);
        settings->entries()[std::size_t(entry)]->click();
        // Home page 1, settings 2, opened page 3.
        QCOMPARE(f_->nav()->depth(), 3);
        Page* opened = f_->nav()->top();
        // A placeholder carries the name of the page it stands for. A real page is known by its
        // class name including the namespace, for example "dovalek::PrivacyScreen" in the last
        // row.
        if (auto* placeholder = qobject_cast<UnavailablePage*>(opened))
            QCOMPARE(placeholder->pageName(), page);
        else
            QCOMPARE(QString::fromLatin1(opened->metaObject()->className()), QStringLiteral("dovalek::") + page);
        f_->nav()->back();
        // Going back must show the same settings page again, not a new one.
        QCOMPARE(f_->nav()->top(), settings);
    }

    void settingsTextsInBothLanguages()
    {
        auto* settings = new SettingsPage;
        f_->nav()->push(settings);
        QStringList dutch;
        // No language has been set yet, so this also fixes Dutch as the language of a window
        // without a stored choice.
        for (auto* e : settings->entries())
            dutch << e->text();
        QCOMPARE(dutch, (QStringList{"Bedrijfsgegevens", "Standaarden", "Rapport teksten", "Rapport constateringen",
                                     "Privacybeleid"}));
        f_->root->setLocale(QStringLiteral("en"));
        QStringList english;
        for (auto* e : settings->entries())
            english << e->text();
        // "Rapport constateringen" reads the same in both languages; the other four entries
        // change.
        QCOMPARE(english, (QStringList{"Company Details", "Standards", "Report texts", "Rapport constateringen",
                                       "Privacy Policy"}));
        QCOMPARE(settings->appBar()->title(), QStringLiteral("Settings"));
    }

    void privacyShowsElevenSectionsWithoutInventedContacts()
    {
        home_->findChild<QToolButton*>(QStringLiteral("PrivacyButton"))->click();
        auto* privacy = qobject_cast<PrivacyScreen*>(f_->nav()->top());
        QVERIFY(privacy);
        QStringList headings = privacy->sectionHeadings();
        QCOMPARE(headings.size(), 11);
        QCOMPARE(headings.first(), QStringLiteral("1. Gegevens die u zelf invoert"));
        QCOMPARE(headings.last(), QStringLiteral("11. Licentie"));
        f_->root->setLocale(QStringLiteral("en"));
        // The list is a copy of the texts at the time of the call, so it has to be fetched again
        // after the switch.
        headings = privacy->sectionHeadings();
        // Indexes start at 0 and the headings at 1, so index 9 holds heading 10.
        QCOMPARE(headings[9], QStringLiteral("10. Contact"));
        QCOMPARE(headings[7], QStringLiteral("8. Children's privacy"));
        QCOMPARE(privacy->appBar()->title(), QStringLiteral("Privacy Policy"));
        // An at sign or "http" would betray a mail address or a link. The window is in English by
        // now, so it is the English texts that are searched, and a failure prints the text
        // concerned.
        for (const QString& text : privacy->shownTexts()) {
            QVERIFY2(!text.contains(QLatin1Char('@')), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("http")), qPrintable(text));
        }
    }

    void guideFollowsTheLanguage()
    {
        home_->findChild<QToolButton*>(QStringLiteral("GuideButton"))->click();
        auto* guide = qobject_cast<HandleidingPage*>(f_->nav()->top());
        QVERIFY(guide);
        QCOMPARE(guide->appBar()->title(), QStringLiteral("Handleiding — Quickstart"));
        QCOMPARE(guide->cardTitles().size(), 10);
        QCOMPARE(guide->cardTitles().first(), QStringLiteral("Welkom bij Dovalek"));
        f_->root->setLocale(QStringLiteral("en"));
        QCOMPARE(guide->appBar()->title(), QStringLiteral("User Guide — Quick Start"));
        // The welcome card takes index 0, so step 6 stands at index 6, and the tips close the list
        // at index 9.
        QCOMPARE(guide->cardTitles()[6], QStringLiteral("Step 6 — Generating the Report"));
        QCOMPARE(guide->cardTitles().last(), QStringLiteral("Useful Tips"));
    }

    void placeholderSaysSoInBothLanguages()
    {
        // This page is never put into the window, yet its label must follow the language set
        // there.
        UnavailablePage page(QStringLiteral("DownloadPage"));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("UnavailableText"))->text(),
                 QStringLiteral("Dit onderdeel van het programma is nog niet beschikbaar."));
        f_->root->setLocale(QStringLiteral("en"));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("UnavailableText"))->text(),
                 QStringLiteral("This part of the program is not available yet."));
    }
};

DOVALEK_TEST_MAIN(ShellPagesTest)

} // namespace shell_pages_test_unit
#include "shell_pages_test.moc"
