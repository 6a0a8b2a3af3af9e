#pragma once

#include "model/exam/exam_result.h"
#include "model/json/json_types.h"
#include "model/learner/user.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>

template <typename T>
struct ServerResult;

// Sends one stored objective result, its subject results and every answer to the main server;
// on success the stored row is marked uploaded. Used quietly after every stored exam and, with
// messages, from the saved-results list.
class UploadExamResult
{
public:
    // profile: the learner whose details go with the result (none: the candidate name only);
    // localUserId: the profile that owns the stored row.
    UploadExamResult(ExamResult result, std::optional<User> profile, QString localUserId);

    // Gives the server's answer; on success the stored row is marked uploaded and result() holds
    // the upload time as stored. With showFeedback the server's message (or the failure sentence)
    // is shown as a snack bar. A failure to read the subject results or to mark the row fails the
    // task.
    QCoro::Task<ServerResult<Json>> run(bool showFeedback = true);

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
