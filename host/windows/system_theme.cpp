/*
 * Makes a window's title bar dark or light after the user's app theme. The registry read, the
 * decision and the setting of the attribute are separate steps; an unreadable value travels
 * through them as an empty optional and leaves the window as it is.
 */
#include "system_theme.h"

#include <dwmapi.h>

namespace veltrano_win32 {

std::optional<DWORD> ReadAppsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG rc = RegGetValueW(HKEY_CURRENT_USER,
                                 L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                 L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (rc != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<bool> DarkTitleBarFor(std::optional<DWORD> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

void ApplySystemTheme(HWND window, const SetWindowAttribute& setter)
{
    const std::optional<bool> dark = DarkTitleBarFor(ReadAppsUseLightTheme());
    if (!dark)
        return;
    // The attribute takes a four-byte BOOL, not a C++ bool. FALSE is sent too, so a title bar that
    // was dark turns light again.
    const BOOL enable = *dark ? TRUE : FALSE;
    if (setter)
        setter(window, kImmersiveDarkModeAttribute, &enable, sizeof(enable));
    else
        DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &enable, sizeof(enable));
}

} // namespace veltrano_win32
