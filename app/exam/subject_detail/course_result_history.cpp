#include "course_result_history.h"

#include "exam/exam_log.h"
#include "exam/util/number_text.h"
#include "model/exam/exam_course_result.h"
#include "storage/database/exam_course_result_db.h"
#include "support/async.h"

#include <QCoro/QCoroTask>

#include <QStringList>

CourseResultHistory::CourseResultHistory(QObject *parent)
    : QAbstractListModel(parent)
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
    if (_complete)
        start();
}

void CourseResultHistory::setCourseCode(const QString &code)
{
    if (_courseCode == code)
        return;
    _courseCode = code;
    emit courseChanged();
    emit stateChanged();
}

QString CourseResultHistory::heading() const
{
    return QStringLiteral("Previous ") + _courseCode + QStringLiteral(" Results");
}

QString CourseResultHistory::accessibleLabel() const
{
    QStringList parts;
    for (const Bar &bar : _bars)
        parts << QString::number(NumberText::roundedHalfAwayFromZero(bar.percent), 'f', 0) + QStringLiteral(" percent");
    return QStringLiteral("Previous ") + _courseCode + QStringLiteral(" results. ") + parts.join(QStringLiteral(", "));
}

int CourseResultHistory::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_bars.size());
}

QVariant CourseResultHistory::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_bars.size()))
        return {};
    const Bar &bar = _bars[std::size_t(index.row())];
    switch (role) {
    case PercentRole:
        return bar.percent;
    case PercentTextRole:
        return NumberText::shortest(bar.percent);
    case DateTextRole:
        return bar.date;
    case TitleRole:
        return bar.title;
    default:
        return {};
    }
}

QHash<int, QByteArray> CourseResultHistory::roleNames() const
{
    return { { PercentRole, "percent" },
             { PercentTextRole, "percentText" },
             { DateTextRole, "dateText" },
             { TitleRole, "title" } };
}

QString CourseResultHistory::dateAt(int x) const
{
    if (x < 0 || x >= int(_bars.size()))
        return {};
    return _bars[std::size_t(x)].date;
}

CourseResultHistory::Bar CourseResultHistory::barOf(const ExamCourseResult &result)
{
    return { result.scorePercent(), result.created_at.value_or(QString()).left(10), result.title };
}

void CourseResultHistory::componentComplete()
{
    _complete = true;
    start();
}

void CourseResultHistory::start()
{
    if (_courseId <= 0)
        return;
    _loading = true;
    emit stateChanged();
    spawn(load(_courseId, ++_generation));
}

QCoro::Task<void> CourseResultHistory::load(qint64 courseId, int generation)
{
    std::vector<ExamCourseResult> rows;
    try {
        rows = co_await guarded(this, ExamCourseResultDb().fetchByCourseId(courseId, limit));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        // The chart is left out: a subject's history is a side view of its result.
        qCWarning(lcExam) << "the results of subject" << courseId << "could not be read:" << error.what();
    }
    if (generation != _generation)
        co_return;
    beginResetModel();
    _bars.clear();
    for (const ExamCourseResult &row : rows)
        _bars.push_back(barOf(row));
    endResetModel();
    _loading = false;
    emit stateChanged();
}
