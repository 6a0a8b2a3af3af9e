#pragma once

// The study coach's records in memory: answers, saved results, bookmarks and the streak as the
// coach reads them, and an installed package of two exam contents over FakeContent (header only).

#include "fake_file_reader.h"
#include "installed_readers.h"

#include "content/readers/file_reader.h"
#include "model/exam/exam_result.h"
#include "model/packages/package.h"
#include "model/practice/question_attempt.h"
#include "progress/coach/study_coach_reads.h"
#include "support/errors.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace coachtest {

// Installed while it lives. Limits are honoured as the tables do.
class FakeCoachReads final : public StudyCoachReads
{
public:
    FakeCoachReads() { setInstance(this); }
    ~FakeCoachReads() override { setInstance(nullptr); }

    std::vector<QuestionAttempt> answers; // newest first
    std::vector<ExamResult> results;
    int bookmarks = 0;
    qint64 streak = 0;
    bool failing = false;
    bool hold = false; // the answers' read waits while set
    int reads = 0;

    // n answers to a question of the subject and topic (topic 0: none), correct or not, made at
    // the time given ("yyyy-MM-dd HH:mm:ss", or none).
    void answer(qint64 courseId, qint64 topicId, bool correct, int n = 1, const QString &at = {})
    {
        for (int i = 0; i < n; ++i) {
            QuestionAttempt attempt(courseId, 90, qint64(answers.size()) + 1, QStringLiteral("A"),
                                    std::chrono::seconds(10), correct ? 1 : 0);
            if (topicId != 0)
                attempt.topic_id = topicId;
            if (!at.isEmpty())
                attempt.created_at = at;
            answers.push_back(attempt);
        }
    }
    void result(double scorePercent, qint64 subjects)
    {
        ExamResult::Args args;
        args.score_percent = scorePercent;
        results.emplace_back(60, std::nullopt, 7, std::nullopt, QStringLiteral("practice"), QStringLiteral("exam"),
                             subjects, QStringLiteral("ref%1").arg(results.size()), true, QStringLiteral("learner"),
                             args);
    }

    QCoro::Task<std::vector<QuestionAttempt>> attempts() override
    {
        ++reads;
        while (hold)
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        if (failing)
            throw DatabaseError(QStringLiteral("database disk image is malformed"));
        co_return std::vector<QuestionAttempt>(answers); // a copy: QCoro moves from a co_returned lvalue
    }
    QCoro::Task<std::vector<ExamResult>> examResults(int limit) override
    {
        co_return std::vector<ExamResult>(
            results.begin(), results.begin() + std::min<std::ptrdiff_t>(limit, std::ptrdiff_t(results.size())));
    }
    QCoro::Task<int> bookmarkCount(int limit) override { co_return std::min(limit, bookmarks); }
    QCoro::Task<qint64> currentStreak() override { co_return streak; }
};

inline Course coachCourse(qint64 examContentId, qint64 id, const char *code, std::optional<const char *> title,
                          std::vector<Topic> topics)
{
    Course made(id, QString::fromLatin1(code));
    made.exam_content_id = examContentId;
    if (title)
        made.course_title = QString::fromLatin1(*title);
    made.topics = std::move(topics);
    return made;
}

// Exam content 7 ("UTME"): Mathematics (1: Algebra 11, Geometry 12), a subject "ENG" whose title
// is blank (2: Comprehension 21). Exam content 8 ("WASSCE"): Christian Religious Studies (3:
// Creation 31). The package is active while the fixture lives.
struct CoachContent
{
    FakeContent content;
    std::shared_ptr<Package> package = std::make_shared<Package>();
    std::optional<InstalledActivePackage> packageSource;

    CoachContent()
    {
        content.courses[7] = {
            coachCourse(7, 1, "MTH", "Mathematics", { Topic(11, 1, "Algebra"), Topic(12, 1, "Geometry") }),
            coachCourse(7, 2, "ENG", "   ", { Topic(21, 2, "Comprehension") }),
        };
        content.courses[8] = { coachCourse(8, 3, "CRS", "Christian Religious Studies", { Topic(31, 3, "Creation") }) };
        ExamContent utme;
        utme.id = 7;
        utme.exam_name = QStringLiteral("UTME");
        ExamContent wassce;
        wassce.id = 8;
        wassce.exam_name = QStringLiteral("WASSCE");
        package->id = 3;
        package->exam_contents = { utme, wassce };
        packageSource.emplace([this] { return package; });
    }
};

}
