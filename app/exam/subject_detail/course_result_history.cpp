/*
 * Reads a subject's results from the database and puts them as rows into the list model behind the
 * chart. Setting the subject on a complete view starts a reload, and loadPage() fills the model
 * only if no newer load has begun since. The spoken label is built from the same rows, so it is
 * announced again when they or the course code change.
 */
#include "course_result_history.h"

#include "core/lists/row_list_model.h"
#include "exam/exam_log.h"
#include "exam/util/number_text.h"
#include "model/exam/exam_course_result.h"
#include "storage/database/exam_course_result_db.h"
#include "support/async.h"

#include <QCoro/QCoroTask>

#include <QStringList>

CourseResultHistory::CourseResultHistory(QObject *parent)
    : PageController(parent)
    , _bars(new RowListModel({ "percent", "percentText", "dateText", "title" }, this))
{
}

CourseResultHistory::~CourseResultHistory() = default;

void CourseResultHistory::setCourseId(qint64 id)
{
    if (_courseId == id)
        return;
    _courseId = id;
    emit courseChanged();
    // A subject given after the view was made (the embedding view loaded it first) is read then.
    if (isComplete())
        reload();
}

void CourseResultHistory::setCourseCode(const QString &code)
{
    if (_courseCode == code)
        return;
    _courseCode = code;
    emit courseChanged();
    emit accessibleLabelChanged();
}

QString CourseResultHistory::heading() const
{
    return QStringLiteral("Previous ") + _courseCode + QStringLiteral(" Results");
}

QString CourseResultHistory::accessibleLabel() const
{
    QStringList parts;
    // Rounded to whole percents for reading aloud: 66.65 becomes "67 percent", 62.5 becomes "63
    // percent".
    for (const QVariantMap &bar : _bars->rows())
        parts << QString::number(NumberText::roundedHalfAwayFromZero(bar.value(QStringLiteral("percent")).toDouble()),
                                 'f', 0)
                + QStringLiteral(" percent");
    return QStringLiteral("Previous ") + _courseCode + QStringLiteral(" results. ") + parts.join(QStringLiteral(", "));
}

QString CourseResultHistory::dateAt(int x) const
{
    return _bars->get(x).value(QStringLiteral("dateText")).toString();
}

CourseResultHistory::Bar CourseResultHistory::barOf(const ExamCourseResult &result)
{
    // A result without a creation time gets an empty date.
    return { result.scorePercent(), result.created_at.value_or(QString()).left(10), result.title };
}

QCoro::Task<void> CourseResultHistory::loadPage()
{
    // Both are taken before the wait, as another subject may be set during it.
    const qint64 courseId = _courseId;
    const int load = currentLoad();
    std::vector<ExamCourseResult> read;
    try {
        read = co_await guarded(this, ExamCourseResultDb().fetchByCourseId(courseId, limit));
    } catch (const OwnerGone &) {
        // Passed on without a log entry: the owner's end is not a failed read.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "the results of subject" << courseId << "could not be read:" << error.what();
        throw;
    }
    // A newer load has started meanwhile; these rows would overwrite its results with those of an
    // earlier request.
    if (load != currentLoad())
        co_return;
    QList<QVariantMap> rows;
    for (const ExamCourseResult &result : read) {
        const Bar bar = barOf(result);
        rows.append({ { QStringLiteral("percent"), bar.percent },
                      { QStringLiteral("percentText"), NumberText::shortest(bar.percent) },
                      { QStringLiteral("dateText"), bar.date },
                      { QStringLiteral("title"), bar.title } });
    }
    _bars->setRows(std::move(rows));
    emit accessibleLabelChanged();
}
