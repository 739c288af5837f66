#pragma once

// Win32 only, no Qt: the title bar follows the user's light or dark app theme.

#include <windows.h>

#include <functional>
#include <optional>

namespace veltrano_win32 {

constexpr DWORD kImmersiveDarkModeAttribute = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE

// "AppsUseLightTheme" under HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize,
// or nothing when the value is missing or not a DWORD.
std::optional<DWORD> ReadAppsUseLightTheme();

// Dark title bar exactly when the value is 0; nothing to change when unknown.
std::optional<bool> DarkTitleBarFor(std::optional<DWORD> appsUseLightTheme);

using SetWindowAttribute = std::function<HRESULT(HWND, DWORD, const void*, DWORD)>;

// Sets the window's dark-mode attribute from the registry; changes nothing when
// the value cannot be read. `setter` defaults to DwmSetWindowAttribute.
void ApplySystemTheme(HWND window, const SetWindowAttribute& setter = {});

} // namespace veltrano_win32

using veltrano_win32::ApplySystemTheme;
