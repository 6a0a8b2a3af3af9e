#pragma once

#include "model/content/question.h"
#include "model/practice/question_attempt.h"
#include "support/replaceable.h"

#include <qcoro/qcorofwd.h>

#include <QStringList>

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

// The learner's mistake-review queue as the exam engine writes it: wrong answers enter or refresh
// the queue, correct ones only refresh questions already queued (or enter too, with
// addCorrectAnswers). Written through MistakeReviewQueueRepository in two forms: a call of its own,
// and rows written inside a transaction of the user database on its worker (the submission stores
// the queue entries in the transaction that stores the result). Tests replace the service.
class MistakeReviewQueue : public Replaceable<MistakeReviewQueue>
{
    friend Replaceable<MistakeReviewQueue>;

public:
    virtual ~MistakeReviewQueue();

    virtual QCoro::Task<void> recordQuestionAttempts(std::vector<MistakeReviewAttemptRecord> records,
                                                     bool addCorrectAnswers = false);

    // Enters the records for the learner at now inside the caller's transaction; gives the lines
    // to log (entries of the queue that cannot be read). It runs on the database's worker.
    virtual QStringList writeRows(QSqlDatabase &db, const QString &learner,
                                  const std::vector<MistakeReviewAttemptRecord> &records, bool addCorrectAnswers,
                                  const QDateTime &now) const;

protected:
    MistakeReviewQueue() = default;

private:
    static MistakeReviewQueue &processDefault();
};
