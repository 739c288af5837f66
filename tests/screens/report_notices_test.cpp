/*
 * Checks that a report names a photo it could not read in the language that was set when the
 * report was asked for. Each row fills an inspection with one defect, damages that defect's second
 * photo, fetches a document builder under one language and runs it under the other. The notice
 * must then still be in the first language. Database and folders are new for every row; the
 * language is shared by the process and is put back afterwards.
 */
#include "app/db/database_service.h"
#include "app/l10n/app_language.h"
#include "app/platform/pdf_renderer.h"
#include "app/screens/entry_points.h"
#include "tests/support/report_fixture.h"
#include "tests/support/temp_app_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "tests/runner/test_main.h"

namespace report_notices_test_unit {

using namespace dovalek;

// What a report had to leave out is named in the language of the window
// that asked for it, whatever the program speaks by the time it is written.
class ReportNoticesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { PdfRenderer::install(std::make_unique<QtPdfRenderer>()); }
    void init()
    {
        dirs_ = std::make_unique<test::TempAppDirs>();
        // The database file lies inside the temporary folders, so these have to exist first.
        // cleanup() goes the other way: it lets go of the database before the folders are removed.
        DatabaseService::resetInstance(QDir(dirs_->appData()).filePath(QStringLiteral("inspections.db")));
        files_ = dirs_->documents() + QStringLiteral("/fixture");
        QVERIFY(QDir().mkpath(files_));
    }
    void cleanup()
    {
        // Each row ends with the language switched, so it is set back here for whatever runs next.
        AppLanguage::instance().setCode(QStringLiteral("nl"));
        DatabaseService::resetInstance();
        dirs_.reset();
    }

    void aRefusedPhotoIsNamedInTheAskingWindowsLanguage_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notice"); // after the file's name
        const QString nl = QStringLiteral(" kan niet worden gelezen: het bestand houdt op voordat de afbeelding af is");
        const QString en = QStringLiteral(" cannot be read: the file ends before the image does");
        QTest::newRow("findings report, Dutch") << int(DocumentEntry::ConstateringPdf) << "nl" << nl;
        QTest::newRow("findings report, English") << int(DocumentEntry::ConstateringPdf) << "en" << en;
        QTest::newRow("inspection report, English") << int(DocumentEntry::ReportPdf) << "en" << en;
    }
    void aRefusedPhotoIsNamedInTheAskingWindowsLanguage()
    {
        QFETCH(int, entry);
        QFETCH(QString, language);
        QFETCH(QString, notice);
        DatabaseService& db = DatabaseService::instance();
        test::ReportFixture fixture;
        // With a single defect, the photo damaged below is certain to belong to the defect that
        // front() returns.
        fixture.defects = 1;
        const std::int64_t id = fixture.fill(db, files_);
        // A progressive photo that another program was still writing.
        const QString photo = *db.getDefects(id).front().photo2Path;
        QProcess convert;
        // Overwrites the fixture's photo with an interlaced JPEG of 800 by 600, keeping the path
        // that the defect's row already names.
        convert.start(QStringLiteral("/usr/bin/convert"),
                      QStringList{"-size", "800x600", "plasma:", "-interlace", "JPEG", photo});
        QVERIFY(convert.waitForFinished(60000));
        QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
        QFile file(photo);
        // ReadWrite keeps the contents; WriteOnly alone would empty the file. Cutting it in half
        // leaves a valid start with the rest of the image missing.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
        file.close();

        AppLanguage::instance().setCode(language);
        // Fetched while the asking language is still set. In the "nl" row the program speaks
        // English by the time build() runs, yet the notice has to begin with "Afbeelding"; a
        // builder that looked up the language only then would fail here.
        const EntryPoints::DocumentBuilder build = EntryPoints::instance().document(DocumentEntry(entry));
        // The window changes its language while the report is written.
        AppLanguage::instance().setCode(language == u"nl" ? QStringLiteral("en") : QStringLiteral("nl"));
        const BuiltDocument document = build(id);
        // An unreadable photo must not cost the whole report: a file with contents is still
        // expected.
        QVERIFY(QFileInfo(document.path).size() > 0);
        const QString name = QFileInfo(photo).fileName();
        const QString expected = (language == u"nl" ? QStringLiteral("Afbeelding ") : QStringLiteral("Image ")) + name
                                 + notice;
        // Looks for the full sentence as one entry of the list, so a notice that mixes the two
        // languages does not pass.
        QVERIFY2(document.notices.contains(expected), qPrintable(document.notices.join(QLatin1Char('\n'))));
    }

private:
    std::unique_ptr<test::TempAppDirs> dirs_;
    QString files_;
};

DOVALEK_TEST_MAIN(ReportNoticesTest)

} // namespace report_notices_test_unit

#include "report_notices_test.moc"
