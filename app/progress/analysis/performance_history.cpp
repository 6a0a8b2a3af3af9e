/*
 * Keeps the count of history clears that pages compare their figures against, and asks the learner
 * before a clear.
 */
#include "performance_history.h"

#include "core/dialogs/dialog_service.h"

#include <qcoro/qcorotask.h>

PerformanceHistory &PerformanceHistory::processDefault()
{
    static PerformanceHistory *history = new PerformanceHistory();
    return *history;
}

void PerformanceHistory::noteCleared(qint64 courseId)
{
    // Raised before the signal goes out, so a slot that reads generation() already gets the new
    // count.
    ++_generation;
    emit cleared(courseId);
}

QCoro::Task<bool> askToClearHistory(QString title, QString what)
{
    Confirmation question {
        .title = std::move(title),
        .message = QStringLiteral("All recorded question attempts for ") + what
            + QStringLiteral(" will be permanently removed."),
        .continueLabel = QStringLiteral("Clear history"),
        .cancelLabel = QStringLiteral("Cancel"),
        .isDestructive = true,
    };
    const std::optional<bool> confirmed = co_await DialogService::instance().confirm(std::move(question));
    // A dialog that ends without an answer counts as a refusal.
    co_return confirmed.value_or(false);
}
