/*
 * Collects the reloads that listeners start for a switch of learner and awaits them in turn,
 * keeping the first failure until the rest have ended.
 */
#include "dashboard_updates.h"

#include <qcoro/qcorotask.h>

#include <exception>

DashboardUpdates &DashboardUpdates::processDefault()
{
    // Kept for the rest of the run.
    static DashboardUpdates *updates = new DashboardUpdates;
    return *updates;
}

QCoro::Task<> DashboardUpdates::learnerSwitched()
{
    std::vector<QCoro::Task<>> reloads;
    // The listeners must be connected directly: reloads is a local vector that has to be filled
    // when emit returns.
    emit reloadForLearner(&reloads);
    std::exception_ptr firstFailure;
    for (QCoro::Task<> &reload : reloads) {
        try {
            co_await std::move(reload);
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}
