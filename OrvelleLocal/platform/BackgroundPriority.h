#pragma once

namespace orvelle {

// Lowers the calling thread's CPU priority (nice 10) for work that must not take the window's
// time: library scans, poster frames. Threads it starts inherit it. Once per thread; a thread's
// priority cannot be raised again without privileges, so call it on threads of the work's own
// pool only.
void lowerThreadPriority();

} // namespace orvelle
