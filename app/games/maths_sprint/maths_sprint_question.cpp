/*
 * Holds the selectable categories, difficulties and modes as constant lists and finds entries by
 * id. Each list is built on the first call and then lives until the program ends, so the returned
 * references stay valid. The ids are more than labels: the controller and the question generator
 * compare against them, so renaming one here means changing it there too.
 */
#include "maths_sprint_question.h"

namespace MathsSprintTables {

const QList<MathsSprintCategory> &categories()
{
    // The generator picks its question type by these ids, and an id it does not know gets
    // arithmetic questions. The controller also compares against "word_problems" when scoring.
    static const QList<MathsSprintCategory> table {
        { QStringLiteral("arithmetic"), QStringLiteral("Basic Arithmetic"),
          QStringLiteral("Addition, subtraction, multiplication, and division."), QStringLiteral("calculate") },
        { QStringLiteral("fractions"), QStringLiteral("Fractions"),
          QStringLiteral("Simple fraction operations and fraction of a number."), QStringLiteral("pie_chart_outline") },
        { QStringLiteral("percentages"), QStringLiteral("Percentages"),
          QStringLiteral("Percentage of numbers, increases, and conversions."), QStringLiteral("percent") },
        { QStringLiteral("algebra"), QStringLiteral("Algebra Basics"),
          QStringLiteral("Simple equations, missing values, and substitution."), QStringLiteral("functions") },
        { QStringLiteral("indices"), QStringLiteral("Indices"), QStringLiteral("Powers and simple index expressions."),
          QStringLiteral("exposure") },
        { QStringLiteral("patterns"), QStringLiteral("Number Patterns"),
          QStringLiteral("Find missing terms in clear number sequences."), QStringLiteral("timeline") },
        { QStringLiteral("word_problems"), QStringLiteral("Word Problems"),
          QStringLiteral("Short everyday maths problems for exam confidence."), QStringLiteral("menu_book") },
    };
    return table;
}

const QList<MathsSprintDifficulty> &difficulties()
{
    // The last number is the level, and it alone decides how hard the generated questions are; the
    // id plays no part in that.
    static const QList<MathsSprintDifficulty> table {
        { QStringLiteral("easy"), QStringLiteral("Easy"),
          QStringLiteral("Small numbers and quick one-step calculations."), 1 },
        { QStringLiteral("medium"), QStringLiteral("Medium"), QStringLiteral("Bigger numbers with moderate reasoning."),
          2 },
        { QStringLiteral("hard"), QStringLiteral("Hard"), QStringLiteral("Exam-style mental maths under pressure."),
          3 },
    };
    return table;
}

const QList<MathsSprintMode> &modes()
{
    // Duration, question count and the timed flag must agree. The timed rows have seconds and no
    // count, so they run on until time is up; the counted row has 20 questions and no seconds.
    static const QList<MathsSprintMode> table {
        { QStringLiteral("quick_sprint"), QStringLiteral("Quick Sprint"),
          QStringLiteral("60 seconds, unlimited questions"), 60, std::nullopt, true, QStringLiteral("Warm-up"),
          QStringLiteral("Fast") },
        { QStringLiteral("brain_race"), QStringLiteral("Brain Race"), QStringLiteral("2 minutes, unlimited questions"),
          120, std::nullopt, true, QStringLiteral("Balanced practice"), QStringLiteral("Steady") },
        { QStringLiteral("exam_power_sprint"), QStringLiteral("Exam Power Sprint"),
          QStringLiteral("5 minutes, unlimited questions"), 300, std::nullopt, true, QStringLiteral("Serious practice"),
          QStringLiteral("Endurance") },
        { QStringLiteral("accuracy_challenge"), QStringLiteral("Accuracy Challenge"),
          QStringLiteral("20 questions, track total time"), std::nullopt, 20, false, QStringLiteral("Careful practice"),
          QStringLiteral("Focused") },
    };
    return table;
}

namespace {
// Works for any row type with an id member. The match is exact and case-sensitive, the first hit
// wins, and the caller gets a copy, so changing it does not touch the table.
template <typename T>
std::optional<T> sprintEntryById(const QList<T> &table, const QString &id)
{
    for (const T &entry : table)
        if (entry.id == id)
            return entry;
    return std::nullopt;
}
}

std::optional<MathsSprintCategory> category(const QString &id)
{
    return sprintEntryById(categories(), id);
}

std::optional<MathsSprintDifficulty> difficulty(const QString &id)
{
    return sprintEntryById(difficulties(), id);
}

std::optional<MathsSprintMode> mode(const QString &id)
{
    return sprintEntryById(modes(), id);
}

}
