/*
 * Holds one subject of an exam: its course, paper, questions and the learner's activities. The
 * activity map is shared between the subject and its attempt handler, so both see the same
 * answers. The constructor runs prepareActivities, which means a subject built with questions is
 * ready at once; it must be called again if questions are set later. Saving uses a lean copy
 * without the questions, while fromJson and toJson carry the full state.
 */
#include "exam_course.h"

#include "model/json/json_fields.h"

// A null map is replaced with a new one, because prepareActivities and toJson dereference it
// unchecked.
ExamCourse::ExamCourse(Course course_, std::optional<CourseSession> course_session_, qint64 num_of_questions_,
                       SharedActivityMap questionActivities_, Args args)
    : id(args.id)
    , exam_id(args.exam_id)
    , course(std::move(course_))
    , course_session(std::move(course_session_))
    , questions(std::move(args.questions))
    , theoryQuestions(std::move(args.theoryQuestions))
    , topics(std::move(args.topics))
    , questionActivities(questionActivities_ ? std::move(questionActivities_) : makeActivityMap())
    , questionAttemptHandler(questionActivities)
    , num_of_questions(num_of_questions_)
{
    created_at = std::move(args.created_at);
    prepareActivities();
}

ExamCourse ExamCourse::required(qint64 num_of_questions, Course course, std::optional<CourseSession> course_session,
                                SharedActivityMap questionActivities)
{
    return ExamCourse(std::move(course), std::move(course_session), num_of_questions, std::move(questionActivities));
}

void ExamCourse::prepareActivities()
{
    if (!questions)
        return;
    for (const Question &question : *questions) {
        // An activity already in the map is kept, so a resumed subject doesn't lose its answers
        // and repeated calls are harmless.
        if (!questionActivities->contains(question.id))
            questionActivities->insert(question.id, QuestionActivity::blank(question.course_session_id));
    }
    // Lowers the count to what was loaded but never raises it: 40 asked with 35 loaded gives 35,
    // while 50 loaded leaves 40.
    const auto loaded = static_cast<qint64>(questions->size());
    if (loaded < num_of_questions)
        num_of_questions = loaded;
}

ExamCourse ExamCourse::cloneForSave() const
{
    std::optional<CourseSession> paper;
    if (course_session)
        paper = course_session->cloneForSave();
    Args args;
    args.id = id;
    args.exam_id = exam_id;
    // The copy shares this subject's activity map, so answers given later show up in it too. As it
    // has no questions, its constructor adds no activities and leaves num_of_questions as passed.
    ExamCourse copy(course.cloneWithoutSessions(), std::move(paper), num_of_questions, questionActivities,
                    std::move(args));
    copy.topics = topics;
    return copy;
}

ExamCourse ExamCourse::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("ExamCourse"));
    auto course = r.required<Course>("course");
    const auto numOfQuestions = r.required<qint64>("num_of_questions");
    auto activities = r.required<ActivityMap>("questionActivities");
    const bool isRandom = r.required<bool>("isRandom");
    const Json handlerJson = r.required<Json>("questionAttemptHandler");
    const JsonReader handler(handlerJson, QStringLiteral("questionAttemptHandler"));
    // The handler's own copy of the activities is the same map written twice: not read.
    const auto attemptCount = handler.required<qint64>("attemptCount");

    Args args;
    args.id = r.optional<qint64>("id");
    args.exam_id = r.optional<qint64>("exam_id");
    args.questions = r.optional<std::vector<Question>>("questions");
    args.theoryQuestions = r.optional<std::vector<TheoryQuestion>>("theoryQuestions");
    args.topics = r.optional<std::vector<qint64>>("topics");
    args.created_at = r.optional<QString>("created_at");

    // The stored activities go in through the constructor, which hands them to the handler and
    // fills in blanks just for questions without one. The handler then needs nothing but its
    // attempt count restored.
    ExamCourse subject(std::move(course), r.optional<CourseSession>("course_session"), numOfQuestions,
                       makeActivityMap(std::move(activities)), std::move(args));
    subject.isRandom = isRandom;
    subject.questionAttemptHandler.attemptCount = attemptCount;
    return subject;
}

Json ExamCourse::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("exam_id", exam_id)
        .put("course", course)
        .put("course_session", course_session)
        .put("questions", questions)
        .put("theoryQuestions", theoryQuestions)
        .put("topics", topics)
        .put("isRandom", isRandom)
        .put("questionActivities", *questionActivities)
        .put("questionAttemptHandler", questionAttemptHandler)
        .put("num_of_questions", num_of_questions)
        .take();
}
