#pragma once

#include <QString>
#include <QtGlobal>

// Numbers as the exam engine writes and shows them, in one place.
namespace NumberText {

// The shortest text that reads back as the same double, with ".0" for whole numbers ("12.0",
// "33.35", "1e+21"); "NaN", "Infinity" and "-Infinity" for the others.
QString shortest(double value);
// The calculator's form (ECMAScript Number to string): whole numbers without ".0", exponent form
// from 1e21 and below 1e-6 ("1e+21", "1.5e-7"), "-0" reads "0".
QString ecmaScript(double value);
// The whole part, toward zero (a percentage printed as a whole number).
qint64 truncated(double value);
// Rounded to the given number of decimals, halves away from zero (2.5 -> 3, -2.5 -> -3).
double roundedHalfAwayFromZero(double value, int decimals = 0);

// The band of a percentage: below 41 low, from 71 high, the middle between.
enum class PercentBand { low, middle, high };
PercentBand band(double percent);

}
