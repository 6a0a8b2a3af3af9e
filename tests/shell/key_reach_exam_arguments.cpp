/*
 * Turns a route name into the QVariant its page is opened with, so that a test can open exam,
 * practice, result and study pages directly. The entry function at the end looks the name up in a
 * static table of builders, makes sure the content bank exists and then runs the builder found.
 * The builders put their arguments together from the small factory functions above them, which
 * share one set of ids, so the same questions, topics and papers turn up in the bank, the exams
 * and the results. Exams are made anew on request, while the bank and the saved result are statics
 * made once and kept.
 */
#include "key_reach_exam_arguments.h"

#include "await_task.h"
#include "fake_file_reader.h"
#include "plain_question.h"

#include "content/setup/package_setup_controller.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "exam/theory/theory_exam_controller.h"
#include "model/exam/exam.h"
#include "model/exam/exam_result.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/exam_prepare_dto.h"
#include "model/page_args/html_page_file.h"
#include "model/page_args/list_page_args.h"
#include "model/page_args/question_search_result.h"
#include "model/page_args/retake_exam_dto.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "model/practice/bookmarked_question.h"
#include "model/server/event.h"
#include "model/theory/theory_exam.h"
#include "model/theory/theory_exam_result.h"
#include "prepare/flash_cards/flash_card_practice_dto.h"
#include "prepare/practice_type/select_practice_type_param.h"
#include "prepare/study/load_study_materials.h"
#include "storage/database/exam_result_db.h"
#include "storage/prefs/pref_service.h"
#include "storage/users/active_user_service.h"

#include <QCoreApplication>
#include <QHash>

#include <functional>
#include <tuple>
#include <memory>

