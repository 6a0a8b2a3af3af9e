/*
 * Exchanges written answers for marks in one JSON request. Answers are packed into a list under
 * "theory_questions", and readReply() looks for the marks under "data". Exceptions from the
 * request and from reading a mark are caught and logged here, so a caller sees an empty list and
 * cannot tell the causes apart.
 */
#include "process_theory_questions.h"

#include "core/network/network_request.h"
#include "core/network/url.h"
#include "exam/exam_log.h"
#include "model/json/json_fields.h"

#include <qcoro/qcorotask.h>

Json EvaluateTheoryQuestionDto::toJson() const
{
    return JsonWriter().put("id", id).put("attempt", attempt).take();
}

// The two required numbers throw when missing or of the wrong type; readReply() catches that. A
// missing comment becomes an empty string.
EvaluateTheoryQuestionResponseDto EvaluateTheoryQuestionResponseDto::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("theory mark"));
    EvaluateTheoryQuestionResponseDto mark;
    mark.question_id = r.requiredStrictInt("question_id");
    mark.score = r.requiredStrictInt("score");
    mark.comment = r.optional<QString>("comment").value_or(QString());
    return mark;
}

std::vector<EvaluateTheoryQuestionResponseDto> ProcessTheoryQuestions::readReply(const Json &reply)
{
    std::vector<EvaluateTheoryQuestionResponseDto> marks;
    if (!reply.is_object())
        return marks;
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_array())
        return marks;
    try {
        for (const Json &element : *data)
            marks.push_back(EvaluateTheoryQuestionResponseDto::fromJson(element));
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "A reply of the theory marking could not be read:" << error.what();
        // Gives an empty list rather than marks, which may already hold earlier elements: if the
        // third of three is bad, the first two are dropped as well.
        return {};
    }
    return marks;
}

QCoro::Task<std::vector<EvaluateTheoryQuestionResponseDto>>
ProcessTheoryQuestions::run(std::vector<EvaluateTheoryQuestionDto> answers)
{
    // Builds a body such as {"theory_questions": [{"id": 7, "attempt": "..."}]}.
    Json list = Json::array();
    for (const EvaluateTheoryQuestionDto &answer : answers)
        list.push_back(answer.toJson());
    Json body = Json::object();
    body["theory_questions"] = std::move(list);
    Json reply;
    try {
        // A failure is not shown: the answers stay unmarked.
        QCoro::Task<ServerResult<PlainAnswer>> request =
            NetworkRequest::postFor<PlainAnswer>(Url::evaluateTheoryQuestions(), std::move(body), _timeout);
        const ServerResult<PlainAnswer> result = co_await std::move(request);
        // A result without an answer becomes an empty object, which has no "data" and so reads as
        // no marks.
        reply = result.answer.value_or(Json::object());
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "The theory marking request failed:" << error.what();
        co_return std::vector<EvaluateTheoryQuestionResponseDto> {};
    }
    co_return readReply(reply);
}
