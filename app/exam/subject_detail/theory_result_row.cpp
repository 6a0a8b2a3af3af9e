/*
 * Formats one theory result as four texts for a QML row. Setting the result computes them all
 * through textsOf and keeps them, so the getters only hand out stored strings.
 */
#include "theory_result_row.h"

#include "exam/util/number_text.h"
#include "model/page_args/my_duration.h"
#include "model/theory/theory_exam_result.h"

TheoryResultRow::TheoryResultRow(QObject *parent)
    : QObject(parent)
{
}

TheoryResultRow::~TheoryResultRow() = default;

// The duration formatter takes seconds, so 90 minutes go in as 5400 and come out as "1hr 30mins".
QString TheoryResultRow::durationText(qint64 minutes)
{
    return MyDuration::secs(minutes * 60).durationStringNamed();
}

TheoryResultRow::Texts TheoryResultRow::textsOf(const TheoryExamResult &result)
{
    return { result.course_code, durationText(result.duration),
             QString::number(result.attempted_questions()) + QLatin1Char('/')
                 + QString::number(result.num_of_questions),
             QString::number(NumberText::roundedHalfAwayFromZero(result.score_percent, 1), 'f', 1) };
}

// A value of another type leaves the default Texts, so the row turns blank instead of keeping the
// previous result. The fields are all set before the one signal they share.
void TheoryResultRow::setResult(const QVariant &result)
{
    _result = result;
    Texts texts;
    if (_result.metaType() == QMetaType::fromType<TheoryExamResult>())
        texts = textsOf(*static_cast<const TheoryExamResult *>(_result.constData()));
    _courseCode = texts.courseCode;
    _timeText = texts.time;
    _attemptsText = texts.attempts;
    _percentText = texts.percent;
    emit resultChanged();
}
