#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>

class QObject;

// Sends a learner's comment on a question of the installed content to the content server.
class QuestionCommentHandler
{
public:
    // POSTs {comment, reference, name} to the question's comment address; name is the active
    // learner's, null without one. Shows the outcome in the app's snack bar: "Comment recorded
    // successfully" when the server took it, else the server's message or the failure text.
    // Completes when the request has ended, whatever its outcome.
    static QCoro::Task<void> sendComment(qint64 questionId, QString comment, std::optional<QString> name,
                                         std::function<void(bool)> isLoading, const QObject *owner = nullptr);
};
