/*
 * Replays a listed sequence of numbers as the program's random source. A draw that needs a value
 * goes through take(), which uses up the front of the list and checks it against the inclusive
 * range; a mismatch is noted and low returned, so the code under test runs on.
 */
#include "scripted_random.h"

#include <limits>

ScriptedRandom::ScriptedRandom(std::initializer_list<qint64> values)
    : _values(values)
{
    RandomSource::setInstance(this);
}

ScriptedRandom::ScriptedRandom(const QList<qint64> &values)
    : _values(values)
{
    RandomSource::setInstance(this);
}

ScriptedRandom::~ScriptedRandom()
{
    // A source installed after this one stays in place.
    if (&RandomSource::instance() == this)
        RandomSource::setInstance(nullptr);
}

std::int64_t ScriptedRandom::take(std::int64_t low, std::int64_t high)
{
    ++_draws;
    if (_values.isEmpty()) {
        _problems << QStringLiteral("draw %1: nothing left for [%2, %3]").arg(_draws).arg(low).arg(high);
        return low;
    }
    const std::int64_t value = _values.takeFirst();
    // The misfit is used up too: with 14 listed first, nextBelow(6) asks for [0, 5] and gets 0.
    if (value < low || value > high) {
        _problems << QStringLiteral("draw %1: %2 is not in [%3, %4]").arg(_draws).arg(value).arg(low).arg(high);
        return low;
    }
    return value;
}

std::uint64_t ScriptedRandom::next64()
{
    return std::uint64_t(take(0, std::numeric_limits<std::int64_t>::max()));
}

std::uint64_t ScriptedRandom::nextBelow(std::uint64_t bound)
{
    if (bound == 0)
        return 0;
    return std::uint64_t(take(0, std::int64_t(bound) - 1));
}

std::int64_t ScriptedRandom::nextInRange(std::int64_t low, std::int64_t high)
{
    if (low >= high)
        return low;
    return take(low, high);
}
