/*
 * Supplies one shared Haptics, made on first use.
 */
#include "haptics.h"

Haptics &Haptics::processDefault()
{
    static Haptics none;
    return none;
}
