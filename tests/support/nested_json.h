#pragma once

#include <QByteArray>

#include <algorithm>

// JSON text of `levels` nested arrays and objects around `inner` (a number by default), from the
// outside in: lists alone ("[[[1]]]"), or a list and an object {"a": ...} by turns.
inline QByteArray nestedJson(int levels, bool withObjects = false, const QByteArray &inner = "1")
{
    QByteArray opening;
    QByteArray closing;
    for (int level = 0; level < levels; ++level) {
        const bool object = withObjects && level % 2 == 1;
        opening += object ? QByteArray(R"({"a":)") : QByteArray("[");
        closing += object ? '}' : ']';
    }
    std::reverse(closing.begin(), closing.end());
    return opening + inner + closing;
}

// JSON text of about `bytes` bytes: one list of lists nested `levels` deep ("[[[]]]" for 3), as
// many as fit, so the text holds about levels / (2 x levels + 1) values a byte.
inline QByteArray wideAndDeepJson(qsizetype bytes, int levels)
{
    const QByteArray block = nestedJson(levels, false, "");
    QByteArray text = "[" + block;
    text.reserve(bytes);
    while (text.size() + block.size() + 2 <= bytes)
        text += ',' + block;
    return text + ']';
}
