/*
 * Gathers what the exam preparation pages need and carries the candidate's name into the options.
 */
#include "exam_prepare_dto.h"

ExamPrepareDto::ExamPrepareDto(qint64 exam_content_id_, std::vector<ExamCourse> examCourses_, QString username_,
                               std::optional<QString> reference_)
    : exam_content_id(exam_content_id_)
    , examCourses(std::move(examCourses_))
    , username(std::move(username_))
    , reference(std::move(reference_))
{
    // Tests the member, because the parameter username_ has already been moved from; an empty name
    // leaves the options' own default.
    if (!username.isEmpty())
        controller.username = username;
}
