// Where the program's window lands on a real X11 display (RealDisplay: Xvfb
// with the openbox window manager, which frames the window as a desktop does). The
// outer frame (title bar and borders included) must stand at the scaled
// origin and have the scaled size, to the physical pixel.
#include "tests/support/real_display.h"

#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Ends a started helper process, and waits for it.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

std::vector<uint32_t> cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024),
                                                             nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

class HostDisplayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<dovalek::test::RealDisplay> display_;
    xcb_connection_t* x_ = nullptr;
    xcb_window_t root_ = 0;

    // The managed client window of the process `pid`, or 0.
    xcb_window_t clientOf(qint64 pid)
    {
        const xcb_atom_t pidAtom = atom(x_, "_NET_WM_PID");
        for (uint32_t window : cardinals(x_, root_, atom(x_, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
            const std::vector<uint32_t> owner = cardinals(x_, window, pidAtom, XCB_ATOM_CARDINAL);
            if (!owner.empty() && owner.front() == static_cast<uint32_t>(pid))
                return window;
        }
        return 0;
    }

    // The outer frame around a client: its ancestor just below the root,
    // border included, in root coordinates.
    QRect frameOf(xcb_window_t window)
    {
        xcb_window_t top = window;
        for (;;) {
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_, xcb_query_tree(x_, top), nullptr);
            if (!tree)
                return {};
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root_ || parent == XCB_WINDOW_NONE)
                break;
            top = parent;
        }
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x_, xcb_get_geometry(x_, top), nullptr);
        if (!g)
            return {};
        const QRect frame(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
        std::free(g);
        return frame;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A screen larger than the window at 1.75.
        display_ = std::make_unique<dovalek::test::RealDisplay>(QSize(2560, 1600));
        x_ = xcb_connect(display_->name().toLatin1().constData(), nullptr);
        QVERIFY(x_ && !xcb_connection_has_error(x_));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
    }

    void cleanupTestCase()
    {
        if (x_)
            xcb_disconnect(x_);
        display_.reset();
    }

    void theOuterFrameLandsAtTheScaledPixels_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("1") << "1" << QRect(10, 10, 1280, 720);
        QTest::newRow("1.25 truncates 12.5") << "1.25" << QRect(12, 12, 1600, 900);
        QTest::newRow("1.75 truncates 17.5") << "1.75" << QRect(17, 17, 2240, 1260);
    }
    void theOuterFrameLandsAtTheScaledPixels()
    {
        QFETCH(QString, scale);
        QFETCH(QRect, frame);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("DOVALEK_QUIT_AFTER_FIRST_FRAME"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VELTRANO_EXE), {});
        QVERIFY(program.waitForStarted(10000));

        xcb_window_t client = 0;
        QVERIFY2(QTest::qWaitFor([&] { return (client = clientOf(program.processId())) != 0; }, 60000),
                 "the program's window was not managed");
        // The window first shows where Qt puts it, then moves to its frame.
        QRect landed;
        (void)QTest::qWaitFor([&] { return (landed = frameOf(client)) == frame; }, 15000);
        stop(program);
        QCOMPARE(landed, frame);
    }
};

QTEST_GUILESS_MAIN(HostDisplayTest)
#include "host_display_test.moc"
