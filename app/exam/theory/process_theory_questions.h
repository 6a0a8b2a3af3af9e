#pragma once

#include "model/json/json_types.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <chrono>
#include <vector>

// One written answer sent for marking: the theory question's id and the answer exactly as stored.
struct EvaluateTheoryQuestionDto
{
    qint64 id = 0;
    QString attempt;

    Json toJson() const;
};

// One mark of the content server: the share of the question's marks earned, in per cent, and the
// examiner's comment ("" when the reply has none).
struct EvaluateTheoryQuestionResponseDto
{
    qint64 question_id = 0;
    QString comment;
    qint64 score = 0;

    // Strict: question_id and score must be JSON integers, comment text, null or absent; anything
    // else fails with a JsonTypeError.
    static EvaluateTheoryQuestionResponseDto fromJson(const Json &json);
};

// Sends written answers to the content server in one request and reads the marks back. Never
// fails: no connection, a time-out, an error status, a reply without a `data` list or one element
// that cannot be read all give an empty list (one bad mark discards the whole reply).
class ProcessTheoryQuestions
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout { 30000 };

    explicit ProcessTheoryQuestions(std::chrono::milliseconds timeout = defaultTimeout)
        : _timeout(timeout)
    {
    }

    QCoro::Task<std::vector<EvaluateTheoryQuestionResponseDto>> run(std::vector<EvaluateTheoryQuestionDto> answers);

    // The marks of a reply, or an empty list when it cannot be read.
    static std::vector<EvaluateTheoryQuestionResponseDto> readReply(const Json &reply);

private:
    std::chrono::milliseconds _timeout;
};
