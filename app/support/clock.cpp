/*
 * Supplies the system's clock, made on first use, while no other is installed.
 */
#include "clock.h"

Clock &Clock::processDefault()
{
    static SystemClock clock;
    return clock;
}
