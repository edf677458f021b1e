#include "BackgroundPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace orvelle {

void lowerThreadPriority()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    // On Linux a nice value set with the thread's id applies to that thread alone.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

} // namespace orvelle
