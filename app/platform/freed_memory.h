#pragma once

namespace dovalek {

// Gives the system back the memory that the allocator holds freed, in the
// pools of every thread. Work that passed many megabytes through threads of
// its own leaves them there, resident, though nothing after it uses them.
// Costs a few milliseconds: call it once after such work, never in a loop.
void releaseFreedMemory();

} // namespace dovalek
