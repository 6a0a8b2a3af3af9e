// "Start exam" of a 180-question, 4-subject exam read from enciphered papers (the preparation
// page's controller: load, build, check, prepare), and the resume rebuild of the same exam from
// its pending copy, each against the floor of deciphering and parsing the same bytes in the same
// run. Synthetic papers of realistic size; every run reads cold (the decoded-file cache dropped).
//   prepare_bench [runs]
#include "bench_paper.h"
#include "bench_support.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "exam/resume/reload_saved_exam.h"
#include "model/json/json_fields.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/prepare_exam/prepare_exam_page_controller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using bench::wait;

// The papers are written into this content's folder and the exam is prepared for the same id, so
// both sides of the bench read the same files.
const qint64 examContent = 3;
const int subjects = 4;
// 4 subjects of 45 questions make the 180 of the printed heading. That heading spells out the 4
// and the 180 as plain text, so it has to change together with these constants.
const int perPaper = 45;

// The session list of one subject, holding a single paper. The paper's id is the course id times
// ten, so course 3 has paper 30; freshDto() and the file names in main() use the same rule and
// must keep to it.
QByteArray sessionsOf(qint64 courseId)
{
    const qint64 paperId = courseId * 10;
    Json passage { { "id", paperId },
                   { "from_", 1 },
                   { "to_", 5 },
                   { "course_id", courseId },
                   { "course_session_id", paperId },
                   { "passage",
                     "<p>The river rose slowly through the night. By dawn the farmers had carried their seed yams to "
                     "the hill.</p>" } };
    Json instruction { { "id", paperId },
                       { "from_", 1 },
                       { "to_", 5 },
                       { "course_id", courseId },
                       { "course_session_id", paperId },
                       { "instruction", "<p>Read the passage and answer questions 1 to 5.</p>" } };
    Json list = Json::array();
    // Json::array keeps the single passage and the single instruction as lists of one element, the
    // shape the session fields carry.
    list.push_back({ { "id", paperId },
                     { "course_id", courseId },
                     { "session", "2019" },
                     { "questions_count", perPaper },
                     { "theory_questions_count", 0 },
                     { "general_instructions", "Answer all questions." },
                     { "passages", Json::array({ passage }) },
                     { "instructions", Json::array({ instruction }) } });
    return jsonText(list);
}

// Enciphers the text on its way to the disk, so a timed read has to decipher it too. The folder
// must exist already, since opening a file does not create it.
void write(const QString &path, const QByteArray &plain)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(MCrypt::instance().encryptData(plain));
}

// The least work any reader must do for a file: read, decipher, parse. It goes straight to the
// file and keeps nothing, so it needs no cache dropped between runs.
Json readFloor(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return parseJson(MCrypt::instance().decryptToUtf8(file.readAll()));
}

// Times each run on its own and takes the median, so one slow run does not shift the result.
// 12,500,000 ns become 12.5 ms. `runs` must be at least 1, which main() sees to.
double medianMs(int runs, const std::function<void()> &body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return bench::median(times);
}

// The page's controller with its start reachable without a page around it: what the start button
// runs once the press is taken.
class BenchPrepareController : public PrepareExamPageController
{
public:
    using PrepareExamPageController::startExam;
};

