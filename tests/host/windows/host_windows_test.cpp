// Tests of the Windows-only host module, run under Wine. Plain checks: there
// is no Qt for Windows on the build machine.
#include "command_line.h"
#include "system_theme.h"
#include "window_frame.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Counts failed checks over the whole run; wmain turns it into the exit code.
int failures = 0;

// Reports a failed check and carries on, so one run shows every failing check it reaches. A test
// whose next steps depend on a checked value has to test it again and return itself, as
// testWindowFrame does with its window.
void check(bool ok, const char* what, int line)
{
    if (!ok) {
        std::printf("FAIL line %d: %s\n", line, what);
        ++failures;
    }
}
// A single-argument macro: commas inside braces would split the argument, so checks that hold
// Args{"a", "b"} need a second pair of parentheses.
#define CHECK(x) check((x), #x, __LINE__)

using Args = std::vector<std::string>;

void testCommandLineSplitting()
{
    using veltrano_win32::SplitCommandLineUtf8;
    CHECK(SplitCommandLineUtf8(L"veltrano.exe").empty());
    CHECK((SplitCommandLineUtf8(L"veltrano.exe a b") == Args{"a", "b"}));
    // The quoted program path counts as one word despite its blank and is dropped; the quoted
    // argument keeps its blank and loses its quotes.
    CHECK((SplitCommandLineUtf8(L"\"C:\\Program Files\\veltrano.exe\" \"met spatie\" x") == Args{"met spatie", "x"}));
    CHECK((SplitCommandLineUtf8(L"veltrano.exe \"\"") == Args{""}));
    // "Ω" and an emoji (a surrogate pair) arrive in UTF-8.
    CHECK((SplitCommandLineUtf8(L"veltrano.exe \x03A9 \xD83D\xDE00") == Args{"\xCE\xA9", "\xF0\x9F\x98\x80"}));

    // An unpaired surrogate gives an empty text in its place; the count stays.
    const wchar_t lone[] = {L'v', L' ', L'a', L' ', 0xD800, L'x', L' ', L'b', 0};
    CHECK((SplitCommandLineUtf8(lone) == Args{"a", "", "b"}));
}

void testWideToUtf8()
{
    using veltrano_win32::WideToUtf8;
    CHECK(WideToUtf8(nullptr).empty());
    CHECK(WideToUtf8(L"").empty());
    CHECK(WideToUtf8(L"abc") == "abc");
    // A low surrogate with no high one before it. The valid "a" ahead of it is not kept: the whole
    // text comes back empty.
    const wchar_t trailing[] = {L'a', 0xDC00, 0};
    CHECK(WideToUtf8(trailing).empty());
}

const wchar_t* kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct ThemeCall {
    bool called = false;
    DWORD attribute = 0;
    BOOL value = -1;
};

// Runs ApplySystemTheme with a lambda that records the attribute instead of setting it on a
// window. The lambda ignores the window handle, so null will do here.
ThemeCall applyWith()
{
    ThemeCall call;
    veltrano_win32::ApplySystemTheme(nullptr, [&call](HWND, DWORD attribute, const void* data, DWORD size) {
        call.called = true;
        call.attribute = attribute;
        // Data of another size is not read; value then stays -1 and the comparisons with TRUE and
        // FALSE both fail.
        if (size == sizeof(BOOL))
            call.value = *static_cast<const BOOL*>(data);
        return S_OK;
    });
    return call;
}

