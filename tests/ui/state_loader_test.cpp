#include "app/ui/db_queue.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/load_state_view.h"
#include "app/ui/state_loader.h"

#include <QSignalSpy>
#include <QVBoxLayout>

#include "tests/runner/test_main.h"

#include <memory>

namespace state_loader_test_unit {

using namespace dovalek;

// A loader whose owner stands in no window with a database queue (a dialog on
// a window that holds none, a control tested alone) loads on the process-wide
// queue once shown, and so does every later load: none waits for an event
// that never comes.
class StateLoaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyLoadAfterTheFirstRuns_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("a widget") << false;
        QTest::newRow("a dialog") << true;
    }
    void everyLoadAfterTheFirstRuns()
    {
        QFETCH(bool, dialog);
        std::unique_ptr<QWidget> owner = dialog ? std::unique_ptr<QWidget>(new DialogFrame(nullptr))
                                                : std::make_unique<QWidget>();
        auto* view = new LoadStateView(owner.get());
        view->setContent(new QWidget);
        if (dialog)
            static_cast<DialogFrame*>(owner.get())->bodyLayout()->addWidget(view);
        auto* loader = new StateLoader(owner.get(), view);
        QVERIFY(!DbQueue::find(owner.get()));
        QSignalSpy loaded(loader, &StateLoader::loaded);
        int shown = 0;
        loader->load([] { return 1; }, [&shown](int value) { shown = value; });
        owner->show();
        QTRY_COMPARE(shown, 1);
        for (int next : {2, 3}) {
            loader->load([next] { return next; }, [&shown](int value) { shown = value; });
            QTRY_COMPARE_WITH_TIMEOUT(shown, next, 10000);
        }
        QCOMPARE(loaded.count(), 3);
        DbQueue::of(owner.get()).waitForIdle();
    }
};

DOVALEK_TEST_MAIN(StateLoaderTest)

} // namespace state_loader_test_unit
#include "state_loader_test.moc"
