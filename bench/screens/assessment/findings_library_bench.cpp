// The findings library with 1,000 entries: time from pushing the page to a
// usable, painted list, and the time of one search keystroke (rebuilding the
// rows from the filtered entries and painting them), best of several runs.
#include "app/db/database_service.h"
#include "app/screens/assessment/rapport_constateringen_page.h"
#include "app/screens/shell/home_page.h"
#include "app/ui/app_bar.h"
#include "app/ui/navigator.h"
#include "app/veltrano.h"
#include "bench/screens/page_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

using namespace dovalek;

namespace {

void fill(int count)
{
    DatabaseService& db = DatabaseService::instance();
    db.runInTransaction([&] {
        for (int i = 0; i < count; ++i) {
            RapportConstatering e;
            e.groep = QStringLiteral("Groep %1").arg(i % 40);
            e.beschrijving = QStringLiteral("Constatering %1 over de aarding").arg(i);
            e.tekst = QStringLiteral("De beschermingsleiding van eindgroep %1 is niet doorverbonden; herstel de "
                                     "verbinding en meet de aardingsweerstand opnieuw.")
                          .arg(i);
            static const char* const qualifications[] = {"Er", "Or", "Ge", "Bl", "NO"};
            e.kwalificatie = QString::fromLatin1(qualifications[i % 5]);
            db.insertRapportConstatering(e);
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::PageBenchEnvironment environment(app);
    fill(1000);

    Veltrano root;
    root.setHomePage(new HomePage);
    bench::showWindow(root, 1280);

    qint64 usable = 1 << 30;
    double keystroke = 1e9;
    double clearing = 1e9;
    for (int run = 0; run < 5; ++run) {
        auto* page = new RapportConstateringenPage;
        usable = std::min(usable, bench::timeUntilLoaded(root, page));

        QElapsedTimer timer;
        page->appBar()->enterSearch();
        QLineEdit* field = page->appBar()->searchField();
        // One keystroke at a time, each rebuilt and painted before the next.
        const QString typed = QStringLiteral("aarding 1");
        timer.start();
        for (const QChar c : typed) {
            QTest::keyClick(field, c.toLatin1());
            root.repaint();
        }
        keystroke = std::min(keystroke, double(timer.nsecsElapsed()) / 1e6 / typed.size());
        // Emptying the field brings every row back: the dearest keystroke.
        timer.restart();
        field->clear();
        root.repaint();
        clearing = std::min(clearing, double(timer.nsecsElapsed()) / 1e6);
        root.navigator()->popToRoot();
        bench::settle();
    }
    std::printf("findings library 1000 entries: push-to-usable-ms %lld, search-keystroke-ms %.2f, "
                "search-cleared-ms %.2f\n",
                static_cast<long long>(usable), keystroke, clearing);
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