// Creates the key if it is absent and opens it otherwise. Type and size are passed apart from the
// data, so a test can also store something other than a DWORD.
void setThemeValue(DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    RegSetValueExW(key, L"AppsUseLightTheme", 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void deleteThemeValue()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
}

// Works on the current user's own registry value, so that value is read before the first write and
// put back at the end. A return in between would leave the test's value behind.
void testSystemTheme()
{
    const auto before = veltrano_win32::ReadAppsUseLightTheme();

    const DWORD dark = 0;
    setThemeValue(REG_DWORD, &dark, sizeof(dark));
    ThemeCall call = applyWith();
    CHECK(call.called && call.attribute == 20 && call.value == TRUE);

    const DWORD light = 1;
    setThemeValue(REG_DWORD, &light, sizeof(light));
    call = applyWith();
    CHECK(call.called && call.value == FALSE);

    // Only 0 means dark; any other number, here 7, must give FALSE just as 1 does.
    const DWORD other = 7;
    setThemeValue(REG_DWORD, &other, sizeof(other));
    call = applyWith();
    CHECK(call.called && call.value == FALSE);

    // The text "0" with its terminator takes 4 bytes, as many as a DWORD, so the size cannot tell
    // them apart: the type has to be looked at. No attribute may be set then.
    const wchar_t text[] = L"0";
    setThemeValue(REG_SZ, text, sizeof(text));
    CHECK(!applyWith().called);

    deleteThemeValue();
    CHECK(!applyWith().called);

    // Without an earlier value there is nothing to put back, and the deletion above stands.
    if (before)
        setThemeValue(REG_DWORD, &*before, sizeof(DWORD));
}

// A window like the host's; its procedure lifts the size limit to the
// screen, since Wine's null desktop is smaller than a monitor at 1.75.
LRESULT CALLBACK roomyWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_GETMINMAXINFO) {
        // Has to stay above the largest frame tested, 2240 x 1260.
        reinterpret_cast<MINMAXINFO*>(lparam)->ptMaxTrackSize = {8192, 8192};
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void testWindowFrame()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = roomyWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"veltrano_frame_test";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"veltrano", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    CHECK(window != nullptr);
    if (!window)
        return;

    // Where the outer frame lands at 1, 1.25 and 1.75: the truncated physical
    // values exactly, title bar and borders included.
    struct Case {
        UINT dpi;
        dovalek::PhysicalFrame frame;
    };
    // The scale is the DPI divided by 96. At 120 it is 1.25, so 10 becomes 12.5 and is cut to 12,
    // while 1280 x 720 becomes 1600 x 900. At 168 it is 1.75: 17.5 is cut to 17.
    const Case cases[] = {{96, {10, 10, 1280, 720}}, {120, {12, 12, 1600, 900}}, {168, {17, 17, 2240, 1260}}};
    for (const Case& c : cases) {
        const dovalek::PhysicalFrame frame = dovalek::scaleFrame(10, 10, 1280, 720, c.dpi);
        CHECK(frame == c.frame);
        CHECK(veltrano_win32::PlaceWindowFrame(window, frame));
        RECT placed{};
        GetWindowRect(window, &placed);
        // A failed check prints only the expression's text, so the measured numbers are printed
        // here as well.
        if (placed.left != c.frame.x || placed.top != c.frame.y || placed.right - placed.left != c.frame.width
            || placed.bottom - placed.top != c.frame.height)
            std::printf("  at %u DPI: %ld, %ld, %ld x %ld\n", c.dpi, placed.left, placed.top,
                        placed.right - placed.left, placed.bottom - placed.top);
        CHECK(placed.left == c.frame.x && placed.top == c.frame.y);
        CHECK(placed.right - placed.left == c.frame.width && placed.bottom - placed.top == c.frame.height);
    }

    // The monitor's own DPI (Wine's desktop is at 96) picks the frame.
    const UINT dpi = veltrano_win32::MonitorDpiAt({10, 10});
    CHECK(dpi >= 96);
    CHECK((veltrano_win32::ScaledFrameAt({10, 10}, {1280, 720}) == dovalek::scaleFrame(10, 10, 1280, 720, dpi)));
    // The window goes first: a class cannot be unregistered while a window of it exists.
    DestroyWindow(window);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

// Looks into the running executable itself, so the resources must be linked into this test
// program.
void testResources()
{
    HMODULE self = GetModuleHandleW(nullptr);
    CHECK(LoadIconW(self, MAKEINTRESOURCEW(101)) != nullptr);
    CHECK(FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) != nullptr); // RT_MANIFEST

    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    CHECK(size > 0);
    if (size == 0)
        return;
    // VerQueryValueW hands out pointers into this block, so it must outlive fixed and every text
    // read below.
    std::vector<char> block(size);
    CHECK(GetFileVersionInfoW(path, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    CHECK(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    if (fixed) {
        // MAKELONG takes the low word first: (0, 1) is 1.0 and (1, 5) is 5.1, together version
        // 1.0.5.1. A new version number has to be changed here too.
        CHECK(fixed->dwFileVersionMS == MAKELONG(0, 1) && fixed->dwFileVersionLS == MAKELONG(1, 5));
        CHECK(fixed->dwProductVersionMS == MAKELONG(0, 1) && fixed->dwProductVersionLS == MAKELONG(1, 5));
    }
    // Reads one named string from the version block. A missing name gives an empty text, so no
    // null pointer is read.
    auto value = [&](const wchar_t* name) {
        std::wstring key = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
        wchar_t* text = nullptr;
        UINT chars = 0;
        if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &chars) || !text)
            return std::string();
        return veltrano_win32::WideToUtf8(text);
    };
    CHECK(value(L"FileVersion") == VELTRANO_VERSION);
    CHECK(value(L"ProductVersion") == VELTRANO_VERSION);
    CHECK(value(L"CompanyName") == "com.brasqet");
    CHECK(value(L"ProductName") == "veltrano");
    CHECK(value(L"InternalName") == "veltrano");
    CHECK(value(L"FileDescription") == "veltrano");
    CHECK(value(L"OriginalFilename") == "veltrano.exe");
}

} // namespace

// The exit code is 0 or 1, not the number of failures.
int wmain()
{
    testCommandLineSplitting();
    testWideToUtf8();
    testSystemTheme();
    testWindowFrame();
    testResources();
    if (failures == 0)
        std::printf("host_windows_test: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
