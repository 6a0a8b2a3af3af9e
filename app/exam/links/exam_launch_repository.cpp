/*
 * Fetches a launch configuration from the main server and turns each handled failure into an
 * ExamLaunchException with a message for the learner. A body that arrives is parsed, and a refusal
 * of its content gives a fixed sentence. Without a body, the message comes from the client's error
 * text, blank text being replaced and long text shortened.
 */
#include "exam_launch_repository.h"

#include "exam_launch_errors.h"

#include "core/network/network_request.h"
#include "exam/exam_log.h"
#include "exam/upload/main_server_api.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

namespace {

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

QString shortened(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= ExamLaunchRepository::maxMessageLength)
        return trimmed;
    // Three characters are given up for the dots, so the result never exceeds the limit; the
    // second trim avoids a space before them.
    return trimmed.left(ExamLaunchRepository::maxMessageLength - 3).trimmed() + QStringLiteral("...");
}

}

QString ExamLaunchRepository::messageFromFailure(const QString &text)
{
    if (text.trimmed().isEmpty())
        return retrievalFailedText;
    return shortened(text);
}

QCoro::Task<ExamLaunchConfiguration> ExamLaunchRepository::fetch(QString reference) const
{
    auto request = MainServerApi::fetchExamLaunch(reference);
    const ServerResult<PlainAnswer> answer = co_await std::move(request);

    if (answer.answer) {
        try {
            const Json &body = *answer.answer;
            if (!body.is_object())
                throw ExamLaunchException(invalidConfigurationText, false);
            const auto data = body.find("data");
            // Both {"data": {...}} and a bare configuration are accepted. When "data" is absent or
            // not an object, the body itself is parsed.
            co_return ExamLaunchConfiguration::fromJson(data != body.end() && data->is_object() ? *data : body);
        } catch (const ExamLaunchException &) {
            throw;
        } catch (const std::exception &error) {
            qCWarning(lcExam) << "The exam launch configuration was refused:" << error.what();
            throw ExamLaunchException(invalidConfigurationText, false);
        }
    }

    // The server refused: its message when the body carried one (the client's sentence is then
    // the message), never a raw body.
    QString message;
    // A non-zero status means that the server did answer, so the connection sentence would mislead
    // and is replaced. With status 0 the client's own text is kept.
    if (answer.status != 0 && !isSuccessStatus(answer.status) && answer.error == NetworkRequest::connectionText)
        message = retrievalFailedText;
    else
        message = messageFromFailure(answer.error);
    // The network flag is derived from the final message's wording, so rewording these texts can
    // change which state the page shows.
    throw ExamLaunchException(message, message.contains(QLatin1String("connect"), Qt::CaseInsensitive));
}
