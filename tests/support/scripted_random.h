#pragma once

#include "support/random_source.h"

#include <QList>
#include <QStringList>

#include <initializer_list>

// A random source that hands out the values a test lists, in order: each nextBelow(bound) and each
// nextInRange(low, high) with low < high takes the next value (a range with low >= high gives low
// and takes none). A value outside the range asked for, or a draw with nothing left, is noted in
// problems() so that the test sees a draw it did not expect. Installs itself while it lives.
class ScriptedRandom final : public RandomSource
{
public:
    ScriptedRandom(std::initializer_list<qint64> values = {});
    explicit ScriptedRandom(const QList<qint64> &values);
    ~ScriptedRandom() override;

    void append(qint64 value) { _values << value; }
    int remaining() const { return int(_values.size()); }
    // What went wrong, one line per draw: "draw 3: 14 is not in [2, 12]", "draw 5: nothing left".
    QStringList problems() const { return _problems; }

    std::uint64_t next64() override;
    std::uint64_t nextBelow(std::uint64_t bound) override;
    std::int64_t nextInRange(std::int64_t low, std::int64_t high) override;

private:
    std::int64_t take(std::int64_t low, std::int64_t high);

    QList<qint64> _values;
    QStringList _problems;
    int _draws = 0;
};
