#pragma once

#include "model/exam/exam_result.h"
#include "model/server/res.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>
#include <vector>

class QSqlDatabase;

// The saved objective-exam results of the active learner (table exam_result, with the subject
// rows of exam_course_result). Keeps no state; create one for each use.
class ExamResultDb
{
public:
    // Saves the result with its subject results once per learner and reference, in one
    // transaction. When the reference is already stored nothing is written and the stored id,
    // created_at, is_uploaded and uploaded_at are copied into result; otherwise result gets the
    // created_at that was written. The caller keeps result alive until the task ends. alsoWrite
    // (see ExamResultRows::saveExam) runs in that transaction when the result is new.
    QCoro::Task<void>
    createExamResultAndChildren(ExamResult &result,
                                std::function<void(QSqlDatabase &db, const QString &learner)> alsoWrite = {}) const;

    // The newest results of the active package's exam contents, without subject results; empty
    // while no package is active.
    QCoro::Task<std::vector<ExamResult>> fetchAll(int limit = 100) const;
    QCoro::Task<std::optional<ExamResult>> fetchByReference(QString reference) const;
    // The last saved result of the event, with its subject results.
    QCoro::Task<std::optional<ExamResult>> fetchByEventId(qint64 eventId) const;
    // Results created in [start, end] (to the second, both included): the newest 1000, oldest
    // first, without subject results; empty while no package is active.
    QCoro::Task<std::vector<ExamResult>> fetchByDateRange(QDateTime start, QDateTime end) const;
    // fetchByDateRange's read for a caller's own job on the user database's worker, for the
    // learner and exam contents given (none: no results): each record, read straight from its
    // row, handed to visit in the same order.
    static void readDateRange(QSqlDatabase &db, const QString &learner, const QList<int> &examContentIds,
                              const QDateTime &start, const QDateTime &end,
                              const std::function<void(const ExamResult &)> &visit);
    // Marks the learner's row (by id when given, else by reference) as uploaded now. Gives the
    // uploaded_at text written, or none when no row matched. Needs no active profile.
    QCoro::Task<std::optional<QString>> markAsUploaded(std::optional<qint64> id, QString localUserId,
                                                       QString reference) const;
    // Deletes the learner's result and its subject results.
    QCoro::Task<Res<>> deleteById(qint64 id) const;
};
