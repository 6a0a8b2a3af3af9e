#pragma once

#include "model/json/json_fields.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

// The row layer of the exam result stores over exam_result and exam_course_result. Records come
// in as their JSON (keys = column names; nested maps are written as JSON text) and rows go out as
// maps keyed by column name. Every operation but markUploaded reads the active profile when it
// starts; every look-up-then-write runs as one job in one transaction on the worker.
class ExamResultRows
{
public:
    using Row = Json;

    struct Saved
    {
        bool existed = false; // true: a row of this learner and reference was already stored
        Row row;              // the stored exam row (as read, or as written without its id)
    };

    // What else the caller stores with a new exam row, in the same transaction, for the learner
    // given. It runs on the database's worker; what it throws rolls everything back.
    using AlsoWrite = std::function<void(QSqlDatabase &db, const QString &learner)>;

    // Saves the exam row once per learner and reference together with its subject rows (each
    // once per learner and reference) and alsoWrite, all in one transaction. alsoWrite runs only
    // when the exam row is new.
    QCoro::Task<Saved> saveExam(Row exam, std::vector<Row> subjects, AlsoWrite alsoWrite = {}) const;

    struct WholeExam
    {
        Row exam;
        std::vector<Row> subjects;
    };
    QCoro::Task<std::optional<WholeExam>> examByReference(QString reference) const;
    QCoro::Task<std::optional<WholeExam>> examByEventId(qint64 eventId) const;
    // Newest first, of the active package's exam contents.
    QCoro::Task<std::vector<Row>> latestExams(int limit) const;
    // The newest at most 1000 of the range (inclusive text bounds), oldest first.
    QCoro::Task<std::vector<Row>> examsInRange(QDateTime start, QDateTime end) const;
    // examsInRange's statement for a caller's own job on the worker: run for the learner and the
    // exam contents given (at least one), its rows ready to be read.
    static QSqlQuery rangeQuery(QSqlDatabase &db, const QString &learner, const QList<int> &examContentIds,
                                const QDateTime &start, const QDateTime &end);
    // The uploaded_at text written, or none when no row matched.
    QCoro::Task<std::optional<QString>> markUploaded(std::optional<qint64> id, QString localUserId,
                                                     QString reference) const;
    // Deletes the learner's exam row and its subject rows; false when no row was deleted.
    QCoro::Task<bool> deleteExam(qint64 id) const;

    // Saves one subject row once per learner and reference; false when it was already stored.
    QCoro::Task<bool> saveSubject(Row subject) const;
    QCoro::Task<std::optional<Row>> subjectByReference(QString reference) const;
    // In the order they were stored.
    QCoro::Task<std::vector<Row>> subjectsOfExam(QString examReference) const;
    // Newest first.
    QCoro::Task<std::vector<Row>> subjectsOfCourse(qint64 courseId, int limit) const;

    static constexpr int rangeCap = 1000;
};
