/*
 * Turns a tally of answers into score and coverage percentages. All four figures divide by base(),
 * which is at least 1, so an empty tally gives 0 and not a division by zero. The limited figures
 * go through percentOf; the others use the same formula without the clamp.
 */
#include "user_performance.h"

#include "model/json/json_fields.h"

#include <algorithm>

namespace {

double percentOf(qint64 count, double base)
{
    return std::clamp(static_cast<double>(count) / base * 100.0, 0.0, 100.0);
}

}

UserPerformance::UserPerformance(qint64 numOfAttempts, qint64 numOfCorrectAttempts, qint64 numOfQuestions)
    : numOfAttempts(numOfAttempts)
    , numOfCorrectAttempts(numOfCorrectAttempts)
    , numOfQuestions(numOfQuestions)
{
}

UserPerformance UserPerformance::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("UserPerformance"));
    return UserPerformance(r.required<qint64>("numOfAttempts"), r.required<qint64>("numOfCorrectAttempts"),
                           r.required<qint64>("numOfQuestions"));
}

Json UserPerformance::toJson() const
{
    return JsonWriter()
        .put("numOfAttempts", numOfAttempts)
        .put("numOfCorrectAttempts", numOfCorrectAttempts)
        .put("numOfQuestions", numOfQuestions)
        .take();
}

// With 6 answers, 4 correct and 10 questions the base is 10: score 40, coverage 60. With 8
// answers, 5 correct and 5 questions the comparison fails on equality, so the base is 8: score
// 62.5, coverage 100.
double UserPerformance::base() const
{
    if (numOfQuestions < 1)
        return 1.0;
    if (numOfQuestions > numOfCorrectAttempts)
        return static_cast<double>(numOfQuestions);
    // Here numOfAttempts >= numOfCorrectAttempts >= numOfQuestions >= 1 for a sound tally; a tally
    // with fewer attempts than correct answers must not divide by zero.
    return numOfAttempts > 0 ? static_cast<double>(numOfAttempts) : 1.0;
}

double UserPerformance::scorePercent() const
{
    return percentOf(numOfCorrectAttempts, base());
}

double UserPerformance::coveragePercent() const
{
    return percentOf(numOfAttempts, base());
}

double UserPerformance::unclampedScorePercent() const
{
    return static_cast<double>(numOfCorrectAttempts) / base() * 100.0;
}

double UserPerformance::unclampedCoveragePercent() const
{
    // With 12 answers, 4 correct and 10 questions this gives 120, where coveragePercent() gives
    // 100.
    return static_cast<double>(numOfAttempts) / base() * 100.0;
}

QString UserPerformance::toString() const
{
    return QStringLiteral("numOfAttempts = %1, numOfCorrectAttempts = %2, numOfQuestions = %3")
        .arg(numOfAttempts)
        .arg(numOfCorrectAttempts)
        .arg(numOfQuestions);
}
