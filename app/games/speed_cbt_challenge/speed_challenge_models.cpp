/*
 * Holds the fixed table of run modes and decides whether a chosen option letter answers a
 * question. Judging compares normalised text on both sides, so case, markup and spacing do not
 * count. The lookup of the right letter tries each listed option through the same judgement, which
 * keeps the card shown as right in step with the scoring.
 */
#include "speed_challenge_models.h"

#include <QRegularExpression>

const QList<SpeedChallengeMode> &SpeedChallengeMode::all()
{
    // The values fill the struct's members in declared order; questionCount and timeLimitSeconds
    // are both int, so swapping those members would still compile and give a run of 180 questions
    // in 10 seconds.
    static const QList<SpeedChallengeMode> modes {
        { QStringLiteral("quick_sprint"), QStringLiteral("Quick Sprint"), QStringLiteral("10 questions in 3 minutes"),
          10, 180, QStringLiteral("Light pressure"), QStringLiteral("Warm-up practice") },
        { QStringLiteral("smart_race"), QStringLiteral("Smart Race"), QStringLiteral("20 questions in 7 minutes"), 20,
          420, QStringLiteral("Balanced pace"), QStringLiteral("Balanced speed test") },
        { QStringLiteral("exam_rush"), QStringLiteral("Exam Rush"), QStringLiteral("50 questions in 20 minutes"), 50,
          1200, QStringLiteral("Serious pressure"), QStringLiteral("Serious exam stamina") },
    };
    return modes;
}

std::optional<SpeedChallengeMode> SpeedChallengeMode::byId(const QString &id)
{
    for (const SpeedChallengeMode &mode : all()) {
        if (mode.id == id)
            return mode;
    }
    return std::nullopt;
}

namespace SpeedChallengeAnswers {

QString normalize(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString value = text.trimmed();
    if (value.size() != 1) {
        // Tags go before the spaces collapse, so the gap a tag leaves closes too: "a <i> b"
        // becomes "a  b", then "a b".
        value.remove(tag);
        value.replace(space, QStringLiteral(" "));
        value = value.trimmed();
    }
    return value.toUpper();
}

std::vector<std::pair<QString, QString>> options(const Question &question)
{
    std::vector<std::pair<QString, QString>> list {
        { QStringLiteral("A"), question.option_a },
        { QStringLiteral("B"), question.option_b },
        { QStringLiteral("C"), question.option_c },
        { QStringLiteral("D"), question.option_d },
    };
    if (question.option_e && !question.option_e->trimmed().isEmpty())
        list.emplace_back(QStringLiteral("E"), *question.option_e);
    return list;
}

bool isCorrect(const Question &question, const QString &letter)
{
    const QString answer = normalize(question.answer);
    const QString given = normalize(letter);
    // A question without an answer has no right option (an empty option would otherwise match).
    if (answer.isEmpty())
        return false;
    if (answer == given)
        return true;
    QString optionText;
    for (const auto &[key, text] : options(question)) {
        if (key == given) {
            optionText = text;
            break;
        }
    }
    // A letter that names no listed option leaves optionText empty, which cannot equal the
    // non-empty answer, so the result is false.
    return normalize(optionText) == answer;
}

QString correctLetter(const Question &question)
{
    for (const auto &option : options(question)) {
        // Options with equal text are all judged right, and the earliest is returned: for the
        // answer "Lagos" with B "Lagos" and D "lagos", this gives "B".
        if (isCorrect(question, option.first))
            return option.first;
    }
    return normalize(question.answer);
}

}
