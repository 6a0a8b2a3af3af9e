#pragma once

#include "model/exam/exam_result.h"
#include "model/json/json_types.h"
#include "model/learner/user.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>

// The outcome of one upload: success with the upload time as stored, or failure with the message.
struct ExamResultUploadOutcome
{
    bool success = false;
    std::optional<QString> uploadedAt;
    QString message;
};

// Sends one stored objective result, its subject results and every answer to the main server;
// on success the stored row is marked uploaded. Used quietly after every stored exam and, with
// messages, from the saved-results list.
class UploadExamResult
{
public:
    using LoadingCallback = std::function<void(bool)>;

    // profile: the learner whose details go with the result (none: the candidate name only);
    // localUserId: the profile that owns the stored row.
    UploadExamResult(ExamResult result, std::optional<User> profile, QString localUserId);

    // With showFeedback the outcome's message is shown as a snack bar. A failure to read the
    // subject results or to mark the row fails the task.
    QCoro::Task<ExamResultUploadOutcome> run(LoadingCallback isLoading = {}, bool showFeedback = true);

    // The upload body; loads the subject results when the result holds none.
    QCoro::Task<Json> buildParams();
    Json examCourseParams() const;
    bool isIndividualExam() const;

    const ExamResult &result() const { return _result; }

private:
    ExamResult _result;
    std::optional<User> _profile;
    QString _localUserId;
};
