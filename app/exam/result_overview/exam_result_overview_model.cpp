/*
 * Turns a scored exam into list rows and the figures above them. Setting an exam swaps the shared
 * pointer and recomputes the hero inside one model reset, and the getters and rows then read those
 * two members. Without a result the list is empty and the texts are blank. Opening a subject
 * passes the exam and the chosen subject on to the router.
 */
#include "exam_result_overview_model.h"

#include "core/routes/router.h"
#include "exam/util/number_text.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"

ExamResultOverviewModel::ExamResultOverviewModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

QVariant ExamResultOverviewModel::exam() const
{
    return _exam ? QVariant::fromValue(_exam) : QVariant();
}

void ExamResultOverviewModel::setExam(const QVariant &exam)
{
    // A variant that holds no exam pointer clears the exam instead of being ignored.
    setExam(exam.canConvert<std::shared_ptr<Exam>>() ? exam.value<std::shared_ptr<Exam>>() : nullptr);
}

void ExamResultOverviewModel::setExam(std::shared_ptr<Exam> exam)
{
    beginResetModel();
    _exam = std::move(exam);
    // scored() reads _exam, so the exam must be assigned first. An unscored exam gets a default
    // hero because band() and successAccent() return its fields without asking scored().
    _hero =
        scored() ? ResultHero::make(_exam->examResult->wholeScore(), int(_exam->exam_courses.size())) : ResultHero();
    endResetModel();
    emit examChanged();
}

bool ExamResultOverviewModel::scored() const
{
    return _exam && _exam->examResult.has_value();
}

bool ExamResultOverviewModel::detailsAllowed() const
{
    return scored() && _exam->examResult->show_result;
}

int ExamResultOverviewModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !scored())
        return 0;
    return int(_exam->examResult->examCourseResults.size());
}

QVariant ExamResultOverviewModel::data(const QModelIndex &index, int role) const
{
    // rowCount() is 0 without a result, so this check also guards the dereferences of _exam and
    // examResult below.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ExamCourseResult &subject = _exam->examResult->examCourseResults[std::size_t(index.row())];
    QString code;
    // A result without its own course takes the code from the exam's subject at the same position;
    // beyond that list the code stays empty.
    if (subject.course)
        code = subject.course->course_code;
    else if (std::size_t(index.row()) < _exam->exam_courses.size())
        code = _exam->exam_courses[std::size_t(index.row())].course.course_code;
    const QString percent = QString::number(subject.wholePercent()) + QLatin1Char('%');
    const QString counts = QString::number(subject.score) + QStringLiteral(" correct \u2022 ")
        + QString::number(subject.attempted) + QStringLiteral(" attempted \u2022 ")
        + QString::number(subject.num_of_questions) + QStringLiteral(" questions");
    switch (role) {
    case CourseCodeRole:
        return code;
    case PercentTextRole:
        return percent;
    case CountsTextRole:
        return counts;
    case DetailsAllowedRole:
        return detailsAllowed();
    case AccessibleTextRole:
        return code + QStringLiteral(", ") + percent + QStringLiteral(", ") + counts;
    default:
        return {};
    }
}

QHash<int, QByteArray> ExamResultOverviewModel::roleNames() const
{
    return {
        { CourseCodeRole, "courseCode" },         { PercentTextRole, "percentText" },
        { CountsTextRole, "countsText" },         { DetailsAllowedRole, "detailsAllowed" },
        { AccessibleTextRole, "accessibleText" },
    };
}

bool ExamResultOverviewModel::openSubject(int row)
{
    // Rows are counted from examCourseResults but opened from exam_courses, so one position must
    // mean the same subject in both lists.
    if (!detailsAllowed() || row < 0 || std::size_t(row) >= _exam->exam_courses.size())
        return false;
    SubjectResultDetailArgs args { _exam, _exam->exam_courses[std::size_t(row)] };
    return Router::instance().push(QStringLiteral("/subject-result-details-page"), QVariant::fromValue(args))
        != nullptr;
}

void ExamResultOverviewModel::openStudyCoach()
{
    Router::instance().push(QStringLiteral("/study-coach"));
}
