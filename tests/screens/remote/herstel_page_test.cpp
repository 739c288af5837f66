/*
 * Tests the repair page of one defect, and the same form where the overview page shows it in a
 * panel. Before each test a shell opens on the home page and the database gets an inspection with
 * one defect. A test then prepares a repair record or lets the page make it, works the widgets as
 * a user would, and compares what they show with what the database holds. The fetch tests put a
 * fake HTTP server behind the page, so each kind of answer can be played through to the message
 * and the stored record.
 */
#include "app/screens/remote/herstel_form.h"
#include "app/screens/remote/herstel_overview_page.h"
#include "app/screens/remote/herstel_overview_panel.h"
#include "app/screens/remote/herstel_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/icons.h"
#include "app/ui/spinner.h"
#include "app/ui/theme.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/text_field.h"
#include "app/widgets/toggle_switch.h"
#include "tests/screens/remote/remote_test_support.h"

#include "tests/runner/test_main.h"
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace herstel_page_test_unit {

using namespace dovalek;
using test::FakeRepairProject;

// Drawn in Disabled mode whatever the button's state is, so a picture taken while the button is
// enabled can be compared with one taken while it is disabled. Otherwise the greying alone would
// make them differ.
QImage iconImage(const QAbstractButton* button)
{
    return button->icon().pixmap(button->iconSize(), 1.0, QIcon::Disabled).toImage();
}

class HerstelPageTest : public QObject {
    Q_OBJECT
private:
    // Lives for one test run, or one data row. Page pointers handed out by openPage() must not be
    // used after it is reset.
    std::unique_ptr<test::ShellFixture> f_;
    std::int64_t inspection_ = 0;
    std::int64_t defect_ = 0;

    // Call it after preparing a record: opening the page makes one when the defect has none.
    HerstelPage* openPage() { return f_->open(new HerstelPage(defect_, inspection_, QStringLiteral("Meterkast"))); }
    // Reads the database anew on each call, so it shows what was written and not what the page
    // still holds. value() throws when the defect has no record yet.
    Herstel stored() { return DatabaseService::instance().getHerstel(defect_).value(); }
    // Takes the page off the stack and lets the shell settle before the caller reads the database.
    // Don't touch the page's pointer afterwards.
    void leave()
    {
        f_->nav()->pop();
        test::settle(*f_);
    }

private Q_SLOTS:
    // The home page goes in first, so that leave() has a page to return to.
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        f_->open(new HomePage);
        inspection_ = DatabaseService::instance().createInspection();
        defect_ = test::addDefect(inspection_, QStringLiteral("Meterkast"));
    }
    // Destroys the old shell before the next init() runs. Assigning alone would build the new one
    // while the old one still existed.
    void cleanup() { f_.reset(); }

    void theFetchButtonNeedsAToken_data()
    {
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("label");
        QTest::newRow("no record yet") << false << QString() << QStringLiteral("Genereer eerst een PDF met QR-code");
        QTest::newRow("record without token")
            << true << QString() << QStringLiteral("Genereer eerst een PDF met QR-code");
        QTest::newRow("token issued") << true << QStringLiteral("tok-1") << QStringLiteral("Ophalen");
    }

    void theFetchButtonNeedsAToken()
    {
        QFETCH(bool, hasRecord);
        QFETCH(QString, token);
        QFETCH(QString, label);
        // An empty token column stands for no token at all, so nullopt is stored and not an empty
        // string. Without a record nothing is added, and the page has to make it.
        if (hasRecord)
            test::addHerstel(defect_, false, token.isEmpty() ? std::nullopt : std::optional(token));
        HerstelPage* page = openPage();
        QCOMPARE(page->fetchButton()->text(), label);
        QCOMPARE(page->fetchButton()->isEnabled(), !token.isEmpty());
        // Opening made the missing record, and only one.
        QCOMPARE(DatabaseService::instance().getHerstelForInspection(inspection_).size(), std::size_t(1));
        QVERIFY(!stored().isHersteld);
    }

    // The switch's title says the state in its colour, with its icon before
    // it: on the repair page and in the overview's panel alike, after a load
    // and after a click.
    void theSwitchTitleShowsTheState_data()
    {
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("repaired");
        QTest::addColumn<bool>("click");
        QTest::newRow("page, not repaired") << false << false << false;
        QTest::newRow("page, repaired") << false << true << false;
        QTest::newRow("page, switched on") << false << false << true;
        QTest::newRow("panel, not repaired") << true << false << false;
        QTest::newRow("panel, switched off") << true << true << true;
    }
    void theSwitchTitleShowsTheState()
    {
        QFETCH(bool, panel);
        QFETCH(bool, repaired);
        QFETCH(bool, click);
        test::addHerstel(defect_, repaired, std::nullopt);
        HerstelForm* form = nullptr;
        if (panel) {
            auto* page = new HerstelOverviewPage(inspection_);
            // The spy has to exist before the page opens, or a load that ends during open() would
            // go unseen.
            QSignalSpy loaded(page, &HerstelOverviewPage::panelLoaded);
            f_->open(page);
            QVERIFY(page->panel());
            // Looks first for a signal that has already come, since wait() would sit out its ten
            // seconds for a second one.
            QVERIFY(!loaded.isEmpty() || loaded.wait(10000));
            form = page->panel()->form();
        } else {
            form = openPage()->form();
        }
        QTRY_VERIFY(form->hasRecord());
        ToggleSwitch* toggle = form->repairedSwitch();
        if (click)
            toggle->click();
        // A click flips the stored state: "switched on" gives false != true, so on; "switched off"
        // gives true != true, so off.
        const bool on = repaired != click;
        QCOMPARE(toggle->isChecked(), on);
        QCOMPARE(toggle->text(), on ? QStringLiteral("Gebrek hersteld") : QStringLiteral("Nog niet hersteld"));
        const QColor colour = on ? Theme::colors().success : Theme::colors().warningStrong;

        // The text, right of the track, in the state's colour and no other.
        const QImage image = toggle->grab().toImage();
        int inColour = 0;
        // Counts dark, nearly grey pixels, which is how text left in a neutral colour would show
        // up.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            // Starts at 50 to keep the track out of the count, as its own colour could pass for
            // text.
            for (int x = 50; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The three channel differences are added up, which leaves room for soft glyph
                // edges: 10 + 10 + 9 = 29 still counts, 10 + 10 + 10 does not.
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                        + std::abs(c.blue() - colour.blue())
                    < 30)
                    ++inColour;
                else if (c.hsvSaturation() < 40 && qGray(c.rgb()) < 120)
                    ++dark;
            }
        }
        QVERIFY2(inColour > 20, qPrintable(QString::number(inColour)));
        QCOMPARE(dark, 0);
        // Found by object name, so renaming the label in the form breaks this test.
        auto* icon = form->findChild<QLabel*>(QStringLiteral("HerstelStatusIcon"));
        QVERIFY(icon);
        const QImage expected = Icons::icon(on ? IconKind::Check : IconKind::Pending, colour).pixmap(24, 24).toImage();
        QCOMPARE(icon->pixmap().toImage(), expected);
    }

    void fetchTakesTheSubmission_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("photos");
        QTest::addColumn<bool>("settingsThrow");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("toelichting");
        QTest::addColumn<bool>("newPhoto");
        // Shared by the rows whose server answer is good. The failing rows expect the local name
        // and remark to stay as they were.
        const QByteArray doc = FakeRepairProject::document(true, QStringLiteral("Piet"), QStringLiteral("03-04-2026"),
                                                           QStringLiteral("Groep vervangen"));
        QTest::newRow("with photos") << 200 << doc << true << false << "Herstelmelding opgehaald"
                                     << "Piet"
                                     << "Groep vervangen" << true;
        // A missing photo doesn't fail the fetch: the text is taken over and the local photo path
        // stays.
        QTest::newRow("without photos") << 200 << doc << false << false << "Herstelmelding opgehaald"
                                        << "Piet"
                                        << "Groep vervangen" << false;
        // An empty remark in the submission replaces "Lokale tekst"; it doesn't count as nothing
        // sent.
        QTest::newRow("empty remark") << 200
                                      << FakeRepairProject::document(true, QStringLiteral("Piet"),
                                                                     QStringLiteral("03-04-2026"), QString())
                                      << false << false << "Herstelmelding opgehaald"
                                      << "Piet"
                                      << "" << false;
        QTest::newRow("not found") << 404 << QByteArray("{}") << false << false
                                   << "Nog geen inzending gevonden voor dit gebrek."
                                   << "Lokaal"
                                   << "Lokale tekst" << false;
        QTest::newRow("service failure") << 500 << QByteArray("{}") << false << false
                                         << "De herstel-service gaf een onverwachte fout (500)."
                                         << "Lokaal"
                                         << "Lokale tekst" << false;
        // The server would answer 200 here; the failure comes from reading the company details,
        // and its text ends up in the message.
        QTest::newRow("other failure") << 200 << doc << false << true << "Ophalen is niet gelukt: kapot"
                                       << "Lokaal"
                                       << "Lokale tekst" << false;
    }

    void fetchTakesTheSubmission()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, document);
        QFETCH(bool, photos);
        QFETCH(bool, settingsThrow);
        QFETCH(QString, snack);
        QFETCH(QString, naam);
        QFETCH(QString, toelichting);
        QFETCH(bool, newPhoto);
        FakeRepairProject project;
        // Captures the row's values by reference, so they must outlive the requests. Paths ending
        // in .jpg get the photo answer, and any other path gets the row's status and document.
        project.server.setHandler([&](const test::FakeHttpServer::Request& r) {
            if (r.path.endsWith(".jpg"))
                return photos ? FakeRepairProject::answer(200, "\xFF\xD8\xFFphoto", "image/jpeg")
                              : FakeRepairProject::answer(404);
            return FakeRepairProject::answer(status, document);
        });
        // Replaced before the page opens, so that the fetch started below runs with the throwing
        // settings.
        if (settingsThrow) {
            RemoteClients::setHerstelSyncFactory([] {
                return std::make_unique<HerstelSyncService>(
                    []() -> std::optional<CompanyDetails> { throw AppException(QStringLiteral("kapot")); });
            });
        }
        Herstel own = test::addHerstel(defect_, false, QStringLiteral("tok-1"));
        // Copied before the edits, because saveChanges takes the record as it was and as it should
        // become.
        const Herstel ownBefore = own;
        own.toelichting = QStringLiteral("Lokale tekst");
        own.photo1Path = QStringLiteral("/eigen/foto1.jpg");
        DatabaseService::instance().saveChanges(ownBefore, own);

        HerstelPage* page = openPage();
        const QImage cloud = iconImage(page->fetchButton());
        const QSize buttonSize = page->fetchButton()->size();
        // Set up before the click, so that even a fetch that ends at once is counted.
        QSignalSpy ended(page, &HerstelPage::fetchEnded);
        QTest::mouseClick(page->fetchButton(), Qt::LeftButton);
        // Checked straight after the click, with no event loop run in between, so the fetch can't
        // have ended and enabled the button again.
        QVERIFY(!page->fetchButton()->isEnabled());
        // While it runs the ring stands in the icon's place, nothing beside it.
        QVERIFY(iconImage(page->fetchButton()) != cloud);
        QCOMPARE(page->fetchButton()->size(), buttonSize);
        for (const Spinner* spinner : page->findChildren<Spinner*>())
            QVERIFY(!spinner->isVisible());
        QVERIFY(ended.wait(10000));
        // One click must report its end once, on failure as well as on success.
        QCOMPARE(ended.count(), 1);
        test::settle(*f_);
        QCOMPARE(f_->messenger()->currentText(), snack);
        QCOMPARE(stored().naam, naam);
        QCOMPARE(stored().toelichting, toelichting);
        QCOMPARE(page->form()->nameField()->text(), naam);
        // True when the stored path is no longer the local one. The rows without a new photo
        // thereby prove that a fetch leaves the user's own photo alone.
        QCOMPARE(stored().photo1Path != std::optional<QString>(QStringLiteral("/eigen/foto1.jpg")), newPhoto);
        // The token has to survive the fetch, since the button needs it for the next one.
        QCOMPARE(stored().herstelToken, std::optional<QString>(QStringLiteral("tok-1")));
        QVERIFY(page->fetchButton()->isEnabled());
        QCOMPARE(iconImage(page->fetchButton()), cloud);
    }

    // No record is prepared, so this also covers storing into the one that the page made itself.
    void typingPickingAndLeavingStoreTheRecord()
    {
        HerstelPage* page = openPage();
        QTest::keyClicks(page->form()->nameField()->lineEdit(), QStringLiteral("Jansen"));
        QTest::keyClicks(page->form()->remarkField()->textEdit(), QStringLiteral("Kabel vervangen"));
        // The answer must be waiting before pickDate() asks for it. A leap day shows that the date
        // goes through day-month-year text unharmed, on screen and in the database.
        DatePickerDialog::setNextAnswer(QDate(2024, 2, 29));
        page->form()->pickDate();
        QCOMPARE(page->form()->dateField()->text(), QStringLiteral("29-02-2024"));
        leave();
        QCOMPARE(stored().naam, QStringLiteral("Jansen"));
        QCOMPARE(stored().toelichting, QStringLiteral("Kabel vervangen"));
        QCOMPARE(stored().datum, QStringLiteral("29-02-2024"));
    }
};

DOVALEK_TEST_MAIN(HerstelPageTest)

} // namespace herstel_page_test_unit
#include "herstel_page_test.moc"
