#pragma once

#include "model/page_args/question_range.h"

#include <QString>

#include <algorithm>

#include <unordered_set>
#include <vector>

// The ranges of question positions ticked for one topic of n loaded questions: tiles of ten
// (1 - 10, 11 - 20, ..., the last one shorter) and the all tile. Positions only, so the objective
// and the theory pages share it.
class TopicRangeSelection
{
public:
    struct Tile
    {
        qint64 start = 0;
        qint64 end = 0;
        bool ticked = false;
        QString label() const { return QStringLiteral("%1 - %2").arg(start + 1).arg(end + 1); }
    };

    explicit TopicRangeSelection(qint64 count = 0)
        : _count(count)
    {
    }

    qint64 count() const { return _count; }
    const std::vector<QuestionRange> &ranges() const { return _ranges; }
    // The all range is first in the list when it is on.
    bool allOn() const { return !_ranges.empty() && _ranges.front().isAll; }
    std::vector<Tile> tiles() const;

    // A tile whose start is ticked is unticked (every range of that start goes); otherwise its
    // range is appended, so the exam takes the tiles in the order they were ticked. While all is
    // on, a tapped tile turns the selection into every other tile, in tile order.
    void toggleTile(qint64 start);
    // Ticks all (replacing any tiles) or, when all is on, clears everything. False, and nothing
    // changes, when the topic has no questions.
    bool toggleAll();

private:
    qint64 _count;
    std::vector<QuestionRange> _ranges;
};

// The questions that the ticked ranges of each topic name, topic after topic in the given order
// and range after range as ticked; a question already gathered (the same id in two chosen
// topics) is not taken again. Q is Question or TheoryQuestion.
template <typename Q>
std::vector<Q>
gatherRangedQuestions(const std::vector<std::pair<const std::vector<Q> *, const std::vector<QuestionRange> *>> &topics)
{
    std::vector<Q> gathered;
    std::unordered_set<qint64> taken;
    for (const auto &[questions, ranges] : topics) {
        if (!questions || !ranges)
            continue;
        const qint64 count = qint64(questions->size());
        for (const QuestionRange &range : *ranges) {
            for (qint64 position = std::max<qint64>(0, range.start); position <= range.end && position < count;
                 ++position) {
                const Q &question = (*questions)[std::size_t(position)];
                if (taken.insert(question.id).second)
                    gathered.push_back(question);
            }
        }
    }
    return gathered;
}
