#pragma once

#include <QString>
#include <QStringList>

// The rules every shipped word list obeys: entries of exactly five lower-case letters a to z, no
// surrounding white space, no entry twice within one list. The build's list generator and the
// dictionary load run the same rules. Depends on Qt Core alone.
class WordDictionaryValidation
{
public:
    // Every fault, answers first and then accepted guesses, each list in entry order; empty when
    // both lists are valid. An empty answer list passes (the daily choice fails on it later).
    QStringList validate(const QStringList &answers, const QStringList &acceptedGuesses) const;

private:
    static void validateList(const QString &kind, const QStringList &entries, QStringList &errors);
};
