/*
 * Takes pictures of the repair and download pages and their dialogs, once for each language and
 * width in the data rows. One shell and one filled inspection are made up front and shared by all
 * rows. Each row sets the language and size, puts a new home page at the root, then pushes one
 * page at a time, waits for its data, saves the window and returns to the root. The dialogs are
 * shown over the window without the navigator and saved on their own.
 */
#include "app/platform/app_paths.h"
#include "app/remote/filemaker_service.h"
#include "app/screens/remote/download_page.h"
#include "app/screens/remote/herstel_overview_page.h"
#include "app/screens/remote/herstel_page.h"
#include "app/screens/remote/herstelverklaring_page.h"
#include "app/screens/remote/remote_message_dialog.h"
#include "app/screens/remote/report_picker_dialog.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/db_queue.h"
#include "app/widgets/credentials_dialog.h"
#include "tests/screens/gallery_support.h"
#include "tests/screens/remote/remote_test_support.h"

#include "tests/runner/test_main.h"
#include <QFile>

namespace remote_gallery_test_unit {

using namespace dovalek;

namespace {

// Fills one inspection and returns its id. pages() relies on the order of the defects: the first
// has a finished repair, the second a repair record that is still open, and the last two have no
// record.
std::int64_t fixture()
{
    DatabaseService& db = DatabaseService::instance();
    const std::int64_t id = db.createInspection();
    const char* places[] = {"Meterkast begane grond",
                            "Technische ruimte kelder achter de liftschacht, naast de noodtrap", "Keuken",
                            "Verdeler V2 zolder"};
    const char* classes[] = {"Rd", "Or", "Ge", "Bl"};
    for (int i = 0; i < 4; ++i) {
        Defect d;
        d.inspectionId = id;
        d.location = QString::fromUtf8(places[i]);
        d.classification = QString::fromLatin1(classes[i]);
        d.installationComponent = QStringLiteral("Eindgroep");
        d.description = QStringLiteral("Aardlekschakelaar schakelt niet af binnen de gestelde tijd.");
        const std::int64_t defectId = db.insertDefect(d);
        // Gives defect 0 a record with isHersteld true and token tok-0, and defect 1 one with
        // false and tok-1. Both carry the same name, date and explanation, so the two pictures
        // differ by state and not by missing text.
        if (i < 2) {
            Herstel h;
            h.defectId = defectId;
            h.isHersteld = i == 0;
            h.naam = QStringLiteral("Installatiebedrijf De Vonk");
            h.datum = QStringLiteral("12-11-2026");
            h.toelichting = QStringLiteral("Aardlekschakelaar vervangen en getest.");
            h.herstelToken = QStringLiteral("tok-%1").arg(i);
            db.insertHerstel(h);
        }
    }
    InspectionDetail detail;
    detail.inspectionId = id;
    detail.herstelVerklaring = QStringLiteral("Alle gebreken van klasse Rd zijn op 12 november 2026 hersteld door "
                                              "Installatiebedrijf De Vonk; de aardlekschakelaars zijn vervangen.");
    db.insertInspectionDetail(detail);
    // Named after the inspection's id, so it can be written only once that id is known. The QFile
    // closes as the function returns, which puts the text on disk before any page is opened.
    QFile record(AppPaths::documentsDir() + QStringLiteral("/download_%1.json").arg(id));
    record.open(QIODevice::WriteOnly);
    record.write(R"({
  "rapport": {"ID_rapport": "R-2026-118", "Datum": "14-11-2026", "Gemaakt door_Naam": "J. de Vries"},
  "constateringen": 4,
  "svi": 2
})");
    return id;
}

// Uses the same field names as the "rapport" object in the download record above. An empty string
// leaves the field present but blank.
FileMakerRecord report(const char* datum, const char* id, const char* maker)
{
    FileMakerRecord r;
    r.fieldData = {{"Datum", datum}, {"ID_rapport", id}, {"Gemaakt door_Naam", maker}};
    return r;
}

} // namespace

class RemoteGalleryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ShellFixture> shell_;
    std::int64_t inspection_ = 0;

    // QVERIFY returns from this helper only: a picture that can't be saved fails the row, but
    // pages() carries on with the next one.
    void save(QWidget* widget, const QString& name) { QVERIFY(test::saveShot(widget, name)); }
    template <typename P>
    void shoot(P* page, const QString& name)
    {
        // Saves the whole window, not just the page, so the shell around it is in the picture. The
        // page stays on the navigator afterwards; the caller pops it.
        Veltrano* root = shell_->root.get();
        root->navigator()->push(page);
        QVERIFY(test::waitUntilLoaded(page));
        test::settle();
        save(root, name);
    }

