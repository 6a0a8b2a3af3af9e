/*
 * Builds the retake page's argument by moving the caller's values in; controller is not a
 * parameter and starts with PrepareExamOptions' defaults.
 */
#include "retake_exam_dto.h"

RetakeExamDto::RetakeExamDto(Course course_, qint64 exam_content_id_, std::vector<QuestionAttempt> questions_,
                             std::optional<Topic> topic_, QString title_, QString subTitle_)
    : course(std::move(course_))
    , exam_content_id(exam_content_id_)
    , questions(std::move(questions_))
    , topic(std::move(topic_))
    , title(std::move(title_))
    , subTitle(std::move(subTitle_))
{
}
