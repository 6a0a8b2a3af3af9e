#pragma once

#include "model/json/json_types.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>

// The outcome of one exchange with the main server: success and the server's message, or the
// client's failure sentence.
struct MainServerReply
{
    bool success = false;
    QString message;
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
};
