/*
 * Resolves the subject and paper ids of a launch configuration against the installed content and
 * builds the preparation page's argument. Each wanted course is looked up, its questions are
 * counted, and a copy is added in the configuration's order. The first course that fails ends the
 * whole preparation with an exception, so a shortened exam is never returned.
 */
#include "exam_launch_preparation_service.h"

#include "exam_launch_configuration.h"
#include "exam_launch_errors.h"

#include "content/readers/file_reader.h"
#include "model/exam/exam_course.h"
#include "model/page_args/exam_prepare_dto.h"

#include <qcoro/qcorotask.h>

// The parameters are taken by value because the coroutine still uses them after its awaits, when a
// caller's temporaries could be gone.
QCoro::Task<std::shared_ptr<ExamPrepareDto>>
ExamLaunchPreparationService::prepare(ExamLaunchConfiguration configuration, QString username) const
{
    const std::unique_ptr<FileReader> reader = FileReader::make(configuration.exam_content_id);
    auto listing = reader->listCoursesWithTopicsAndSessions();
    // The pointers to subject and paper below point into this list, so it must stay alive and
    // unchanged across the awaits in the loop.
    const std::vector<Course> subjects = co_await std::move(listing);

    std::vector<ExamCourse> examCourses;
    for (const ExamLaunchCourse &wanted : configuration.courses) {
        const Course *subject = nullptr;
        for (const Course &candidate : subjects) {
            if (candidate.id == wanted.course_id) {
                subject = &candidate;
                break;
            }
        }
        const CourseSession *paper = nullptr;
        // The paper is sought only within its own subject, so a paper id that belongs to another
        // subject counts as not installed.
        if (subject && subject->course_sessions) {
            for (const CourseSession &candidate : *subject->course_sessions) {
                if (candidate.id == wanted.course_session_id) {
                    paper = &candidate;
                    break;
                }
            }
        }
        if (!subject || !paper)
            throw ExamLaunchPreparationException(notInstalledText);

        auto read = reader->listQuestions(paper->id);
        const std::vector<Question> questions = co_await std::move(read);
        // With 40 questions wanted, 39 local ones are refused and 40 are enough. The empty test
        // also refuses a paper without questions if the wanted number is 0.
        if (questions.empty() || qint64(questions.size()) < wanted.number_of_questions) {
            const QString name = subject->course_title && !subject->course_title->isEmpty() ? *subject->course_title
                                                                                            : subject->course_code;
            throw ExamLaunchPreparationException(
                name + QStringLiteral(" does not have enough local questions for this exam."));
        }
        // A copy leaves the list intact, so the same subject can be wanted again with another
        // paper.
        Course course = *subject;
        examCourses.push_back(ExamCourse::required(wanted.number_of_questions, std::move(course), *paper));
    }
    // Reached with nothing only when the configuration listed no courses.
    if (examCourses.empty())
        throw ExamLaunchPreparationException(noSubjectsText);

    auto dto = std::make_shared<ExamPrepareDto>(configuration.exam_content_id, std::move(examCourses), username);
    dto->serverReference = configuration.reference;
    dto->controller.duration = configuration.duration_minutes;
    dto->controller.mode = configuration.mode;
    dto->controller.shuffle = configuration.shuffle;
    dto->controller.username = username;
    co_return dto;
}
