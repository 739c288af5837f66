// Screenshots of the emergency-lighting pages in the states the main gallery
// does not reach: a filled register with a fitting open (beside the list at
// 1280, as its own page at 600), the editor scrolled to its photos, and a
// finished remote import's log. Written to $DOVALEK_SCREENSHOTS as
// lighting_<state>_<language>_<width>.png.
#include "app/db/database_service.h"
#include "app/forms/record_page.h"
#include "app/remote/filemaker_service.h"
#include "app/screens/entry_points.h"
#include "app/screens/lighting/noodverlichting_detail_view.h"
#include "app/screens/lighting/noodverlichting_import_log_page.h"
#include "app/screens/lighting/noodverlichting_list_page.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/navigator.h"
#include "app/widgets/credentials_dialog.h"
#include "tests/screens/gallery_support.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/temp_app_dirs.h"

#include "tests/runner/test_main.h"
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>

namespace lighting_gallery_test_unit {

using namespace dovalek;

// Takes the shots once per language and width row. The directories, the database and the filled
// inspection are made once and shared by the rows, so a row must leave that inspection as it found
// it or later shots will differ.
class LightingGalleryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempAppDirs> dirs_;
    // The filled inspection and the id of its first fitting, both set by fill() and read by
    // shots().
    std::int64_t insp_ = 0;
    std::int64_t first_ = 0;