private Q_SLOTS:
    // Runs once, before the first row. The rows only show this inspection, so it is not filled
    // again for each language or width.
    void initTestCase()
    {
        test::applyProgramLook();
        shell_ = std::make_unique<test::ShellFixture>();
        inspection_ = fixture();
    }
    void cleanupTestCase() { shell_.reset(); }

    void pages_data() { test::addShotRows(); }
    void pages()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        Veltrano* root = shell_->root.get();
        // Language and size come before any page is made, so that the pages are built in the row's
        // language and laid out at its width.
        root->setLocale(language);
        root->resize(width, test::shotHeight(width));
        root->setHomePage(new HomePage);
        const QString suffix = test::shotSuffix(language, width);
        // The fixture's first defect, the repaired one. Both at() and value() throw if it is
        // missing, instead of handing the page a wrong id.
        const std::int64_t firstDefect = DatabaseService::instance().getDefects(inspection_).at(0).id.value();

        auto* overview = new HerstelOverviewPage(inspection_);
        // Has to listen before the page is pushed: the panel may finish while waitUntilLoaded() is
        // still running, and a spy made later would miss that signal.
        QSignalSpy panel(overview, &HerstelOverviewPage::panelLoaded);
        root->navigator()->push(overview);
        QVERIFY(test::waitUntilLoaded(overview));
        // wait() looks for a new signal, not one already caught. Without this test, a panel that
        // loaded early would cost the full 10 seconds and then fail.
        if (panel.isEmpty())
            QVERIFY(panel.wait(10000));
        save(root, QStringLiteral("HerstelOverviewPage_panel") + suffix);
        QVERIFY(test::popToRoot(root->navigator()));

        shoot(new HerstelPage(firstDefect, inspection_, QStringLiteral("Meterkast begane grond")),
              QStringLiteral("HerstelPage_filled") + suffix);
        QVERIFY(test::popToRoot(root->navigator()));
        // The second defect, whose record has isHersteld false, so the same page is shown in its
        // waiting state.
        const std::int64_t pendingDefect = DatabaseService::instance().getDefects(inspection_).at(1).id.value();
        shoot(new HerstelPage(pendingDefect, inspection_, QStringLiteral("Technische ruimte kelder")),
              QStringLiteral("HerstelPage_pending") + suffix);
        QVERIFY(test::popToRoot(root->navigator()));
        shoot(new HerstelverklaringPage(inspection_), QStringLiteral("HerstelverklaringPage_filled") + suffix);
        QVERIFY(test::popToRoot(root->navigator()));

        auto* download = new DownloadPage(inspection_);
        // Given before the page is pushed, so the log lines are in place by the time the picture
        // is taken: one photo received and two empty fields.
        download->showLog({QStringLiteral("OK   rec=c1  \"foto_base64\"  48211 bytes"),
                           QStringLiteral("NIL  moduleSVI rec=s1  \"foto_base64\"  (leeg veld)"),
                           QStringLiteral("NIL  moduleSVI rec=s1  \"foto detail_base64\"  (leeg veld)")});
        shoot(download, QStringLiteral("DownloadPage_record") + suffix);

        // show() returns at once, where exec() would wait for a user. Each dialog lives on the
        // stack and is gone at the end of its round, before the window that is its parent.
        for (auto form : {CredentialsDialog::Form::Download, CredentialsDialog::Form::Noodverlichting}) {
            CredentialsDialog dialog(root, form);
            dialog.show();
            save(&dialog, (form == CredentialsDialog::Form::Download ? QStringLiteral("CredentialsDialog_download")
                                                                     : QStringLiteral("CredentialsDialog_lighting"))
                              + suffix);
        }
        {
            // Three kinds of row: a complete report, one with only its number, and one with a date
            // and a maker but no number.
            ReportPickerDialog dialog(
                root, ReportPickerDialog::items({report("14-11-2026", "R-2026-118", "J. de Vries"),
                                                 report("", "R-2025-077", ""), report("03-02-2024", "", "P. Jansen")}));
            dialog.show();
            save(&dialog, QStringLiteral("ReportPickerDialog") + suffix);
        }
        {
            RemoteMessageDialog dialog(root, {QStringLiteral("Importfout"),
                                              QStringLiteral("Verbindingsfout: Kon geen verbinding maken met "
                                                             "fm.voorbeeld.nl (verbinding geweigerd)"),
                                              true});
            dialog.show();
            save(&dialog, QStringLiteral("RemoteMessageDialog_error") + suffix);
        }
        // The download page stayed open beneath the dialogs and is popped here. Waiting for the
        // queue keeps this row's database work from running on into the next row, which changes
        // the language and replaces the home page.
        QVERIFY(test::popToRoot(root->navigator()));
        DbQueue::of(root).waitForIdle();
    }
};

DOVALEK_TEST_MAIN(RemoteGalleryTest)

} // namespace remote_gallery_test_unit
#include "remote_gallery_test.moc"
