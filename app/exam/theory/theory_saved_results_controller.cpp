#include "theory_saved_results_controller.h"

#include "theory_exam_controller.h"
#include "theory_reader_content.h"
#include "theory_result_format.h"

#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "exam/exam_log.h"
#include "model/theory/theory_exam.h"
#include "storage/database/theory_exam_result_db.h"
#include "support/async.h"
#include "support/errors.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

TheorySavedResultsController::TheorySavedResultsController(QObject *parent)
    : QAbstractListModel(parent)
{
}

TheorySavedResultsController::~TheorySavedResultsController() = default;

int TheorySavedResultsController::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_results.size());
}

QVariant TheorySavedResultsController::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TheoryExamResult &result = *_results[std::size_t(index.row())];
    switch (role) {
    case CourseCodeRole:
        return result.course_code;
    case EvaluatedRole:
        return result.is_evaluated;
    case PercentRole:
        return result.score_percent;
    case StatusTextRole:
        return result.is_evaluated ? QStringLiteral("Evaluated") : QStringLiteral("Evaluation pending");
    case LineRole:
        return TheoryResultFormat::listLine(result.num_of_questions, result.duration,
                                            result.updated_at.value_or(QString()));
    default:
        return {};
    }
}

QHash<int, QByteArray> TheorySavedResultsController::roleNames() const
{
    return { { CourseCodeRole, "courseCode" },
             { EvaluatedRole, "evaluated" },
             { PercentRole, "percent" },
             { StatusTextRole, "statusText" },
             { LineRole, "line" } };
}

void TheorySavedResultsController::componentComplete()
{
    retry();
}

void TheorySavedResultsController::retry()
{
    if (_loading)
        return;
    spawn(load());
}

QCoro::Task<void> TheorySavedResultsController::load()
{
    _loading = true;
    _errorText.clear();
    emit stateChanged();
    std::vector<TheoryExamResult> rows;
    try {
        const TheoryExamResultDb store;
        auto reading = store.fetchAll();
        rows = co_await guarded(this, std::move(reading));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "The saved theory results could not be read:" << error.what();
        _loading = false;
        _errorText = QStringLiteral("The saved theory results could not be read.");
        emit stateChanged();
        co_return;
    }
    beginResetModel();
    _results.clear();
    for (TheoryExamResult &row : rows)
        _results.push_back(std::make_shared<TheoryExamResult>(std::move(row)));
    endResetModel();
    _loading = false;
    emit stateChanged();
}

void TheorySavedResultsController::open(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Router::instance().push(previewRoute, QVariant::fromValue(_results[std::size_t(row)]));
}

TheoryExamPreviewController::TheoryExamPreviewController(QObject *parent)
    : PageController(parent)
{
}

TheoryExamPreviewController::~TheoryExamPreviewController() = default;

QVariant TheoryExamPreviewController::resultValue() const
{
    return QVariant::fromValue(_result);
}

void TheoryExamPreviewController::setResult(const QVariant &value)
{
    if (_result || !value.canConvert<std::shared_ptr<TheoryExamResult>>())
        return;
    _result = value.value<std::shared_ptr<TheoryExamResult>>();
    if (!_result)
        return;
    emit resultChanged();
    if (isComplete())
        reload();
}

QString TheoryExamPreviewController::courseCode() const
{
    return _result ? _result->course_code : QString();
}

QCoro::Task<void> TheoryExamPreviewController::loadPage()
{
    TheoryReaderContent content;
    TheoryExamReview review;
    try {
        auto rebuilding = TheoryExam::fromExamResult(_result, content);
        review = co_await guarded(this, std::move(rebuilding));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "A saved theory result could not be rebuilt:" << error.what();
    }
    if (!review.exam) {
        if (!review.message.isEmpty())
            MessageService::instance().showGlobal(review.message);
        throw StateError(failedText);
    }
    _controller = new TheoryExamController(this);
    _controller->setExamArgument(QVariant::fromValue(std::make_shared<TheoryExam>(std::move(*review.exam))));
    emit loaded();
}
