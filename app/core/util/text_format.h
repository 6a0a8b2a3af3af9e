#pragma once

#include <QList>
#include <QString>

// How texts and number choices are put together for the learner's eyes.
namespace TextFormat {

// "" for an empty text, else the first character upper-cased and the rest lower-cased.
QString ucfirst(const QString &text);
// The text with every "<...>" removed; character entities stay as they are.
QString removeHtmlTags(const QString &text);
// The choices of a count up to max: step, 2*step, ... up to max, then max itself when the last
// value falls short of it (max alone for a step below 1).
QList<int> intervalList(int max, int step = 10);

}
