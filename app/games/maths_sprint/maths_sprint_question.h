#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed tables of Maths Sprint (categories, difficulties, modes) and the records of one
// question and of one answered or skipped question.

struct MathsSprintCategory
{
    QString id;
    QString title;
    QString description;
    QString icon; // Material icon name
};

struct MathsSprintDifficulty
{
    QString id;
    QString title;
    QString description;
    int level = 1; // 1 easy, 2 medium, anything else hard
};

struct MathsSprintMode
{
    QString id;
    QString title;
    QString description;
    std::optional<int> durationSeconds; // timed modes
    std::optional<int> questionCount;   // the counted mode
    bool isTimed = false;
    QString purposeTag;
    QString paceTag;
};

enum class MathsSprintAnswerType { Number, Fraction, Percentage };

// Made only by MathsSprintQuestionGenerator.
struct MathsSprintQuestion
{
    QString id;
    QString questionText;
    QString answer;              // the canonical answer
    QStringList acceptedAnswers; // the answer and its accepted alternative forms
    MathsSprintCategory category;
    MathsSprintDifficulty difficulty;
    MathsSprintAnswerType answerType = MathsSprintAnswerType::Number;
    QString explanation;
};

// One answered or skipped question of a run.
struct MathsSprintQuestionResult
{
    QString questionText;
    QString correctAnswer;
    std::optional<QString> userAnswer; // as typed; none when skipped
    bool isCorrect = false;
    bool skipped = false;
    int secondsTaken = 1; // at least 1
    int points = 0;       // positive when right, -10 when wrong, 0 when skipped
    QString explanation;
    MathsSprintCategory category;
    MathsSprintDifficulty difficulty;
};

namespace MathsSprintTables {

// In display order.
const QList<MathsSprintCategory> &categories();
const QList<MathsSprintDifficulty> &difficulties();
const QList<MathsSprintMode> &modes();

// The entry with that id, or none.
std::optional<MathsSprintCategory> category(const QString &id);
std::optional<MathsSprintDifficulty> difficulty(const QString &id);
std::optional<MathsSprintMode> mode(const QString &id);

}
