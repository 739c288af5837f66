#pragma once

// Win32 only, no Qt: the host's command-line handling.

#include <string>
#include <vector>

namespace veltrano_win32 {

// UTF-16 to UTF-8. Null gives ""; invalid UTF-16 (an unpaired surrogate) is
// not replaced but gives "" as a whole.
std::string WideToUtf8(const wchar_t* text);

// Splits a command line the way the shell does and returns every argument
// after the program path, converted with WideToUtf8. A line that cannot be
// split gives the empty list.
std::vector<std::string> SplitCommandLineUtf8(const wchar_t* commandLine);

// SplitCommandLineUtf8 of the process's own command line.
std::vector<std::string> CommandLineArgumentsUtf8();

} // namespace veltrano_win32
