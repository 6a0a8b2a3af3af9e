#include "clock.h"

namespace {
SystemClock systemClock;
Clock *current = nullptr;
}

Clock &Clock::instance()
{
    return current ? *current : systemClock;
}

void Clock::setInstance(Clock *clock)
{
    current = clock;
}
