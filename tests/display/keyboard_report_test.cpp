#include "app/db/database_service.h"
#include "app/platform/pdf_renderer.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/document_ready_dialog.h"
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/theme.h"
#include "tests/display/display_shell.h"
#include "tests/screens/shell_test_support.h"
#include "tests/support/real_display_widgets.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMenu>

namespace keyboard_report_test_unit {

using namespace dovalek;

// An inspector without a mouse makes an inspection's report and its ZIP
// package from the home screen, by keys alone, through the X server: Tab to
// the inspection's tile, the Menu key for its menu, the arrows to the entry,
// Return, and Esc to close the "document ready" dialog that the desktop's
// share sheet shows.
class KeyboardReportTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ShellFixture> f_;

    // Makes the document of `entry` by keys and gives the file the dialog showed.
    QString makeByKeys(HomePage* home, std::int64_t id, TileAction entry)
    {
        RegisterView* list = home->list();
        QMenu* menu = home->menuFor(id);
        QAction* wanted = home->menuAction(id, entry);
        if (QApplication::focusWidget() != list->listView()) {
            qWarning("the inspection's tile lost the keyboard");
            return {};
        }
        test::xinput::key(QStringLiteral("Menu"));
        if (!QTest::qWaitFor([menu] { return menu->isVisible() && QApplication::activePopupWidget() == menu; })) {
            qWarning("the Menu key opened no menu");
            return {};
        }
        for (int downs = 0; downs < 20 && menu->activeAction() != wanted; ++downs)
            test::xinput::key(QStringLiteral("Down"));
        if (menu->activeAction() != wanted) {
            qWarning("the arrows never reached %s", qPrintable(wanted->text()));
            return {};
        }
        // The dialog runs its own loop inside the document's callback: it is
        // read and closed from inside that loop, by Esc.
        QString shown;
        bool closed = false;
        test::whenModalShows<DocumentReadyDialog>(
            this,
            [&shown, &closed](DocumentReadyDialog* dialog) {
                // The dialog names the file by its full path.
                for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                    if (label->text().startsWith(QLatin1Char('/')))
                        shown = label->text();
                }
                test::xinput::key(QStringLiteral("Escape"));
                closed = true;
            },
            240000);
        test::xinput::key(QStringLiteral("Return"));
        if (!QTest::qWaitFor([&closed] { return closed; }, 240000)) {
            qWarning("no document-ready dialog came");
            return {};
        }
        if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); })) {
            qWarning("Esc left the document-ready dialog open");
            return {};
        }
        return shown;
    }

private Q_SLOTS:
    void initTestCase() { test::applyProgramLooks(); }
    void init()
    {
        f_ = std::make_unique<test::ShellFixture>();
        // The desktop's own share sheet and PDF renderer, as the host installs them.
        ShareSheet::install(std::make_unique<DocumentReadyShareSheet>());
        PdfRenderer::install(std::make_unique<QtPdfRenderer>());
    }
    void cleanup()
    {
        f_.reset();
        ShareSheet::uninstall();
        PdfRenderer::uninstall();
    }

    void reportAndPackageByKeysAlone()
    {
        const std::int64_t id = DatabaseService::instance().createInspection();
        auto* home = f_->open(new HomePage);
        QVERIFY(test::showOnDisplay(f_->root.get()));
        QTRY_COMPARE(home->list()->model()->rowCount(), 1);
        QListView* list = home->list()->listView();
        for (int tabs = 0; tabs < 30 && QApplication::focusWidget() != list; ++tabs)
            test::xinput::key(QStringLiteral("Tab"));
        QCOMPARE(QApplication::focusWidget(), list);
        QTRY_VERIFY(list->currentIndex().isValid());

        const QString pdf = makeByKeys(home, id, TileAction::Pdf);
        QVERIFY2(pdf.endsWith(QLatin1String(".pdf")), qPrintable(pdf));
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Closing the dialog gives the keyboard back to the tile, which makes the package next.
        QTRY_COMPARE(QApplication::focusWidget(), list);
        const QString zip = makeByKeys(home, id, TileAction::Zip);
        QVERIFY2(zip.endsWith(QLatin1String(".zip")), qPrintable(zip));
        QVERIFY(QFileInfo(zip).size() > 0);
        QTRY_COMPARE(QApplication::focusWidget(), list);
    }
};

DOVALEK_REAL_DISPLAY_TEST_MAIN(KeyboardReportTest)

} // namespace keyboard_report_test_unit
#include "keyboard_report_test.moc"
