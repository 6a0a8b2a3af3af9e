/*
 * Maps a percentage to red below 41, green from 71 and orange between.
 */
#include "fixed_colors.h"

QColor FixedColors::performanceColor(double percent)
{
    if (percent < 41)
        return QColor(0xD3, 0x2F, 0x2F);
    if (percent >= 71)
        return QColor(0x38, 0x8E, 0x3C);
    return QColor(0xFF, 0x70, 0x43);
}
