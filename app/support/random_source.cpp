/*
 * Derives bounded, ranged and real numbers from a source's next64(). Ranges go through
 * nextBelow(), so a source that overrides it also steers nextInRange(), except over the full
 * 64-bit range.
 */
#include "random_source.h"

#include <QRandomGenerator>

#include <limits>

namespace {

// k must lie in 1 to 63: a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}
}

std::uint64_t RandomSource::nextBelow(std::uint64_t bound)
{
    if (bound == 0)
        return 0;
    // Rejection sampling: drop the top partial block so every value is equally likely.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - (std::numeric_limits<std::uint64_t>::max() % bound);
    std::uint64_t value;
    // With bound 10 the limit ends in ...610 and the largest draw in ...615, so the top six values
    // are drawn again.
    do {
        value = next64();
    } while (value >= limit);
    return value % bound;
}

std::int64_t RandomSource::nextInRange(std::int64_t low, std::int64_t high)
{
    if (low >= high)
        return low;
    // Unsigned, so that the difference cannot overflow: -3 to 4 gives 8, and the full range wraps
    // to 0.
    const auto span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
    if (span == 0) // the full 64-bit range
        return static_cast<std::int64_t>(next64());
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + nextBelow(span));
}

double RandomSource::nextDouble()
{
    // Keeps the top 53 bits, which a double holds exactly; the largest result is 1 - 2^-53.
    return static_cast<double>(next64() >> 11) * 0x1.0p-53;
}

RandomSource &RandomSource::processDefault()
{
    static SystemRandom source;
    return source;
}

std::uint64_t SystemRandom::next64()
{
    return QRandomGenerator::global()->generate64();
}

SeededRandom::SeededRandom(std::uint64_t seed)
{
    // The seed moves on before each word, so even seed 0 never gives the all-zero state, which
    // would yield only zeros.
    for (auto &word : _state) {
        seed += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        word = z ^ (z >> 31);
    }
}

std::uint64_t SeededRandom::next64()
{
    // Taken from the state before it advances; the steps below use words already changed, so their
    // order matters.
    const std::uint64_t result = rotl(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = rotl(_state[3], 45);
    return result;
}
