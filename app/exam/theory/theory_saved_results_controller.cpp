/*
 * Lists the stored theory results and reopens a chosen one as a review. The list controller keeps
 * the results beside the rows made from them, and open passes one on through the router. The
 * preview controller rebuilds the exam from that result and hands it to a TheoryExamController,
 * which runs the review.
 */
#include "theory_saved_results_controller.h"

#include "theory_exam_controller.h"
#include "theory_reader_content.h"
#include "theory_result_format.h"

#include "core/lists/row_list_model.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "exam/exam_log.h"
#include "model/theory/theory_exam.h"
#include "storage/database/theory_exam_result_db.h"
#include "support/async.h"
#include "support/errors.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

// These names must match the keys of the row maps built in loadPage.
TheorySavedResultsController::TheorySavedResultsController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel({ "courseCode", "evaluated", "percent", "statusText", "line" }, this))
{
}

TheorySavedResultsController::~TheorySavedResultsController() = default;

QCoro::Task<void> TheorySavedResultsController::loadPage()
{
    // Remembered before the wait, so that a read overtaken by a newer load is dropped below and
    // does not replace the newer rows.
    const int load = currentLoad();
    std::vector<TheoryExamResult> read;
    try {
        const TheoryExamResultDb store;
        auto reading = store.fetchAll();
        // Awaited inside the try block, because store is a local there and has to outlive the
        // read.
        read = co_await guarded(this, std::move(reading));
    } catch (const OwnerGone &) {
        // Caught first and passed on: the controller is gone, so nothing after the wait may touch
        // its members.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "The saved theory results could not be read:" << error.what();
        throw;
    }
    if (load != currentLoad())
        co_return;
    _results.clear();
    QList<QVariantMap> rows;
    for (TheoryExamResult &result : read) {
        rows.append({ { QStringLiteral("courseCode"), result.course_code },
                      { QStringLiteral("evaluated"), result.is_evaluated },
                      { QStringLiteral("percent"), result.score_percent },
                      { QStringLiteral("statusText"),
                        result.is_evaluated ? QStringLiteral("Evaluated") : QStringLiteral("Evaluation pending") },
                      { QStringLiteral("line"),
                        TheoryResultFormat::listLine(result.num_of_questions, result.duration,
                                                     result.updated_at.value_or(QString())) } });
        // The result is moved only after its fields went into the row. One push per row keeps
        // _results in row order, which open relies on.
        _results.push_back(std::make_shared<TheoryExamResult>(std::move(result)));
    }
    _model->setRows(std::move(rows));
    if (_empty != _results.empty()) {
        _empty = _results.empty();
        emit emptyChanged();
    }
}

void TheorySavedResultsController::open(int row)
{
    if (row < 0 || row >= int(_results.size()))
        return;
    // The page receives the shared pointer, so it works on the same result object as this list.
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
    // The first result stays, and later values are ignored. A value of another type or a null
    // pointer leaves _result empty, so a proper one can still follow.
    if (_result || !value.canConvert<std::shared_ptr<TheoryExamResult>>())
        return;
    _result = value.value<std::shared_ptr<TheoryExamResult>>();
    if (!_result)
        return;
    emit resultChanged();
    // A result that arrives once the page is complete has to start the load itself.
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
        // Not rethrown: review.exam stays empty, so the check below ends the load with failedText.
        qCWarning(lcExam) << "A saved theory result could not be rebuilt:" << error.what();
    }
    if (!review.exam) {
        // A rebuild can also end without an exam and without throwing; its message, if there is
        // one, is shown before the load fails.
        if (!review.message.isEmpty())
            MessageService::instance().showGlobal(review.message);
        throw StateError(failedText);
    }
    _controller = new TheoryExamController(this);
    // The exam is moved into a shared pointer, the form setExamArgument takes, and is set before
    // loaded tells the page that the controller is ready.
    _controller->setExamArgument(QVariant::fromValue(std::make_shared<TheoryExam>(std::move(*review.exam))));
    emit loaded();
}
