#pragma once

#include "model/content/question.h"
#include "model/practice/question_attempt.h"

#include <qcoro/qcorofwd.h>

#include <QStringList>

#include <functional>
#include <vector>

class QDateTime;
class QSqlDatabase;

// One answered question handed to the learner's mistake-review queue.
struct MistakeReviewAttemptRecord
{
    QuestionAttempt attempt;
    Question question;
    qint64 examContentId = 0;
};

// The learner's mistake-review queue as the exam engine sees it: wrong answers enter or refresh
// the queue, correct ones only refresh questions already queued (or enter too, with
// addCorrectAnswers). The progress subsystem installs the real queue at start-up; until then the
// records are only logged. The queue comes in two forms: the recorder, a call of its own, and the
// row writer, run inside a transaction of the user database on its worker (the submission stores
// the queue entries in the transaction that stores the result).
class MistakeReviewQueue
{
public:
    using Recorder =
        std::function<QCoro::Task<void>(std::vector<MistakeReviewAttemptRecord> records, bool addCorrectAnswers)>;

    static QCoro::Task<void> recordQuestionAttempts(std::vector<MistakeReviewAttemptRecord> records,
                                                    bool addCorrectAnswers = false);
    // The recorder in force (an empty one returns to logging).
    static void setRecorder(Recorder recorder);

    // Enters the records for the learner at now inside the caller's transaction; gives the lines
    // to log (entries of the queue that cannot be read). It runs on the database's worker.
    using RowWriter = std::function<QStringList(QSqlDatabase &db, const QString &learner,
                                                const std::vector<MistakeReviewAttemptRecord> &records,
                                                bool addCorrectAnswers, const QDateTime &now)>;
    // The writer in force; empty while none is installed.
    static RowWriter rowWriter();
    static void setRowWriter(RowWriter writer);
};