// Builds a new set of choices for each call. The controller holds it through a shared pointer, so
// reusing one would let a run see what an earlier one left in it.
std::shared_ptr<ExamPrepareDto> freshDto()
{
    std::vector<ExamCourse> chosen;
    for (qint64 c = 1; c <= subjects; ++c) {
        Course course(c, QStringLiteral("Subject %1").arg(c));
        CourseSession paper(c * 10, c, QStringLiteral("2019"));
        paper.questions_count = perPaper;
        chosen.push_back(ExamCourse::required(perPaper, course, paper));
    }
    auto dto = std::make_shared<ExamPrepareDto>(examContent, std::move(chosen), QStringLiteral("Ada"));
    dto->controller.shuffle = true;
    return dto;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, which the lower bound turns into a single run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir dir;
    // Set before any content path is asked for, so that the papers are written to and read from
    // the temporary folder.
    FileHandler::extractDir = dir.path();
    const QString folder = FileHandler::getCourseContentDir(examContent) + QStringLiteral("questions/");
    QDir().mkpath(folder);
    for (qint64 c = 1; c <= subjects; ++c) {
        write(folder + QStringLiteral("course_session_%1_questions.json").arg(c * 10),
              bench::paperJson(c * 10, perPaper));
        write(folder + QStringLiteral("course_%1_sessions.json").arg(c), sessionsOf(c));
    }

    // "Start exam" through the page's controller, without a page stack to open the exam on.
    std::shared_ptr<Exam> started;
    const auto start = [&] {
        // Dropped inside the timed body, so each run pays for reading and deciphering again.
        ContentFiles::contentChanged();
        BenchPrepareController controller;
        controller.setDto(QVariant::fromValue(freshDto()));
        // The controller is a local, so the wait also keeps it alive until its start has finished.
        wait(controller.startExam());
    };
    // Its pending copy after one answer per subject, as the exam page writes it.
    Json copy;
    {
        auto dto = freshDto();
        PrepareExamPageController controller;
        controller.setDto(QVariant::fromValue(dto));
        std::unique_ptr<FileReader> reader = FileReader::make(examContent);
        Exam exam = Exam::fromExamPrepareDto(*dto);
        // Order matters here: the questions are attached first, then the exam is prepared, and
        // only then can the first question of each subject be answered.
        for (ExamCourse &subject : exam.exam_courses)
            subject.questions = wait(reader->listQuestions(subject.course_session->id));
        exam.prepareForStart();
        for (ExamCourse &subject : exam.exam_courses)
            subject.questionAttemptHandler.setAnswer(subject.questions->front().id, QStringLiteral("B"));
        // The lean clone gets the reference set by hand, then goes through text and back, so the
        // rebuild starts from parsed JSON as it would with a stored copy.
        Exam lean = exam.cloneForSave();
        lean.reference = exam.reference;
        copy = parseJson(jsonText(lean.toJson()));
        started = std::make_shared<Exam>(exam);
    }
    const auto resume = [&] {
        ContentFiles::contentChanged();
        // The temporary ReloadSavedExam lives to the end of the full expression, and so through
        // the whole wait.
        const Exam back = wait(ReloadSavedExam().rebuild(copy));
        // A rebuild that lost subjects or questions would look fast, so it ends the bench instead
        // of giving a time.
        if (back.exam_courses.size() != std::size_t(subjects)
            || back.exam_courses[0].questions->size() != std::size_t(perPaper))
            std::abort();
    };
    const auto floorQuestions = [&] {
        for (qint64 c = 1; c <= subjects; ++c)
            jsonfields::readValue<std::vector<Question>>(
                readFloor(folder + QStringLiteral("course_session_%1_questions.json").arg(c * 10)), "questions");
    };
    // The resume is measured against eight files, as its rebuild needs the session lists besides
    // the papers.
    const auto floorResume = [&] {
        floorQuestions();
        for (qint64 c = 1; c <= subjects; ++c)
            jsonfields::readValue<std::vector<CourseSession>>(
                readFloor(folder + QStringLiteral("course_%1_sessions.json").arg(c)), "sessions");
    };

    // One untimed round of each, so that costs of first use do not land in the first timed run.
    start();
    resume();
    const double startMs = medianMs(runs, start);
    const double floorStartMs = medianMs(runs, floorQuestions);
    const double resumeMs = medianMs(runs, resume);
    const double floorResumeMs = medianMs(runs, floorResume);
    std::printf("4 subjects x %d questions (180), enciphered papers, median of %d runs:\n", perPaper, runs);
    std::printf("  Start exam (load, build, check, prepare): %7.2f ms\n", startMs);
    // The ratio is the measured time over its floor: 30 ms against 20 ms prints 1.50x, and 1.00x
    // would mean no work beyond reading.
    std::printf("  floor (decipher+decode 4 papers):          %7.2f ms   ratio %.2fx\n", floorStartMs,
                startMs / floorStartMs);
    std::printf("  resume rebuild from the pending copy:     %7.2f ms\n", resumeMs);
    std::printf("  floor (4 papers + 4 session files):        %7.2f ms   ratio %.2fx\n", floorResumeMs,
                resumeMs / floorResumeMs);
    return 0;
}
