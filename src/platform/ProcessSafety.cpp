#include "platform/ProcessSafety.h"

#include <csignal>

#include <sys/prctl.h>
#include <sys/resource.h>

void disableCoreDumps()
{
    // Not dumpable: no core file whatever the limit, and other processes of
    // the same user cannot attach to it or read its memory through /proc.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // A zero limit as well, soft and hard, so it cannot be raised again.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
