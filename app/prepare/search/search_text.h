#pragma once

#include <QString>

class Question;
class Topic;

// The text rules of the offline search: what of a question or a topic is searched, how a match is
// found whatever the letter case, and the piece of text shown around it.
namespace searchtext {

// The text without its markup: every "<" up to the next ">" removed (a "<" without a later ">"
// stays). What stays readable: the text of <sup> and <sub> in raised or lowered characters ("3²",
// "H₂O"), else marked "^" or "_" ("e^(x+y)", "V_(rms)"); and a blank where a block ends (a
// paragraph, a line break, a list item, a table cell), so the blocks' words do not run together.
QString removeTags(const QString &html);

// Question, options A to E and explanation without markup, joined with one blank (absent parts
// are empty). The answer letter is not searched.
QString questionText(const Question &question);
// Title, description and study note without markup, joined with one blank.
QString topicText(const Topic &topic);

// The text with every character case-folded one for one, so that a position in the folded text is
// the same position in the original (unlike toLower(), which turns "İ" into two characters).
QString fold(const QString &text);

// The query as it is searched: trimmed at both ends. Fewer than minimumQuery characters search
// nothing.
constexpr int minimumQuery = 2;
QString searchedQuery(const QString &typed);
bool isSearchable(const QString &typed);

// The first case-insensitive position of query in text, or -1.
qsizetype find(const QString &text, const QString &query);

// The text around a match at position: from 70 before it to 170 after it, whitespace runs made
// one blank, trimmed, with "... " in front when the text goes on before it and " ..." behind when
// it goes on after it. The position is clamped into the text.
QString snippet(const QString &text, qsizetype position);

// The snippet as rich text with the first case-insensitive match of the trimmed query in bold on
// the given colours, in the snippet's own letters; the plain (escaped) snippet when it holds no
// match.
QString highlight(const QString &snippet, const QString &typedQuery, const QString &color, const QString &background);

}
