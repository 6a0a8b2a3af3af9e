// Today's study plan: StudyPlanGenerator::build over four subjects of a synthetic bank written by
// tools/bankgen and installed as a package installs it (enciphered papers), with 600 stored answers
// and a mistake-review queue of 5 000 entries, against the same reads issued back to back in the
// same run (the subjects with topics and papers, the topic tallies of each subject, the due count,
// the due questions, the streak).
//   study_plan_bench [runs]
#include "../../tests/support/fixed_active_package.h"
#include "../../tests/support/installed_readers.h"
#include "bank_gen.h"
#include "bench_queue.h"
#include "bench_support.h"
#include "content_pack.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "model/content/course.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "progress/mistake_review/mistake_review_queue_repository.h"
#include "progress/performance/analyze_topics_performance.h"
#include "progress/study_plan/study_plan_generator.h"
#include "progress/study_plan/study_plan_settings.h"
#include "storage/boxes/box_store.h"
#include "storage/database/active_package.h"
#include "storage/database/db_connection.h"
#include "storage/practice/cache_db.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/practice/streak_count_db.h"
#include "storage/prefs/pref_service.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using bench::median;
using bench::wait;

// Names the bank's subfolder, the installed folder and the exam content of the stored data. The
// reads find the files only if all of them use this one value.
const qint64 examContent = 101;

// Installs the bank's files of the exam content where a downloaded package puts them, and marks
// each subject downloaded in the package.
bool install(const QString &bankFolder, ExamContent &content)
{
    // The generated files lie under a folder named after the exam content, here 101/questions, and
    // are copied flat into the questions folder of the installed content.
    const QDir source(bankFolder + QStringLiteral("/%1/questions").arg(examContent));
    const QString target = FileHandler::getCourseContentDir(examContent) + QStringLiteral("questions/");
    if (!QDir().mkpath(target))
        return false;
    for (const QString &name : source.entryList(QDir::Files)) {
        QFile in(source.filePath(name));
        QFile out(target + name);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return false;
        const QByteArray plain = in.readAll();
        // The file name decides whether a file is enciphered; the others are written as they are.
        // The plain bytes stay at hand, so the subject can be parsed below without deciphering it
        // again.
        out.write(ContentPack::isEnciphered(name) ? MCrypt::instance().encryptData(plain) : plain);
        // The pattern is anchored at both ends: course_12.json matches and yields 12, while
        // course_12_sessions.json and course_session_3_questions.json do not. Each subject
        // therefore adds one status, however many papers it has.
        const QRegularExpressionMatch subject =
            QRegularExpression(QStringLiteral("^course_([0-9]+)\\.json$")).match(name);
        if (subject.hasMatch()) {
            const Json course = parseJson(plain);
            CourseStatus status;
            status.id = subject.captured(1).toLongLong();
            status.exam_content_id = examContent;
            // A subject file without a course_code gets the placeholder SUBJ.
            status.course_code = QString::fromStdString(course.value("course_code", std::string("SUBJ")));
            status.downloaded = true;
            content.courses.push_back(status);
        }
    }
    // A bank without a single subject file counts as a failure, so main stops instead of timing an
    // empty package.
    return !content.courses.empty();
}

// 600 answers over the subjects' topics, one in three wrong.
std::vector<QuestionAttempt> answers(const std::vector<Course> &courses)
{
    std::vector<QuestionAttempt> list;
    for (int i = 0; i < 600; ++i) {
        // Subjects take turns, and the topic moves on after every fourth answer. With 4 subjects
        // of 8 topics, answer 37 goes to subject index 1 (37 % 4) and topic index 1 (37 / 4 = 9, 9
        // % 8).
        const Course &course = courses[std::size_t(i) % courses.size()];
        // Each course must come with a topic list that is not empty: it is dereferenced here and
        // its size is a divisor below.
        const std::vector<Topic> &topics = *course.topics;
        const qint64 paper =
            course.course_sessions && !course.course_sessions->empty() ? course.course_sessions->front().id : 1;
        // Answers 0, 3, 6 and so on are wrong, which makes 200 wrong and 400 right. The chosen
        // letter and the final 1 or 0 both follow from this flag and have to agree.
        const bool correct = i % 3 != 0;
        // The third argument runs from 500000 to 500599, so no two answers share it.
        QuestionAttempt attempt(course.id, paper, 500000 + i, correct ? QStringLiteral("A") : QStringLiteral("C"),
                                std::chrono::seconds(30), correct ? 1 : 0);
        attempt.topic_id = topics[std::size_t(i / 4) % topics.size()].id;
        list.push_back(attempt);
    }
    return list;
}

