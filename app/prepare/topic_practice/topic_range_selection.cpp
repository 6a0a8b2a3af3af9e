/*
 * Keeps a topic's ticks as a list of ranges, either one all range or single tiles in ticking
 * order. Tiles are not stored: tiles() derives them from the count and the ranges, and both
 * toggles edit only the ranges.
 */
#include "topic_range_selection.h"

#include <algorithm>

std::vector<TopicRangeSelection::Tile> TopicRangeSelection::tiles() const
{
    std::vector<Tile> shown;
    const bool all = allOn();
    for (qint64 start = 0; start < _count; start += 10) {
        Tile tile;
        tile.start = start;
        // Ends are inclusive: 25 questions give 0-9, 10-19 and 20-24, the last from min(29, 24).
        tile.end = std::min(start + 9, _count - 1);
        tile.ticked = all || std::any_of(_ranges.begin(), _ranges.end(), [start](const QuestionRange &range) {
                          return !range.isAll && range.start == start;
                      });
        shown.push_back(tile);
    }
    return shown;
}

void TopicRangeSelection::toggleTile(qint64 start)
{
    const std::vector<Tile> shown = tiles();
    const auto tapped =
        std::find_if(shown.begin(), shown.end(), [start](const Tile &tile) { return tile.start == start; });
    if (tapped == shown.end())
        return;
    // With 25 questions and all on, tapping start 10 leaves 0-9 and 20-24; a lone tile leaves
    // nothing ticked.
    if (allOn()) {
        _ranges.clear();
        for (const Tile &tile : shown)
            if (tile.start != start)
                _ranges.push_back(QuestionRange { tile.start, tile.end, false });
        return;
    }
    const auto sameStart = [start](const QuestionRange &range) { return range.start == start; };
    if (std::any_of(_ranges.begin(), _ranges.end(), sameStart)) {
        _ranges.erase(std::remove_if(_ranges.begin(), _ranges.end(), sameStart), _ranges.end());
        return;
    }
    _ranges.push_back(QuestionRange { tapped->start, tapped->end, false });
}

bool TopicRangeSelection::toggleAll()
{
    if (_count <= 0)
        return false;
    // Read before the clear, because allOn() looks at the first range.
    const bool wasOn = allOn();
    _ranges.clear();
    if (!wasOn)
        _ranges.push_back(QuestionRange::forAll(_count - 1));
    return true;
}
