#pragma once

#include "model/content/course.h"
#include "model/content/question.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>
#include <vector>

// The records of the Speed CBT Challenge: its three modes, a drawn question, the outcome of one
// question, the outcome of scoring one answer and the summary of a finished run.

struct SpeedChallengeMode
{
    QString id;
    QString title;
    QString description;
    int questionCount = 0;
    int timeLimitSeconds = 0;
    QString paceTag;
    QString purposeTag;

    // The time limit over the question count, the fraction dropped (18, 21 and 24).
    int secondsPerQuestion() const { return questionCount > 0 ? timeLimitSeconds / questionCount : 0; }
    bool operator==(const SpeedChallengeMode &other) const { return id == other.id; }

    // In the order of the mode cards: "quick_sprint", "smart_race", "exam_rush".
    static const QList<SpeedChallengeMode> &all();
    // The mode with that id, or none.
    static std::optional<SpeedChallengeMode> byId(const QString &id);
};

// One drawn question with its subject.
struct SpeedChallengeQuestion
{
    Course course;
    Question question;
};

// The outcome of one question of a run.
struct SpeedChallengeQuestionResult
{
    Question question;
    Course course;
    QString correctAnswer;                 // the question's answer, normalised
    std::optional<QString> selectedAnswer; // "A" to "E"; none when not answered
    bool isCorrect = false;
    bool timedOut = false; // left unanswered when the time ran out
    int secondsTaken = 0;
    int points = 0; // negative for a wrong answer
};

// The outcome of scoring one answer.
struct SpeedChallengeScoreEvent
{
    int points = 0;     // the change of the score
    int streak = 0;     // the new current streak
    int bestStreak = 0; // the new best streak
    QString feedback;   // shown under the question
};

// The summary of a finished run. A value: the review page holds its own copy.
class SpeedChallengeResult
{
    Q_GADGET
    QML_VALUE_TYPE(speedChallengeResult)
    Q_PROPERTY(int totalQuestions MEMBER totalQuestions CONSTANT)
    Q_PROPERTY(int correct MEMBER correct CONSTANT)
    Q_PROPERTY(int wrong MEMBER wrong CONSTANT)
    Q_PROPERTY(int unanswered MEMBER unanswered CONSTANT)
    Q_PROPERTY(double score READ scoreValue CONSTANT)
    Q_PROPERTY(double accuracy MEMBER accuracy CONSTANT)
    Q_PROPERTY(int secondsUsed MEMBER secondsUsed CONSTANT)
    Q_PROPERTY(double averageSeconds MEMBER averageSeconds CONSTANT)
    Q_PROPERTY(int bestStreak MEMBER bestStreak CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(int resultCount READ resultCount CONSTANT)

public:
    int totalQuestions = 0;
    int correct = 0;
    int wrong = 0;
    int unanswered = 0;
    qint64 score = 0;
    double accuracy = 0; // percent of totalQuestions
    int secondsUsed = 0;
    double averageSeconds = 0; // over the answered questions
    int bestStreak = 0;
    QString title;
    QString message;
    std::vector<SpeedChallengeQuestionResult> questionResults; // in question order

    double scoreValue() const { return double(score); }
    int resultCount() const { return int(questionResults.size()); }
};

Q_DECLARE_METATYPE(SpeedChallengeResult)

// Reading and judging a question's answer.
namespace SpeedChallengeAnswers {

// Trims; a text that is not then exactly one character loses every tag, each run of white space
// becomes one space and it is trimmed again; then upper-cased. " b " gives "B", "<p> B </p>" gives
// "B", "<b>Lagos</b>  state" gives "LAGOS STATE".
QString normalize(const QString &text);

// The options of the question in the order A to E: "A" to "D" always, "E" only when option_e is
// present and not blank.
std::vector<std::pair<QString, QString>> options(const Question &question);

// Whether the option letter answers the question: the normalised answer equals the letter, or the
// normalised text of the option the letter names (so an answer stored as the option's text is
// judged by text). A question whose answer is blank is judged wrong for every letter.
bool isCorrect(const Question &question, const QString &letter);

// The letter of the option that the answer cards show as right: the first option, A to E, that
// isCorrect accepts; when none does, the normalised answer itself (which then matches no card).
QString correctLetter(const Question &question);

}