namespace {

// Exam content 1 ("Exam 1" of the test's package) holds English (paper 101: four objective and
// two theory questions; topics Comprehension and Lexis, with a study note) and Mathematics (paper
// 201); exam content 5 is the literature content, its subjects the novels.
constexpr qint64 examSideContent = 1;
constexpr qint64 examSideLiterature = 5;
// Question ids are derived from this paper id: paper * 1000 + number. The objective questions are
// 101001 to 101004 and the theory questions 101050 and 101051, so the two ranges do not meet. Code
// further down repeats the formula, so a change to it has to be made everywhere at once.
constexpr qint64 examSidePaper = 101;

// Carries neither papers nor topics; the bank adds those to its own copy. A builder that needs
// them has to pass the paper or the topic beside the course.
Course examSideEnglish()
{
    Course english(1, QStringLiteral("ENG"));
    english.exam_content_id = examSideContent;
    english.course_title = QStringLiteral("Use of English");
    return english;
}

// The two counts must agree with the four and two questions that examSideQuestions() and
// examSideTheoryQuestions() make. The course is set as well, so that the subject can be reached
// from the paper alone.
CourseSession examSideEnglishPaper()
{
    CourseSession paper(examSidePaper, 1, QStringLiteral("2019"));
    paper.questions_count = 4;
    paper.theory_questions_count = 2;
    paper.course = examSideEnglish();
    return paper;
}

// Takes the objective questions first to last, both ends included: 1 and 2 give 101001 and 101002.
// A first above last would give a topic without objective questions.
Topic examSideTopic(qint64 id, const char *title, int first, int last)
{
    Topic topic(id, 1, QString::fromUtf8(title));
    for (int n = first; n <= last; ++n)
        topic.question_ids.emplace_back(examSidePaper * 1000 + n, examSidePaper);
    // The parity of the topic id picks one of the two theory questions: topic 11 gets 101050 + 1 =
    // 101051, topic 12 gets 101050. Topics with ids of equal parity would share a question.
    topic.theory_question_ids.emplace_back(examSidePaper * 1000 + 50 + (id % 2), examSidePaper);
    // The content is set for every topic made here, which the study note builder relies on when it
    // dereferences it.
    topic.content = QStringLiteral("<p>%1: read the passage twice before the questions.</p>").arg(topic.title);
    return topic;
}

// All four have "A" as the right answer. The marked exam and the retake attempts depend on this
// when they choose right and wrong letters.
std::vector<Question> examSideQuestions()
{
    std::vector<Question> questions;
    for (int n = 1; n <= 4; ++n)
        questions.push_back(plainQuestion(examSidePaper * 1000 + n, examSidePaper, "A", 11));
    return questions;
}

// The loop counts in id numbers, and n - 49 turns them into question numbers: 101050 is number 1
// and 101051 is number 2.
std::vector<TheoryQuestion> examSideTheoryQuestions()
{
    std::vector<TheoryQuestion> questions;
    for (int n = 50; n <= 51; ++n)
        questions.emplace_back(examSidePaper * 1000 + n, examSidePaper, n - 49,
                               QStringLiteral("<p>Explain the writer's purpose in paragraph %1.</p>").arg(n - 49),
                               QStringLiteral("<p>To persuade the reader.</p>"));
    return questions;
}

// The bank every exam content's reader reads while the test runs.
FakeContent &examSideBank()
{
    // Being static, the bank outlives the pages and readers that use it. Making it is also what
    // installs it, so a later call returns the same bank without installing it again over a
    // factory set in the meantime.
    static FakeContent bank;
    // The initialiser of a second static fills the bank, so the filling runs once, on the first
    // call, however many routes ask for the bank.
    static const bool filled = [] {
        // This copy gets its papers and topics before it goes into the bank. The bank stores a
        // copy, so a change made to the local course after that assignment would not reach it.
        Course english = examSideEnglish();
        english.course_sessions = std::vector<CourseSession> { examSideEnglishPaper() };
        english.topics =
            std::vector<Topic> { examSideTopic(11, "Comprehension", 1, 2), examSideTopic(12, "Lexis", 3, 4) };
        english.topics_count = 2;
        Course maths(2, QStringLiteral("MTH"));
        maths.exam_content_id = examSideContent;
        maths.course_title = QStringLiteral("Mathematics");
        CourseSession mathsPaper(201, 2, QStringLiteral("2019"));
        mathsPaper.questions_count = 2;
        maths.course_sessions = std::vector<CourseSession> { mathsPaper };
        bank.courses[examSideContent] = { english, maths };
        // Counts are keyed by course id, while the questions below are keyed by paper id. Each
        // count has to match the questions stored for the course's paper: 4 for paper 101 and 2
        // for paper 201.
        bank.questionCounts[1] = 4;
        bank.questionCounts[2] = 2;
        bank.questions[examSidePaper] = examSideQuestions();
        bank.questions[201] = { plainQuestion(201001, 201), plainQuestion(201002, 201) };
        bank.theoryQuestions[examSidePaper] = examSideTheoryQuestions();

        // The novel is a course like the others, with its chapters as topics. It has no papers and
        // no entry among the question counts.
        Course novel(51, QStringLiteral("Things Fall Apart"));
        novel.exam_content_id = examSideLiterature;
        novel.description = QStringLiteral("A village story");
        novel.syllabus = QStringLiteral("<p>Okonkwo rises and falls.</p>");
        novel.topics = std::vector<Topic> { Topic(511, 51, QStringLiteral("Chapter one")) };
        bank.courses[examSideLiterature] = { novel };
        return true;
    }();
    Q_UNUSED(filled);
    return bank;
}

// English with its questions, as a preparation hands it to the exam.
ExamCourse examSideSubject()
{
    // The questions go in through the arguments, so the subject is complete in memory; the 4
    // passed below is their number.
    ExamCourse::Args args;
    args.questions = examSideQuestions();
    return ExamCourse(examSideEnglish(), examSideEnglishPaper(), 4, makeActivityMap(), args);
}

// An exam of English, prepared for start as the preparation page starts it.
std::shared_ptr<Exam> examSideExam()
{
    auto exam = std::make_shared<Exam>(30, examSideContent, std::vector<ExamCourse> { examSideSubject() },
                                       QStringLiteral("Ada"));
    // Done here so that every caller gets a prepared exam, including the one that sets attempts
    // and marks it.
    exam->prepareForStart();
    return exam;
}

// The exam answered (two right, one wrong, one left) and marked.
std::shared_ptr<Exam> examSideMarkedExam()
{
    std::shared_ptr<Exam> exam = examSideExam();
    // A reference, so that the attempts are set on the subject the exam itself holds, the one
    // calculate() then marks.
    ExamCourse &subject = exam->exam_courses[0];
    // Questions 0 and 1 get the right "A", question 2 gets "B", and question 3 is left without an
    // attempt. All attempts have to be in before the marking below.
    for (int i = 0; i < 3; ++i)
        subject.questionAttemptHandler.setAttempt((*subject.questions)[std::size_t(i)],
                                                  i < 2 ? QStringLiteral("A") : QStringLiteral("B"));
    exam->calculate();
    return exam;
}

// The marked exam's result as the saved results list reads it back, stored once.
const ExamResult &examSideSavedResult()
{
    // A function static, so the exam is marked and written to the database once, and the routes
    // that show a saved result all read the same record. The reference returned stays valid to the
    // end of the run.
    static const ExamResult saved = [] {
        // The learner the test made active, as the start-up reads it from the preferences.
        if (!ActiveUserService::instance().localUserId())
            ActiveUserService::instance().setLocalUserId(awaitTask(PrefService::instance().activeUserId()));
        // A copy of the marked exam's result. Its reference is the key by which the record just
        // written is found again, and both dereferences count on a value being there: a failed
        // write or read has no fallback here.
        ExamResult result = *examSideMarkedExam()->examResult;
        awaitTask(ExamResultDb().createExamResultAndChildren(result));
        return *awaitTask(ExamResultDb().fetchByReference(result.reference));
    }();
    return saved;
}

// Makes a new exam on every call and, unlike examSideExam(), does not call prepareForStart() on
// it.
std::shared_ptr<TheoryExam> examSideTheoryExam()
{
    return std::make_shared<TheoryExam>(examSideEnglish(), examSideEnglishPaper(), 30, examSideContent, 2,
                                        examSideTheoryQuestions(), QStringLiteral("Ada"));
}

// A written exam submitted and marked, as the review opens it.
std::shared_ptr<TheoryExamResult> examSideTheoryResult()
{
    auto result = std::make_shared<TheoryExamResult>(TheoryExamResult::fromExam(*examSideTheoryExam()));
    result->is_evaluated = true;
    // The activities are keyed by question id. The exam behind the result gets its questions from
    // the same function, so the keys 101050 and 101051 fit its questions.
    for (const TheoryQuestion &question : examSideTheoryQuestions()) {
        QuestionActivity activity = QuestionActivity::blank(examSidePaper);
        activity.attempt = QStringLiteral("The writer wants the reader to agree.");
        activity.time_spent = 40;
        activity.score = 75;
        activity.comment = QStringLiteral("Clear and short.");
        result->questionActivities->insert(question.id, activity);
    }
    // Set by hand to agree with the activities: two questions at 75 percent give 2 * 0.75 = 1.5,
    // which is 75 percent of 2. Change these two values together with the scores in the loop.
    result->score = 1.5;
    result->score_percent = 75;
    return result;
}

// The theory controller handed to the detail page (the result overview hands over its page's
// own): the application holds it to the end of the run.
QVariant examSideTheoryController()
{
    // The parent owns the controller and the QVariant carries a bare pointer, so the page must not
    // delete it. Each call adds another controller.
    auto *controller = new TheoryExamController(QCoreApplication::instance());
    auto exam = examSideTheoryExam();
    // The result is attached before the exam is handed over, so the controller receives an exam
    // that already has its marks. It comes from a second exam made the same way, with equal
    // question ids.
    exam->result = examSideTheoryResult();
    controller->setExamArgument(QVariant::fromValue(exam));
    return QVariant::fromValue(controller);
}

// Goes through Event::fromJson instead of setting fields, so the event has the shape that parsing
// gives it. The course is nested in the paper's session, and the paper in the event's list.
Event examSideEvent()
{
    const Json course { { "id", 1 },
                        { "course_code", "ENG" },
                        { "course_title", "Use of English" },
                        { "exam_content_id", examSideContent } };
    // The id 11 belongs to the event's entry; the paper itself is named by course_session_id, 101.
    // The number of questions matches the four in the bank.
    const Json paper {
        { "id", 11 },
        { "course_session_id", examSidePaper },
        { "num_of_questions", 4 },
        { "topics", nullptr },
        { "course_session",
          Json { { "id", examSidePaper }, { "course_id", 1 }, { "session", "2019" }, { "course", course } } }
    };
    return Event::fromJson(Json { { "id", 7001 },
                                  { "code", "ENG-MOCK-1" },
                                  { "title", "Mr. Bello's Mock" },
                                  { "status", "active" },
                                  { "num_of_subjects", 1 },
                                  { "duration", 30 },
                                  { "show_result", true },
                                  { "event_courses", Json::array({ paper }) },
                                  { "exam_content_id", examSideContent } });
}

// Sets the id and the name and leaves the course list empty; the package builder fills that list
// itself.
ExamContent examSideExamContent(qint64 id, const char *name)
{
    ExamContent content;
    content.id = id;
    content.exam_name = QString::fromUtf8(name);
    return content;
}

// With chosen false the argument is what the topic selection page starts from. With it true both
// topics are added, which is how the preparation pages expect to receive it.
SelectPracticeTopicArg examSideTopicChoice(bool theory, bool chosen)
{
    SelectPracticeTopicArg arg(examSideContent, examSideEnglish(), std::nullopt, theory);
    if (chosen) {
        arg.addTopic(examSideTopic(11, "Comprehension", 1, 2));
        arg.addTopic(examSideTopic(12, "Lexis", 3, 4));
    }
    return arg;
}

ListCourseDetail examSideTopicPracticeCourses(bool theory)
{
    // The callback runs when a course is picked, long after this function has returned, so it
    // captures theory by value. It opens the topic selection for the picked course, with no topic
    // chosen yet.
    return ListCourseDetail { examSideContent, QStringLiteral("Practice by Topic"),
                              [theory](QObject *, const Course &course) {
                                  Router::instance().push(QStringLiteral("/select-practice-topic-page"),
                                                          QVariant::fromValue(SelectPracticeTopicArg(
                                                              examSideContent, course, std::nullopt, theory)));
                              } };
}

std::shared_ptr<Package> examSidePackage()
{
    auto package = std::make_shared<Package>();
    package->id = 4;
    package->name = QStringLiteral("JAMB UTME");
    package->display_name = QStringLiteral("JAMB UTME");
    // English installed, Mathematics offered by the catalogue and not downloaded yet.
    ExamContent content = examSideExamContent(examSideContent, "Exam 1");
    // The downloaded flag decides the installed state: ENG has version 1 with 1 installed, MTH has
    // version 1 with 0 installed. The courses go into the local content first, because the package
    // takes a copy of it after the loop.
    for (const auto &[id, code, downloaded] : { std::tuple { 1, "ENG", true }, std::tuple { 2, "MTH", false } }) {
        CourseStatus course;
        course.id = id;
        course.exam_content_id = examSideContent;
        course.course_code = QString::fromUtf8(code);
        course.downloaded = downloaded;
        course.isArchived = downloaded;
        course.topics_count = 2;
        course.sessions_count = 1;
        course.version = 1;
        course.installed_version = downloaded ? 1 : 0;
        course.file_size = 2 * 1024 * 1024;
        content.courses.push_back(course);
    }
    package->exam_contents.push_back(content);
    return package;
}

using ExamSideBuilder = std::function<QVariant()>;

// The builders by route: each argument as the program builds it where it pushes the route.
const QHash<QString, ExamSideBuilder> &examSideBuilders()
{
    // The table holds functions, not values, so filling it builds no argument. That lets the bank
    // be installed before a builder runs. Names are matched exactly, and some have no leading
    // slash.
    static const QHash<QString, ExamSideBuilder> builders {
        // The tutor tab and the challenge list hand the event over shared.
        { QStringLiteral("/select-event-courses"),
          [] { return QVariant::fromValue(std::make_shared<Event>(examSideEvent())); } },
        { QStringLiteral("select-challenge-courses"),
          [] { return QVariant::fromValue(std::make_shared<Event>(examSideEvent())); } },
        { QStringLiteral("list-challenge-leaderboard-page"),
          [] { return QVariant::fromValue(std::make_shared<Event>(examSideEvent())); } },
        { QStringLiteral("/exam-page"), [] { return QVariant::fromValue(ExamPageDto { examSideExam() }); } },
        { QStringLiteral("/theory-exam-page"), [] { return QVariant::fromValue(examSideTheoryExam()); } },
        { QStringLiteral("/prepare-exam-page"),
          [] {
              // The subject is given as a count with its paper and without questions, in contrast
              // to the external exam below, which brings its questions along.
              return QVariant::fromValue(std::make_shared<ExamPrepareDto>(
                  examSideContent,
                  std::vector<ExamCourse> { ExamCourse::required(4, examSideEnglish(), examSideEnglishPaper()) },
                  QStringLiteral("Ada")));
          } },
        { QStringLiteral("/prepare-theory-exam-page"),
          [] {
              return QVariant::fromValue(std::make_shared<ExamPrepareDto>(
                  examSideContent,
                  std::vector<ExamCourse> { ExamCourse::required(2, examSideEnglish(), examSideEnglishPaper()) },
                  QStringLiteral("Ada")));
          } },
        // The topic's questions drawn, as the range page hands them on.
        { QStringLiteral("/prepare-external-exam-page"),
          [] {
              // No paper is passed here, so the questions and the topic id are set on the subject
              // directly before it is moved into the list.
              ExamCourse subject = ExamCourse::required(4, examSideEnglish());
              subject.questions = examSideQuestions();
              subject.topics = std::vector<qint64> { 11 };
              return QVariant::fromValue(std::make_shared<ExamPrepareDto>(
                  examSideContent, std::vector<ExamCourse> { std::move(subject) }, QStringLiteral("Ada")));
          } },
        { QStringLiteral("/question-search-page"),
          [] { return QVariant::fromValue(examSideExamContent(examSideContent, "Exam 1")); } },
        { QStringLiteral("/list-novel-page"),
          [] { return QVariant::fromValue(examSideExamContent(examSideLiterature, "Literature")); } },
        { QStringLiteral("/search-question-preview-page"),
          [] {
              return QVariant::fromValue(std::make_shared<QuestionSearchResult>(QuestionSearchResult {
                  QuestionSearchResultType::question, examSideContent, examSideEnglish(), examSideEnglishPaper(),
                  examSideQuestions().front(), std::nullopt, QStringLiteral("ENG - 2019 - No. 1"),
                  QStringLiteral("Use of English"), QStringLiteral("Q") }));
          } },
        { QStringLiteral("/select-practice-type-page"),
          [] {
              return QVariant::fromValue(SelectPracticeTypeParam { false, examSideContent });
          } },
        // A topic's study note, as the smart review opens it.
        { QStringLiteral("/display-html-page"),
          [] {
              auto page = std::make_shared<HtmlPageFile>();
              page->title = QStringLiteral("Comprehension");
              page->type = HtmlPageType::study_note;
              page->subtitle = QStringLiteral("Use of English");
              // Copied out of a temporary topic, so the text stands on its own once that topic is
              // gone.
              const QString note = *examSideTopic(11, "Comprehension", 1, 2).content;
              // The loader keeps its own copy of the note because it runs after this builder has
              // returned. It does not capture the page, which would make the shared page hold
              // itself alive. The text is handed over at once, without using the loading callback.
              page->loader = [note](QObject *, HtmlPageFile::LoadingCallback, HtmlPageFile::HtmlCallback setHtml) {
                  setHtml(note);
              };
              return QVariant::fromValue(page);
          } },
        { QStringLiteral("/list-courses-page"),
          [] { return QVariant::fromValue(examSideTopicPracticeCourses(false)); } },
        { QStringLiteral("/list-theory-courses-page"),
          [] { return QVariant::fromValue(examSideTopicPracticeCourses(true)); } },
        { QStringLiteral("/list-courses-grid-page"),
          [] {
              // A local, captured by value in the callback below, which the page calls after the
              // builder has ended.
              const LoadStudyMaterials materials(examSideContent);
              return QVariant::fromValue(ListCourseDetail {
                  examSideContent, QStringLiteral("Study Materials"),
                  [materials](QObject *page, const Course &course) { materials.onCourseSelected(page, course); } });
          } },
        { QStringLiteral("/list-topics-page"),
          [] {
              const LoadStudyMaterials materials(examSideContent);
              const Course course = examSideEnglish();
              // Both the loader and the course are copied into the callback, since a picked topic
              // alone does not tell which course it belongs to.
              return QVariant::fromValue(std::make_shared<ListTopicDetail>(ListTopicDetail {
                  examSideContent, QStringLiteral("Study Materials for ENG"), course,
                  [materials, course](const Topic &topic) { materials.onTopicSelected(topic, course); } }));
          } },
        { QStringLiteral("/select-practice-topic-page"),
          [] { return QVariant::fromValue(examSideTopicChoice(false, false)); } },
        { QStringLiteral("/prepare-topic-practice-page"),
          [] { return QVariant::fromValue(examSideTopicChoice(false, true)); } },
        { QStringLiteral("/prepare-theory-topic-practice-page"),
          [] { return QVariant::fromValue(examSideTopicChoice(true, true)); } },
        { QStringLiteral("/exam-preview-page"), [] { return QVariant::fromValue(examSideSavedResult()); } },
        { QStringLiteral("/exam-course-preview-page"),
          [] {
              // The exam behind the saved result has one subject, so the first course result is
              // the English one. It is taken from the same saved record, which keeps the two parts
              // of the argument consistent.
              const ExamResult &saved = examSideSavedResult();
              return QVariant::fromValue(ExamCoursePreviewArgs { saved, saved.examCourseResults.front() });
          } },
        { QStringLiteral("/preview-bookmarked-question-page"),
          [] {
              return QVariant::fromValue(BookmarkedQuestion(QStringLiteral("ENG"), 1, examSidePaper, examSideContent,
                                                            QStringLiteral("Q"), examSidePaper * 1000 + 1, 1));
          } },
        { QStringLiteral("/subject-result-details-page"),
          [] {
              // The exam is kept in a local so that the subject handed over comes from the very
              // exam handed over with it; two calls would give two separate exams.
              std::shared_ptr<Exam> exam = examSideMarkedExam();
              return QVariant::fromValue(SubjectResultDetailArgs { exam, exam->exam_courses[0] });
          } },
        // The missed answers of a subject, as the smart review offers them again.
        { QStringLiteral("/prepare-retake-exam-page"),
          [] {
              // Questions 101001 to 101003, all answered "C" where the right answer is "A", so
              // that each one counts as missed.
              std::vector<QuestionAttempt> missed;
              for (int n = 1; n <= 3; ++n)
                  missed.emplace_back(1, examSidePaper, examSidePaper * 1000 + n, QStringLiteral("C"),
                                      std::chrono::seconds(12), 0);
              return QVariant::fromValue(
                  RetakeExamDto(examSideEnglish(), examSideContent, missed, examSideTopic(11, "Comprehension", 1, 2)));
          } },
        { QStringLiteral("/flash-card-practice-page"),
          [] {
              return QVariant::fromValue(std::make_shared<FlashCardPracticeDto>(
                  FlashCardPracticeDto { examSideEnglish(), examSideEnglishPaper(), 5, examSideContent }));
          } },
        { QStringLiteral("/theory-exam-preview-page"), [] { return QVariant::fromValue(examSideTheoryResult()); } },
        { QStringLiteral("/theory-subject-result-detail-page"), examSideTheoryController },
        { QStringLiteral("/show-package-content-page"),
          [] {
              // The setting is made for id 4, the id examSidePackage() gives its package; the two
              // have to change together.
              return QVariant::fromValue(PackageSetupArgs { examSidePackage(), std::make_shared<PackageSetting>(4) });
          } },
    };
    return builders;
}

}

std::optional<QVariant> keyReachExamSideArgument(const RouteEntry &route)
{
    // A name that is not in the table ends here with no value, before the bank is made, so asking
    // about a foreign route leaves the installed readers alone.
    const auto builder = examSideBuilders().constFind(route.name);
    if (builder == examSideBuilders().constEnd())
        return std::nullopt;
    // Called for its effect, not its value: the first call fills and installs the bank. It has to
    // come before the builder, so that anything the builder or the opened page reads finds the
    // bank in place.
    examSideBank();
    return (*builder)();
}
