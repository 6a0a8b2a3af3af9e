#pragma once

#include "model/json/json_types.h"

#include <QString>
#include <qcoro/qcorofwd.h>

template <typename T>
struct ServerResult;
struct PlainAnswer;

// The exam engine's exchanges with the main server, all through NetworkRequest (which adds
// "partner" and "app_version" and applies the 30 s POST limit). Each gives the awaited outcome as
// it came; the caller shows its own progress around the await.
class MainServerApi
{
public:
    static inline const QString uploadFailedText = QStringLiteral("Unable to upload exam result.");

    // POSTs a result body: individual results to "/api/offline-app/upload-individual-exam-result",
    // event and challenge results to "/api/offline-app/upload-exam-result". A failure without a
    // sentence of its own carries uploadFailedText.
    static QCoro::Task<ServerResult<Json>> uploadExamResult(Json body, bool individual);

    // GETs the launch configuration of a linked exam ("api/exams/<reference>/launch"); the answer
    // is no envelope: the body of a success status as it came.
    static QCoro::Task<ServerResult<PlainAnswer>> fetchExamLaunch(QString reference);

    // POSTs a teacher's event code to "/api/events/show" (30 s limit); the event is the answer's
    // "data", read by the caller.
    static QCoro::Task<ServerResult<Json>> showEvent(QString eventCode);
};
