/*
 * Decides whether to offer a pending exam by narrowing down: the preference flag, then the copy
 * itself, then a stored result with the same reference. Only that last match removes the copy.
 */
#include "pending_exam_check.h"

#include "exam/exam_log.h"
#include "model/json/json_fields.h"
#include "storage/database/exam_result_db.h"
#include "storage/prefs/pref_service.h"

#include <qcoro/qcorotask.h>

QCoro::Task<bool> PendingExamCheck::hasOfferablePendingExam()
{
    PrefService &prefs = PrefService::instance();
    if (!co_await prefs.hasPendingExam())
        co_return false;
    const std::optional<Json> copy = co_await prefs.getExam();
    if (!copy)
        co_return false;
    const auto reference = copy->find("reference");
    // Without a usable text reference there is nothing to look up, so the copy is still offered.
    if (reference != copy->end() && reference->is_string() && !reference->get<std::string>().empty()) {
        const QString text = QString::fromStdString(reference->get<std::string>());
        if (co_await ExamResultDb().fetchByReference(text)) {
            qCInfo(lcExam) << "The pending copy of" << text << "was already submitted; it is removed.";
            co_await prefs.removeExam();
            co_return false;
        }
    }
    co_return true;
}
