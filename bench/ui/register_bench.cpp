// How fast a register shows many records: the home screen's list of
// inspections as cards in a RegisterView at 1280 x 720, from setItems to the
// first painted frame and to a painted scroll to the last row. Prints the
// figures; `bench_register [runs]`.
#include "app/ui/register_model.h"
#include "app/ui/register_view.h"
#include "app/ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dovalek;

namespace {

// Counts the paints of the list, so a figure ends when a frame has been drawn.
class PaintCounter : public QObject {
public:
    // Only grows. A caller notes the value before an action and waits until it differs.
    int paints = 0;

protected:
    // Runs before the viewport handles the event and passes it on, so the list still paints. The
    // count rises just ahead of the drawing, but waitForPaint looks at it after processEvents has
    // returned.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

std::vector<RegisterItem> inspections(int count)
{
    const ThemeColors& c = Theme::colors();
    const QString chips[] = {QStringLiteral("Concept"), QStringLiteral("Afgerond"), QStringLiteral("Geëxporteerd")};
    const QColor colours[] = {c.error, c.primary, c.secondary};
    std::vector<RegisterItem> items;
    items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        RegisterItem it;
        it.id = i + 1;
        it.overline = QStringList{QStringLiteral("P-%1").arg(20000 + i),
                                  QStringLiteral("Industrieweg %1, Amersfoort").arg(i % 300 + 1)};
        it.title = QStringLiteral("Periodieke inspectie bedrijfspand %1").arg(i + 1);
        // Days stop at 28, so every month gives a real date. For i = 30 the day is 30 % 28 + 1 = 3
        // and the month 30 % 12 + 1 = 7: "03-07-2026".
        it.aside = QStringLiteral("%1-%2-2026")
                       .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                       .arg(i % 12 + 1, 2, 10, QLatin1Char('0'));
        it.chip = chips[i % 3];
        it.chipColour = colours[i % 3];
        items.push_back(std::move(it));
    }
    return items;
}

// Has no time limit. The count in before must be read ahead of the action that causes the paint,
// or a paint in between would be missed and the loop could spin on.
void waitForPaint(const PaintCounter& counter, int before)
{
    while (counter.paints == before)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct Figures {
    double firstFrameMs = 0;
    double scrolledMs = 0;
    int listHeight = 0; // pixels of cards laid out by the first frame
};

// Each call builds a new view, so no layout or scroll position carries over from an earlier run.
Figures measure(int count)
{
    RegisterView view;
    view.resize(1280, 720);
    view.show();
    PaintCounter counter;
    view.listView()->viewport()->installEventFilter(&counter);
    // Handles the events of showing the empty view before the clock starts.
    QCoreApplication::processEvents();
    std::vector<RegisterItem> items = inspections(count);

    Figures f;
    QElapsedTimer clock;
    clock.start();
    int before = counter.paints;
    // The items are built beforehand and moved in, which keeps their construction out of the
    // figure.
    view.model()->setItems(std::move(items));
    waitForPaint(counter, before);
    f.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
    // The scroll range leaves out one viewport: a maximum of 9,300 with a viewport of 700 means
    // 10,000 pixels of cards.
    f.listHeight = view.listView()->verticalScrollBar()->maximum() + view.listView()->viewport()->height();

    clock.restart();
    before = counter.paints;
    view.listView()->scrollToBottom();
    waitForPaint(counter, before);
    f.scrolledMs = double(clock.nsecsElapsed()) / 1e6;
    return f;
}

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty; five
// values give index 2, the third smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(app);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    (void)measure(50); // fonts and styles loaded once, outside the figures

    for (int count : {500, 5000}) {
        std::vector<double> first;
        std::vector<double> scrolled;
        int listHeight = 0;
        for (int run = 0; run < runs; ++run) {
            const Figures f = measure(count);
            first.push_back(f.firstFrameMs);
            scrolled.push_back(f.scrolledMs);
            listHeight = f.listHeight;
        }
        std::printf("register %d items, 1280x720, median of %d runs (list %d px high)\n", count, runs, listHeight);
        std::printf("  set-items-to-first-frame-ms %.1f (worst %.1f)\n", median(first),
                    *std::max_element(first.begin(), first.end()));
        std::printf("  scroll-to-end-painted-ms %.1f (worst %.1f)\n", median(scrolled),
                    *std::max_element(scrolled.begin(), scrolled.end()));
    }
    return 0;
}
