#pragma once

#include "support/replaceable.h"

#include <QtGlobal>

#include <cstdint>

// The one source of chance. Production code asks RandomSource::instance(); tests install a
// SeededRandom so that shuffles, references and generated questions repeat exactly.
class RandomSource : public Replaceable<RandomSource>
{
    friend Replaceable<RandomSource>;
    // What instance() gives while nothing is installed.
    static RandomSource &processDefault();

public:
    virtual ~RandomSource() = default;

    virtual std::uint64_t next64() = 0;

    // A whole number in [0, bound); bound 0 gives 0. Unbiased. (Virtual so that a test source can
    // hand out chosen values.)
    virtual std::uint64_t nextBelow(std::uint64_t bound);
    // A whole number in [low, high] (inclusive); low > high gives low.
    virtual std::int64_t nextInRange(std::int64_t low, std::int64_t high);
    // A real number in [0, 1).
    double nextDouble();
};

// Unseeded, from the operating system's generator.
class SystemRandom final : public RandomSource
{
public:
    std::uint64_t next64() override;
};

// A small deterministic generator (xoshiro256**, seeded through splitmix64): the same seed gives
// the same sequence on every platform and compiler.
class SeededRandom final : public RandomSource
{
public:
    explicit SeededRandom(std::uint64_t seed);
    std::uint64_t next64() override;

private:
    std::uint64_t _state[4];
};
