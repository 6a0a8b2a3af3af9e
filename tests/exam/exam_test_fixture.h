#pragma once

// Small exam records for the exam-engine tests, and a pending-exam store that records what it is
// asked to write instead of touching the preference box.

#include "exam/session/pending_exam_store.h"
#include "fake_time.h"
#include "model/exam/exam.h"
#include "model/json/json_fields.h"
#include "plain_question.h"

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace examtest {

inline Course course(qint64 id, const char *code)
{
    return Course::fromJson(Json { { "id", id }, { "course_code", code } });
}

inline CourseSession paper(qint64 id, qint64 courseId, const char *session = "2019")
{
    return CourseSession::fromJson(Json { { "id", id }, { "course_id", courseId }, { "session", session } });
}

inline Question question(qint64 id, qint64 paperId, const char *answer = "A", std::optional<qint64> topicId = 7)
{
    return plainQuestion(id, paperId, answer, topicId);
}

// Subject courseId with n questions (ids firstId, firstId + 1, ...) on paper courseId x 10, or
// without a paper.
inline ExamCourse subject(qint64 courseId, int n, qint64 firstId, bool withPaper = true)
{
    const qint64 paperId = courseId * 10;
    std::vector<Question> questions;
    for (int i = 0; i < n; ++i)
        questions.push_back(question(firstId + i, paperId));
    ExamCourse::Args args;
    args.questions = questions;
    std::optional<CourseSession> p;
    if (withPaper)
        p = paper(paperId, courseId);
    return ExamCourse(course(courseId, courseId == 1 ? "English" : "Maths"), p, n, makeActivityMap(), args);
}

// A prepared exam of the given subjects and minutes, in the given mode and type.
inline std::shared_ptr<Exam> exam(std::vector<ExamCourse> subjects, qint64 minutes = 60,
                                  const QString &mode = QStringLiteral("exam"),
                                  const QString &type = QStringLiteral("normal"))
{
    Exam::Args args;
    args.mode = mode;
    args.examType = type;
    auto made = std::make_shared<Exam>(minutes, 1, std::move(subjects), QStringLiteral("Ada"), args);
    made->prepareForStart();
    return made;
}

// Records each write ("save:<answers>" or "remove") instead of writing; installs itself while it
// lives. With hold set, a write waits until release() (one write per call).
class RecordingPendingStore final : public PendingExamStore
{
public:
    RecordingPendingStore() { PendingExamStore::setInstance(this); }
    ~RecordingPendingStore() override { PendingExamStore::setInstance(nullptr); }

    QStringList writes;
    std::vector<Json> copies;
    bool hold = false;
    // Runs when a removal is written.
    std::function<void()> onRemove;
    int released = 0;

    void release() { ++released; }

protected:
    QCoro::Task<void> write(Request request) override
    {
        const int mine = int(writes.size()) + 1;
        if (request.exam) {
            copies.push_back(*request.exam);
            writes << QStringLiteral("save:%1").arg(answersIn(*request.exam));
        } else {
            writes << QStringLiteral("remove");
            if (onRemove)
                onRemove();
        }
        while (hold && released < mine)
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    }

public:
    // The answers of a saved exam's JSON: "id=letter" of every answered question, subject by
    // subject, joined by ",".
    static QString answersIn(const Json &exam)
    {
        QStringList out;
        for (const Json &subject : exam.at("exam_courses"))
            for (auto it = subject.at("questionActivities").begin(); it != subject.at("questionActivities").end(); ++it)
                if (it.value().contains("attempt") && it.value().at("attempt").is_string())
                    out << QString::fromStdString(it.key()) + QLatin1Char('=')
                            + QString::fromStdString(it.value().at("attempt").get<std::string>());
        return out.join(QLatin1Char(','));
    }
};

// What an exam controller needs in a test: a standing clock, timers that fire only when advanced,
// and a recording pending store. Made in init() and dropped in cleanup(), the store first.
struct ExamControllerRig
{
    FakeClock clock;
    FakeTimerFactory timers { &clock };
    RecordingPendingStore store;
};

}
