#pragma once

#include "model/json/json_types.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>

class QObject;
template <typename T>
struct ServerResult;

// Sends a learner's comment on a question of the installed content to the content server.
class QuestionCommentHandler
{
public:
    // POSTs {comment, reference, name} to the question's comment address; name is the active
    // learner's, null without one. Shows the outcome in the app's snack bar: "Comment recorded
    // successfully" when the server took it, else the server's message or the failure text; and
    // gives the awaited answer. With an owner, the request ends with OwnerGone when the owner goes.
    static QCoro::Task<ServerResult<Json>> sendComment(qint64 questionId, QString comment, std::optional<QString> name,
                                                       const QObject *owner = nullptr);
};
