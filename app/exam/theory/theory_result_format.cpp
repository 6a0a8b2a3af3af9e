/*
 * Turns raw result values into display text through static functions that keep no state. The
 * smaller ones are building blocks: percentLine joins oneDecimal and band, and summary uses all
 * three for the map that QML views read. Changing the rounding or a band limit here therefore
 * changes the views together.
 */
#include "theory_result_format.h"

#include "exam/util/number_text.h"
#include "model/page_args/my_duration.h"
#include "model/theory/theory_exam_result.h"

QString TheoryResultFormat::oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString TheoryResultFormat::band(double percent)
{
    // The unrounded value decides, so 40.96 reads "41.0% - Poor" and 70.96 reads "71.0% - Good".
    // There is no range check: a negative value is "Poor", one above 100 "Excellent".
    if (percent < 41)
        return QStringLiteral("Poor");
    if (percent < 71)
        return QStringLiteral("Good");
    return QStringLiteral("Excellent");
}

QString TheoryResultFormat::percentLine(double percent)
{
    return oneDecimal(percent) + QStringLiteral("% - ") + band(percent);
}

QString TheoryResultFormat::questionScoreText(double score)
{
    return NumberText::shortest(score) + QStringLiteral("% scored");
}

QString TheoryResultFormat::submitMessage(int answered, int total)
{
    QString text =
        QStringLiteral("Submitting ends this attempt. You answered %1 of %2 questions").arg(answered).arg(total);
    // With 5 of 5 answered the difference is 0, and the sentence ends after the question count.
    const int unanswered = total - answered;
    if (unanswered >= 1)
        text += QStringLiteral(" and left %1 unanswered").arg(unanswered);
    return text + QLatin1Char('.');
}

QString TheoryResultFormat::listLine(qint64 questions, qint64 duration, const QString &date)
{
    QString text = QStringLiteral("%1 questions - %2 min").arg(questions).arg(duration);
    if (!date.isEmpty())
        text += QStringLiteral(" - ") + date;
    return text;
}

QString TheoryResultFormat::durationNamed(qint64 seconds)
{
    return MyDuration::secs(seconds).durationStringNamed();
}

QVariantMap TheoryResultFormat::summary(const TheoryExamResult &result)
{
    // Time spent is the sum over the activities, so 65 and 30 seconds give 95; a question without
    // an activity adds nothing. It is separate from the result's duration field.
    qint64 seconds = 0;
    for (const auto &entry : *result.questionActivities)
        seconds += entry.second.time_spent;
    const bool evaluated = result.is_evaluated;
    // Percent, band and marks are filled in for a pending result too: a score_percent of 0 gives
    // the band "Poor". Views must check evaluated before showing them.
    return {
        { QStringLiteral("courseCode"), result.course_code },
        { QStringLiteral("courseId"), double(result.course_id) },
        { QStringLiteral("evaluated"), evaluated },
        { QStringLiteral("headline"),
          evaluated ? oneDecimal(result.score) + QStringLiteral(" marks earned")
                    : QStringLiteral("Awaiting evaluation") },
        { QStringLiteral("statusLine"),
          evaluated ? percentLine(result.score_percent)
                    : QStringLiteral("Your written answers must be evaluated before a final score is available.") },
        { QStringLiteral("statusText"),
          evaluated ? QStringLiteral("Evaluated") : QStringLiteral("Evaluation pending") },
        { QStringLiteral("questions"), double(result.num_of_questions) },
        { QStringLiteral("answered"), double(result.attempted_questions()) },
        { QStringLiteral("duration"), double(result.duration) },
        { QStringLiteral("percent"), result.score_percent },
        { QStringLiteral("percentText"), oneDecimal(result.score_percent) + QLatin1Char('%') },
        { QStringLiteral("band"), band(result.score_percent) },
        { QStringLiteral("marks"), oneDecimal(result.score) },
        { QStringLiteral("timeSpent"), double(seconds) },
        { QStringLiteral("timeSpentText"), QStringLiteral("Time spent: ") + durationNamed(seconds) },
    };
}
