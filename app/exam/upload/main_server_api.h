#pragma once

#include "model/json/json_types.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>

// The outcome of one exchange with the main server: success and the server's message, or the
// client's failure sentence.
struct MainServerReply
{
    bool success = false;
    QString message;
};

// The answer to the exam-launch GET: the decoded body of a success status, else the client's
// failure sentence and the status when the server answered at all (0 when it did not).
struct ExamLaunchAnswer
{
    std::shared_ptr<const Json> body;
    QString failure;
    int status = 0;
};

// The answer to an event lookup: the reply's "data" when the server said success, else the
// client's failure sentence (empty when the failure was reported elsewhere).
struct EventLookupAnswer
{
    bool success = false;
    std::shared_ptr<const Json> data;
    QString failure;
};

// The exam engine's exchanges with the main server, all through NetworkRequest (which adds
// "partner" and "app_version" and applies the 30 s POST limit).
class MainServerApi
{
public:
    using LoadingCallback = std::function<void(bool)>;

    // POSTs a result body: individual results to "/api/offline-app/upload-individual-exam-result",
    // event and challenge results to "/api/offline-app/upload-exam-result".
    static QCoro::Task<MainServerReply> uploadExamResult(Json body, bool individual, LoadingCallback isLoading);

    // GETs the launch configuration of a linked exam ("api/exams/<reference>/launch").
    static QCoro::Task<ExamLaunchAnswer> fetchExamLaunch(QString reference);

    // POSTs a teacher's event code to "/api/events/show" (30 s limit).
    static QCoro::Task<EventLookupAnswer> showEvent(QString eventCode, LoadingCallback isLoading);
};