    // Writes a real, decodable PNG of one flat colour under the temporary documents directory and
    // returns its path, creating the directory first because QImage::save does not.
    QString photo(const QString& name, QSize size)
    {
        const QString path = dirs_->documents() + QStringLiteral("/photos/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(90, 120, 150));
        image.save(path, "PNG");
        return path;
    }

    // Varies six fittings by index so the list shows its different cases: i = 3 has no name, odd
    // indexes have a second location line, and i % 3 spreads them over floors 0, 1 and 2.
    void fill()
    {
        DatabaseService& db = DatabaseService::instance();
        insp_ = db.createInspection();
        const char* statuses[] = {"R", "G", "O", "G", "G", "R"};
        for (int i = 0; i < 6; ++i) {
            NoodverlichtingInstallation f;
            f.inspectionId = insp_;
            f.componentNr = 100 + i;
            f.name = i == 3 ? QString() : QStringLiteral("NV-%1 vluchtwegaanduiding").arg(i + 1);
            f.location = QStringLiteral("Hoofdgebouw");
            f.locationA = QStringLiteral("Verdieping %1").arg(i % 3);
            f.locationB = i % 2 ? QStringLiteral("Trappenhuis oost") : QString();
            f.merk = QStringLiteral("Lumeno");
            f.lichtbron = QStringLiteral("LED");
            f.accuType = QStringLiteral("NiMH 3,6 V");
            f.jaarVanAanleg = QStringLiteral("2019");
            f.inspectieDatum = QStringLiteral("05-03-2024");
            f.inspectieInterval = QStringLiteral("1");
            f.status = QString::fromLatin1(statuses[i]);
            f.opmerking = QStringLiteral("Accu houdt de verlichting geen 60 minuten vol.");
            // Just the first fitting gets photos, one landscape and one portrait. Its id is kept
            // below, since that is the record shots() opens.
            if (i == 0) {
                f.photoAccuPath = photo(QStringLiteral("accu.png"), QSize(1600, 1200));
                f.photoTypePlaatjePath = photo(QStringLiteral("plaatje.png"), QSize(900, 1200));
            }
            const std::int64_t id = db.insertNoodverlichtingInstallation(f);
            if (i == 0)
                first_ = id;
        }
        for (const char* category : {"location", "noodverlichting_merk"}) {
            Standard s;
            s.category = QString::fromLatin1(category);
            s.value = QStringLiteral("Hoofdgebouw");
            db.insertStandard(s);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The temporary directories must exist before the database singleton is reset and fill()
        // asks for it again, so that the gallery's rows land there.
        test::applyProgramLook();
        dirs_ = std::make_unique<test::TempAppDirs>();
        DatabaseService::resetInstance();
        EntryPoints::instance().reset();
        fill();
    }
    void cleanupTestCase()
    {
        // The reverse of the setup: the database is let go before the directories it was used with
        // are removed.
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void shots_data() { test::addShotRows(); }
    void shots()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        test::ShotWindow window(language, width);
        Veltrano& root = window.root;
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const QString& suffix = window.suffix;
        auto* page = new NoodverlichtingListPage(insp_);
        root.navigator()->push(page);
        QVERIFY(test::waitUntilLoaded(page));
        QVERIFY(test::saveShot(&root, QStringLiteral("lighting_register") + suffix));
        page->openRecord(first_);
        NoodverlichtingDetailView* view = nullptr;
        // From 800 up the editor sits inside the list page, so it is found as a child. Below that,
        // opening a record pushes a page of its own, and the view is taken from the top of the
        // navigator.
        if (width >= 800) {
            view = page->findChild<NoodverlichtingDetailView*>();
        } else {
            auto* editor = qobject_cast<RecordPage*>(root.navigator()->top());
            QVERIFY(editor);
            view = editor->editorAs<NoodverlichtingDetailView>();
        }
        QVERIFY(view);
        QTRY_VERIFY(view->isLoaded());
        QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("lighting_editor") + suffix));
        // Multiplying before dividing keeps the integer arithmetic exact enough: a maximum of 900
        // scrolls to 600, whereas 2 / 3 on its own would be 0.
        if (auto* scroll = view->findChild<QScrollArea*>()) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() * 2 / 3);
        }
        QVERIFY(test::saveShotWithPhotos(&root, QStringLiteral("lighting_editor_photos") + suffix));
        // A narrow window has two pages to leave, the editor and then the list. Waiting for the
        // queue afterwards keeps their remaining work out of the import below.
        if (width < 800)
            root.navigator()->pop();
        root.navigator()->pop();
        root.queue()->waitForIdle();
        test::settle();

        // A finished remote import of two components, one without photos.
        test::FakeHttpServer server(test::FakeHttpServer::Mode::Tls);
        // Answers by path, first match wins. The find reply holds two components, and the first
        // one's image path leads back to the /f/ branch of this same server. Other requests get a
        // bare code 0 reply.
        server.setHandler([](const test::FakeHttpServer::Request& r) {
            test::FakeHttpServer::Response answer;
            answer.contentType = "application/json";
            if (r.path.endsWith("/sessions"))
                answer.body = R"({"response":{"token":"t"},"messages":[{"code":"0"}]})";
            else if (r.path.endsWith("/_find"))
                answer.body = R"({"response":{"data":[)"
                              R"({"fieldData":{"Component_Naam":"NV-1 vluchtweg","Afbeelding 1":"/f/1.jpg"}},)"
                              R"({"fieldData":{"Component_Naam":"NV-2 trappenhuis"}}]}})";
            else if (r.path.startsWith("/f/")) {
                // The length is given explicitly: four escaped bytes plus the eight letters of
                // "jpegdata" make 12. The last escape ends at the j, which is not a hex digit.
                answer.body = QByteArray("\xFF\xD8\xFF\xE0jpegdata", 12);
                answer.contentType = "image/jpeg";
            } else
                answer.body = R"({"messages":[{"code":"0"}]})";
            return answer;
        });
        // Copied into the factory by value, because the factory is stored and called later. The
        // client needs this CA file to accept the fake server's TLS certificate.
        const QString ca = server.caFile();
        NoodverlichtingImportLogPage::setClientFactory([ca](const QString& host, const QString& database) {
            return std::make_unique<FileMakerService>(host, database, HttpClient({ca}));
        });
        // The port is filled in at run time from the server just started.
        NoodverlichtingFmCredentials login;
        login.server = QStringLiteral("127.0.0.1:%1").arg(server.port());
        login.database = QStringLiteral("Quarvelo-ZOK");
        login.idEigenaar = QStringLiteral("EIG-1");
        login.uuidObject = QStringLiteral("OBJ-1");
        login.userName = QStringLiteral("inspecteur");
        login.password = QStringLiteral("geheim");
        // Both answers are set before the page is pushed, so the import can pass its dialogs
        // without a user.
        CredentialsDialog::setNextNoodverlichtingAnswer(login);
        ConfirmDialog::setNextAnswer(true);
        // The import goes into an inspection of its own. Importing into the filled one would add
        // components to the register shot of the following rows.
        const std::int64_t scratch = DatabaseService::instance().createInspection();
        auto* log = new NoodverlichtingImportLogPage(scratch);
        root.navigator()->push(log);
        // The log is complete only when the import has stopped, which may take up to 20 seconds
        // here. Pool work is then drained and the window settled before the shot.
        QTRY_VERIFY_WITH_TIMEOUT(!log->isRunning(), 20000);
        QThreadPool::globalInstance()->waitForDone();
        test::settle();
        QVERIFY(test::saveShot(&root, QStringLiteral("lighting_import_log") + suffix));
        root.navigator()->pop();
        // The factory is static and holds this row's CA file, while the server ends with this
        // function, so it is cleared for the next row.
        NoodverlichtingImportLogPage::setClientFactory({});
    }
};

DOVALEK_TEST_MAIN(LightingGalleryTest)

} // namespace lighting_gallery_test_unit
#include "lighting_gallery_test.moc"
