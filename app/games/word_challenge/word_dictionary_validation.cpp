/*
 * Checks each word list in one pass and collects the faults as readable messages instead of
 * stopping at the first. Well-formed words take a fast path as packed numbers; the rest go through
 * text checks that find the message to give.
 */
#include "word_dictionary_validation.h"

#include <QRegularExpression>
#include <QSet>

#include <unordered_set>

namespace {

// A word of exactly five letters a to z as a 25-bit number (five bits a letter), else -1. The
// shipped lists hold thousands of such words: this keeps their check and duplicate search cheap.
qint32 packedWord(const QString &entry)
{
    if (entry.size() != 5)
        return -1;
    qint32 packed = 0;
    for (const QChar c : entry) {
        const char16_t unit = c.unicode();
        if (unit < u'a' || unit > u'z')
            return -1;
        // Letters count from 1 to 26, which fits five bits: "ab" packs to 1 * 32 + 2 = 34.
        // Different words give different numbers, and none is negative, which leaves -1 free to
        // mean "not a word".
        packed = (packed << 5) | qint32(unit - u'a' + 1);
    }
    return packed;
}

} // namespace

QStringList WordDictionaryValidation::validate(const QStringList &answers, const QStringList &acceptedGuesses) const
{
    QStringList errors;
    // Each call keeps its own sets of seen entries, so a word found in both lists is not a
    // duplicate.
    validateList(QStringLiteral("Answer"), answers, errors);
    validateList(QStringLiteral("Accepted guess"), acceptedGuesses, errors);
    return errors;
}

void WordDictionaryValidation::validateList(const QString &kind, const QStringList &entries, QStringList &errors)
{
    static const QRegularExpression wordPattern(QStringLiteral("^[a-z]{5}$"));
    std::unordered_set<qint32> seenWords;
    seenWords.reserve(std::size_t(entries.size()));
    QSet<QString> seenOthers;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString &entry = entries[i];
        const auto quoted = [&entry] { return QLatin1Char('"') + entry + QLatin1Char('"'); };
        const qint32 packed = packedWord(entry);
        bool duplicate = false;
        if (packed >= 0) {
            duplicate = !seenWords.insert(packed).second;
        } else {
            // One format fault is reported per entry, the first that applies: " Abcde" is reported
            // for its white space, not for its capital.
            if (entry.isEmpty())
                errors.append(kind + QStringLiteral(" entry ") + QString::number(i + 1) + QStringLiteral(" is empty."));
            else if (entry != entry.trimmed())
                errors.append(kind + QLatin1Char(' ') + quoted() + QStringLiteral(" has surrounding whitespace."));
            else if (entry != entry.toLower())
                errors.append(kind + QLatin1Char(' ') + quoted() + QStringLiteral(" is not lowercase."));
            else if (!wordPattern.match(entry).hasMatch())
                errors.append(kind + QLatin1Char(' ') + quoted()
                              + QStringLiteral(" must contain exactly five lowercase letters."));
            // Malformed entries have no packed number, so their repeats are found by text. A
            // repeat adds a second message: two empty entries give two "is empty" faults and one
            // "is duplicated".
            duplicate = seenOthers.contains(entry);
            seenOthers.insert(entry);
        }
        if (duplicate)
            errors.append(kind + QLatin1Char(' ') + quoted() + QStringLiteral(" is duplicated."));
    }
}
