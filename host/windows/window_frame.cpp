/*
 * Finds the DPI of the monitor nearest to a window's unscaled origin, scales the frame by it and
 * places the native window there. ScaledFrameAt joins the first two steps; PlaceWindowFrame takes
 * its result in physical pixels.
 */
#include "window_frame.h"

namespace veltrano_win32 {

namespace {

// MDT_EFFECTIVE_DPI of shcore's GetDpiForMonitor.
constexpr int kEffectiveDpi = 0;
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

} // namespace

UINT MonitorDpiAt(POINT point)
{
    HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    // Looked up at run time: older systems have no per-monitor DPI.
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        const auto query = reinterpret_cast<GetDpiForMonitorFunction>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT dpiX = 0;
        UINT dpiY = 0;
        // Evaluated while the library is still loaded, as `query` points into it. If the function
        // is absent, the call fails or the DPI is 0, the screen's value below is used.
        const bool known = query && monitor && SUCCEEDED(query(monitor, kEffectiveDpi, &dpiX, &dpiY)) && dpiX > 0;
        FreeLibrary(shcore);
        if (known)
            return dpiX;
    }
    // The fallback is one DPI for the whole screen, whichever monitor the point is on.
    UINT dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        const int caps = GetDeviceCaps(screen, LOGPIXELSX);
        if (caps > 0)
            dpi = static_cast<UINT>(caps);
        ReleaseDC(nullptr, screen);
    }
    return dpi;
}

dovalek::PhysicalFrame ScaledFrameAt(POINT origin, SIZE size)
{
    return dovalek::scaleFrame(origin.x, origin.y, size.cx, size.cy, MonitorDpiAt(origin));
}

bool PlaceWindowFrame(HWND window, const dovalek::PhysicalFrame& frame)
{
    return SetWindowPos(window, nullptr, frame.x, frame.y, frame.width, frame.height, SWP_NOZORDER | SWP_NOACTIVATE)
           != FALSE;
}

} // namespace veltrano_win32
