// wordlists: writes the Word Challenge's two word list assets.
//
//   wordlists --answers content-src/word_challenge/answers.txt
//             --dictionary /usr/share/dict/british-english --dictionary /usr/share/dict/american-english
//             --output <build>/data/assets/word_challenge
//
// The answers are the project's own hand-picked list (one word a line, "#" comments and blank lines
// skipped), kept in file order. The accepted guesses are every five-letter lower-case word of the
// system dictionaries that is not an answer, sorted. Both lists are checked with the game's own
// rules, and every answer must be a dictionary word (a typo would otherwise become a daily word);
// any fault is printed and fails the build.
#include "games/word_challenge/word_dictionary_validation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

bool readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "wordlists: cannot read %s (run scripts/setup for the system word lists)\n",
                     qPrintable(path));
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    lines = text.split(QLatin1Char('\n'));
    return true;
}

bool writeArray(const QString &path, const QStringList &words)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "wordlists: cannot write %s\n", qPrintable(path));
        return false;
    }
    file.write(QJsonDocument(QJsonArray::fromStringList(words)).toJson(QJsonDocument::Compact));
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        { QStringLiteral("answers"), QStringLiteral("The hand-picked answer list."), QStringLiteral("file") });
    parser.addOption(
        { QStringLiteral("dictionary"), QStringLiteral("A system word list (repeatable)."), QStringLiteral("file") });
    parser.addOption(
        { QStringLiteral("output"), QStringLiteral("The asset folder to write."), QStringLiteral("folder") });
    parser.process(app);
    if (!parser.isSet(QStringLiteral("answers")) || !parser.isSet(QStringLiteral("output"))
        || parser.values(QStringLiteral("dictionary")).isEmpty()) {
        std::fprintf(stderr, "wordlists: --answers, --dictionary and --output are required\n");
        return 2;
    }

    QStringList lines;
    if (!readLines(parser.value(QStringLiteral("answers")), lines))
        return 1;
    QStringList answers;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        answers.append(line);
    }
    if (answers.isEmpty()) {
        std::fprintf(stderr, "wordlists: the answer list is empty\n");
        return 1;
    }

    static const QRegularExpression fiveLetters(QStringLiteral("^[a-z]{5}$"));
    QSet<QString> dictionary;
    for (const QString &path : parser.values(QStringLiteral("dictionary"))) {
        QStringList words;
        if (!readLines(path, words))
            return 1;
        for (const QString &word : words) {
            if (fiveLetters.match(word).hasMatch())
                dictionary.insert(word);
        }
    }

    QStringList errors = WordDictionaryValidation().validate(answers, {});
    for (const QString &answer : answers) {
        if (fiveLetters.match(answer).hasMatch() && !dictionary.contains(answer))
            errors.append(QStringLiteral("Answer \"%1\" is not in the system word lists.").arg(answer));
    }
    QSet<QString> answerSet(answers.begin(), answers.end());
    QStringList accepted;
    for (const QString &word : dictionary) {
        if (!answerSet.contains(word))
            accepted.append(word);
    }
    accepted.sort();
    errors += WordDictionaryValidation().validate({}, accepted);
    if (!errors.isEmpty()) {
        for (const QString &error : errors)
            std::fprintf(stderr, "wordlists: %s\n", qPrintable(error));
        return 1;
    }

    const QString output = parser.value(QStringLiteral("output"));
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "wordlists: cannot make %s\n", qPrintable(output));
        return 1;
    }
    if (!writeArray(output + QStringLiteral("/answer_words.json"), answers)
        || !writeArray(output + QStringLiteral("/accepted_guesses.json"), accepted))
        return 1;
    std::printf("wordlists: %lld answers, %lld further accepted guesses\n", qlonglong(answers.size()),
                qlonglong(accepted.size()));
    return 0;
}
