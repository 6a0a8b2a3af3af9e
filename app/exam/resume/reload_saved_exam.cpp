/*
 * Turns the stored copy of a pending exam back into a full one: run() fetches the JSON and
 * rebuild() parses it, then works through the subjects with one shared reader. Each subject's
 * questions are loaded before its texts, because the branch without a paper works on the questions
 * just loaded. An exception in any subject ends the whole rebuild, so no half-filled exam is
 * returned.
 */
#include "reload_saved_exam.h"

#include "content/readers/file_reader.h"
#include "exam/loaders/carry_paper_texts.h"
#include "exam/loaders/load_questions_from_activities.h"
#include "storage/prefs/pref_service.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

ReloadSavedExam::ReloadSavedExam(ReaderFactory makeReader)
    : _makeReader(std::move(makeReader))
{
}

QCoro::Task<std::optional<Exam>> ReloadSavedExam::run()
{
    std::optional<Json> copy = co_await PrefService::instance().getExam();
    if (!copy)
        co_return std::nullopt;
    co_return co_await rebuild(std::move(*copy));
}

QCoro::Task<Exam> ReloadSavedExam::rebuild(Json copy)
{
    Exam exam = Exam::fromJson(copy);
    const std::unique_ptr<FileReader> reader =
        _makeReader ? _makeReader(exam.exam_content_id) : FileReader::make(exam.exam_content_id);
    if (!reader)
        throw StateError(QStringLiteral("The content of this exam is not installed."));
    LoadQuestionsFromActivities loader;
    for (ExamCourse &subject : exam.exam_courses) {
        // Covers both a missing and an empty list, so the dereference below is valid.
        if (!subject.questionActivities || subject.questionActivities->empty())
            throw StateError(QStringLiteral("%1 has no questions in the saved exam.").arg(subject.course.course_code));
        subject.questions = co_await loader.run(*subject.questionActivities, subject.course, *reader);
        // The copy keeps its papers without instructions and passages: they come from the content.
        // A subject without a paper (a retake) gets each question's own.
        if (subject.course_session) {
            std::optional<CourseSession> paper =
                co_await reader->getCourseSession(subject.course.id, subject.course_session->id);
            // A paper the content no longer holds is not an error here: the subject keeps the
            // paper from the copy as it stands.
            if (paper) {
                subject.course_session->instructions = std::move(paper->instructions);
                subject.course_session->passages = std::move(paper->passages);
            }
        } else {
            co_await carryPaperTexts(*subject.questions, subject.course.id, *reader);
        }
    }
    co_return exam;
}
