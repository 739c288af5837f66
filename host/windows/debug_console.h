#pragma once

// Win32 only, no Qt: the console of the host program.

namespace veltrano_win32 {

// Gives the process a console of its own and points the runtime library's
// standard output and error at it. Does nothing when no console can be made.
void AttachDebugConsole();

// Attaches to the console of the parent process; only when that fails and a
// debugger is attached, opens one with AttachDebugConsole.
void AttachParentOrDebugConsole();

} // namespace veltrano_win32
