/*
 * Turns the process's UTF-16 command line into UTF-8 arguments. The shell's CommandLineToArgvW
 * does the splitting, and each piece after the program path goes through WideToUtf8, so an
 * argument that cannot be converted keeps its place in the list as an empty string.
 */
#include "command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace veltrano_win32 {

std::string WideToUtf8(const wchar_t* text)
{
    if (text == nullptr)
        return std::string();
    // The size query includes the terminating null.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    // A failed query gives 0 and so -1 here, empty text gives 1 and so 0; both return "". "é"
    // gives 3, so 2 bytes.
    const int length = size - 1;
    if (length <= 0)
        return std::string();
    std::string result(static_cast<size_t>(length), '\0');
    const int converted = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(wcslen(text)),
                                              result.data(), length, nullptr, nullptr);
    if (converted == 0)
        return std::string();
    return result;
}

std::vector<std::string> SplitCommandLineUtf8(const wchar_t* commandLine)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(commandLine, &count);
    if (argv == nullptr)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(WideToUtf8(argv[i]));
    // The pointers and the strings are one block, freed by this one call, so the arguments have to
    // be copied out first.
    LocalFree(argv);
    return arguments;
}

std::vector<std::string> CommandLineArgumentsUtf8()
{
    return SplitCommandLineUtf8(GetCommandLineW());
}

} // namespace veltrano_win32