// The reads build makes, one after another, without the plan's own work.
QCoro::Task<qint64> sameReads()
{
    // The reader is held in the coroutine's frame and so outlives each suspension below.
    const std::unique_ptr<FileReader> reader = FileReader::make(examContent);
    const std::vector<Course> courses = co_await reader->listCoursesWithTopicsAndSessions();
    qint64 seen = qint64(courses.size());
    // Stops at four subjects, the number the bank is made with, and copes with fewer.
    for (std::size_t i = 0; i < std::min<std::size_t>(4, courses.size()); ++i) {
        // The temporary lives to the end of the full expression, which includes the co_await, so
        // it is still there while run is suspended.
        const IdMap<UserPerformance> tallies =
            co_await AnalyzeTopicsPerformance(courses[i].id, *courses[i].topics).run();
        seen += qint64(tallies.size());
    }
    seen += co_await MistakeReviewQueueRepository().dueCount();
    seen += qint64((co_await MistakeReviewQueueRepository().fetchDueQuestionAttempts()).size());
    const std::optional<StreakCount> streak = co_await StreakCountDb().currentStreakCount();
    seen += streak ? 1 : 0;
    // The sum mixes subjects, tallies, questions and the streak, so it is no figure of its own; it
    // only makes use of what each read returned.
    co_return seen;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An odd default leaves one middle sample for the median. Text that is not a number gives 0
    // and is raised to 1.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    // Declared before the database connection and the boxes, so it is destroyed after them and the
    // folder goes only when they no longer use it.
    QTemporaryDir dir;
    FileHandler::extractDir = dir.path() + QStringLiteral("/installed");
    DbConnection connection(dir.path());
    DbConnection::setInstance(&connection);
    ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_bench"));
    const FixedActivePackage activePackage(QList<int> { int(examContent) });
    // The learner's stored choices (none): the topic tallies look at the learner's subjects.
    BoxStore boxes;
    boxes.init(dir.path() + QStringLiteral("/boxes"));
    BoxStore::setInstance(&boxes);
    PrefService prefs;
    PrefService::setInstance(&prefs);
    // The connection, the boxes and the preferences are all in place before installStorage is
    // called; keep that order.
    installStorage();
    // Has to name the id given to the package further down.
    prefs.setActivePackageSource([] { return std::optional<qint64>(1); });
    // The same user as given to ActiveUserService above; the answers and the queue are stored and
    // read back for this user.
    wait(prefs.saveActiveUserId(QStringLiteral("usr_bench")));

    BankGen::Options options;
    options.output = dir.path() + QStringLiteral("/bank");
    options.examContents = 1;
    options.firstExamContentId = examContent;
    options.subjects = 4;
    options.papers = 10;
    options.topics = 8;
    // 4 subjects of 10 papers with 60 questions each, 2400 in all. Changing subjects or papers
    // above calls for the same change here.
    options.questions = 4 * 10 * 60;
    BankGen bank(options);
    auto package = std::make_shared<Package>();
    package->id = 1;
    ExamContent content;
    content.id = examContent;
    // install runs only once the bank has been written, and it fills the courses of content. The
    // package takes a copy of content, so that copy must come after this call.
    if (!bank.generate() || !install(options.output, content)) {
        std::fprintf(stderr, "the bank could not be written: %s\n", qPrintable(bank.errors().join(QLatin1Char('\n'))));
        return 1;
    }
    package->exam_contents.push_back(content);
    const InstalledActivePackage packageSource([package] { return package; });

    // This read is not timed. It supplies the subjects and topics from which the settings, the
    // answers and the queue are built.
    std::vector<Course> courses = wait(FileReader::make(examContent)->listCoursesWithTopicsAndSessions());
    if (courses.empty()) {
        std::fprintf(stderr, "no subjects were read from %s\n",
                     qPrintable(FileHandler::getCourseContentDir(examContent)));
        return 1;
    }
    std::vector<qint64> courseIds;
    StudyPlanSettings settings;
    settings.examContentId = examContent;
    settings.examDate = QDateTime::currentDateTime().addDays(90);
    // With all of 1 to 7 chosen, the plan does not depend on the weekday on which the bench runs.
    settings.studyDays = { 1, 2, 3, 4, 5, 6, 7 };
    settings.practiceStyle = StudyPracticeStyle::mixed;
    for (const Course &course : courses) {
        courseIds.push_back(course.id);
        settings.selectedSubjects.insert(course.id, course.course_code);
    }
    std::vector<QuestionAttempt> stored = answers(courses);
    wait(QuestionAttemptDb().updateOrCreateAll(stored));
    // Stored straight under the repository's own cache key and in the user scope, which is where
    // dueCount and build look for it. The entries are made relative to the present time.
    const QString queue = bench::mistakeQueueOf(5000, QDateTime::currentDateTime(), courseIds, examContent);
    wait(CacheDb().create(Cache(MistakeReviewQueueRepository::cacheKey(), queue), CacheScope::user));

    std::vector<double> buildMs;
    std::vector<double> readsMs;
    QElapsedTimer timer;
    std::size_t tasks = 0;
    for (int i = 0; i < runs; ++i) {
        // Each run reads the installed files afresh, as after a start.
        ContentFiles::contentChanged();
        // Started after the cache has been dropped, so dropping it is not part of the time.
        timer.start();
        tasks = wait(StudyPlanGenerator().build(settings)).tasks.size();
        buildMs.push_back(timer.nsecsElapsed() / 1e6);
        // Dropped a second time, or the plain reads would find the files that build has just
        // decoded and look too cheap.
        ContentFiles::contentChanged();
        timer.start();
        wait(sameReads());
        readsMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf(
        "build, 4 subjects of %lld questions, 600 answers, 5000 queued (%zu tasks): median %.2f ms over %d runs\n",
        qlonglong(bank.questionsWritten()), tasks, median(buildMs), runs);
    // A ratio of 1.20 means that build took 12 ms where its bare reads took 10; the part above 1
    // is the plan's own work.
    std::printf(
        "the same reads back to back:                                               median %.2f ms (ratio %.2f)\n",
        median(readsMs), median(buildMs) / median(readsMs));
    return 0;
}
