#include "host/x11_frame.h"

#include <QGuiApplication>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#endif

namespace dovalek {

#if QT_CONFIG(xcb)

namespace {

xcb_atom_t x11FrameAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Up to `count` 32-bit values of the window's property; fewer when it holds fewer.
std::array<uint32_t, 18> x11FrameCardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                           xcb_atom_t type, uint32_t count, uint32_t* got)
{
    std::array<uint32_t, 18> values{};
    *got = 0;
    if (property == XCB_ATOM_NONE)
        return values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr);
    if (reply && reply->format == 32) {
        *got = std::min<uint32_t>({static_cast<uint32_t>(xcb_get_property_value_length(reply) / 4), count,
                                   static_cast<uint32_t>(values.size())});
        std::memcpy(values.data(), xcb_get_property_value(reply), *got * 4);
    }
    std::free(reply);
    return values;
}

} // namespace

bool placeX11Frame(QWindow* window, const QRect& frame)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());

    // What the window manager adds around the window: left, right, top, bottom.
    uint32_t got = 0;
    const auto extents = x11FrameCardinals(connection, id, x11FrameAtom(connection, "_NET_FRAME_EXTENTS"),
                                           XCB_ATOM_CARDINAL, 4, &got);
    const int left = got == 4 ? int(extents[0]) : 0;
    const int right = got == 4 ? int(extents[1]) : 0;
    const int top = got == 4 ? int(extents[2]) : 0;
    const int bottom = got == 4 ? int(extents[3]) : 0;

    // A position asks for the frame's corner (north-west gravity, the
    // default) unless the size hints ask for static gravity: then it is the
    // window's own corner, inside the frame.
    constexpr uint32_t kWinGravityFlag = 1u << 9;
    constexpr uint32_t kStaticGravity = 10;
    auto hints = x11FrameCardinals(connection, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 18, &got);
    const bool statik = got == 18 && (hints[0] & kWinGravityFlag) && hints[17] == kStaticGravity;
    // At a fractional scale Qt asks for sizes in steps of the rounded scale
    // (2 at 1.75), and the window manager would cut 1235 to 1234: this one
    // size is asked for in single pixels.
    constexpr uint32_t kResizeIncrementFlag = 1u << 6;
    if (got == 18 && (hints[0] & kResizeIncrementFlag) && (hints[9] > 1 || hints[10] > 1)) {
        hints[9] = 1;
        hints[10] = 1;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            18, hints.data());
    }

    const uint32_t values[] = {
        static_cast<uint32_t>(frame.x() + (statik ? left : 0)),
        static_cast<uint32_t>(frame.y() + (statik ? top : 0)),
        static_cast<uint32_t>(std::max(1, frame.width() - left - right)),
        static_cast<uint32_t>(std::max(1, frame.height() - top - bottom)),
    };
    xcb_configure_window(connection, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection);
    return true;
}

#else

bool placeX11Frame(QWindow*, const QRect&)
{
    return false;
}

#endif

} // namespace dovalek
