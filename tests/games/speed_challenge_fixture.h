#pragma once

// A small question bank in memory for the Speed CBT Challenge tests, read through a content reader
// of its own. Reads can be made to wait on the timer factory (delay), so that a test can act while
// the questions are being drawn; papers, paper lists and subject lists can be made to fail.
//     SpeedBank bank;
//     bank.addSubject(1, 10, "MTH", { 6, 6 }); // exam content 1, subject 10, two papers of 6
//     SpeedChallengeQuestionService service(bank.maker());

#include "installed_readers.h"
#include "empty_reader.h"
#include "content/readers/file_reader.h"
#include "games/speed_cbt_challenge/speed_challenge_question_service.h"
#include "model/packages/exam_content.h"
#include "support/errors.h"
#include "support/timers.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>

inline Question speedQuestion(qint64 id, qint64 paperId, QString text, QString answer, QStringList options = {})
{
    if (options.isEmpty())
        options = { QStringLiteral("Option A of %1").arg(id), QStringLiteral("Option B of %1").arg(id),
                    QStringLiteral("Option C of %1").arg(id), QStringLiteral("Option D of %1").arg(id) };
    Question question(id, paperId, std::move(text), id, options.value(0), options.value(1), options.value(2),
                      options.value(3), std::move(answer));
    if (options.size() > 4)
        question.option_e = options.value(4);
    return question;
}

struct SpeedBank
{
    std::map<qint64, std::vector<Course>> courses;       // by exam content id
    std::map<qint64, std::vector<CourseSession>> papers; // by subject id
    std::map<qint64, std::vector<Question>> questions;   // by paper id
    std::set<qint64> failingPapers;                      // their questions cannot be read
    bool failCourses = false;                            // listCourses fails
    bool failPaperLists = false;                         // listCourseSessions fails
    std::chrono::milliseconds delay { 0 };               // every read waits this long first
    QStringList calls;

    // A subject with papers of the given sizes; question n of the subject (from 1) answers
    // "A", "B", "C", "D" in turn and reads "<p>Question n</p>".
    void addSubject(qint64 examContentId, qint64 courseId, const QString &code, const QList<int> &paperSizes)
    {
        courses[examContentId].push_back(Course(courseId, code));
        qint64 number = 0;
        for (qsizetype p = 0; p < paperSizes.size(); ++p) {
            const qint64 paperId = courseId * 100 + p + 1;
            papers[courseId].push_back(CourseSession(paperId, courseId, QString::number(2000 + p)));
            for (int q = 0; q < paperSizes[p]; ++q) {
                ++number;
                const qint64 id = paperId * 1000 + q + 1;
                questions[paperId].push_back(speedQuestion(id, paperId,
                                                           QStringLiteral("<p>Question %1</p>").arg(number),
                                                           QString(QChar(u'A' + int((number - 1) % 4)))));
            }
        }
    }

    SpeedChallengeQuestionService::ReaderMaker maker();
    // Makes FileReader::make read this bank while it lives (for the pages).
    void install();
    ~SpeedBank();

private:
    std::optional<InstalledReaders<>> _installed;
};

class SpeedBankReader final : public EmptyReader
{
public:
    SpeedBankReader(qint64 examContentId, SpeedBank &bank)
        : EmptyReader(examContentId)
        , _bank(bank)
    {
    }

    QCoro::Task<std::vector<Course>> listCourses() override
    {
        co_await pause(QStringLiteral("listCourses %1").arg(examContentId));
        if (_bank.failCourses)
            throw StateError(QStringLiteral("The subjects cannot be read"));
        const auto it = _bank.courses.find(examContentId);
        co_return it == _bank.courses.end() ? std::vector<Course> {} : it->second;
    }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        co_await pause(QStringLiteral("listCourseSessions %1").arg(courseId));
        if (_bank.failPaperLists)
            throw StateError(QStringLiteral("The papers cannot be read"));
        const auto it = _bank.papers.find(courseId);
        co_return it == _bank.papers.end() ? std::vector<CourseSession> {} : it->second;
    }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 paperId) override
    {
        co_await pause(QStringLiteral("listQuestions %1").arg(paperId));
        if (_bank.failingPapers.count(paperId))
            throw StateError(QStringLiteral("The paper cannot be read"));
        const auto it = _bank.questions.find(paperId);
        co_return it == _bank.questions.end() ? std::vector<Question> {} : it->second;
    }

private:
    QCoro::Task<void> pause(QString call)
    {
        _bank.calls << call;
        if (_bank.delay.count() > 0)
            co_await sleepFor(_bank.delay);
    }

    SpeedBank &_bank;
};

inline SpeedChallengeQuestionService::ReaderMaker SpeedBank::maker()
{
    return [this](qint64 examContentId) -> std::unique_ptr<FileReader> {
        return std::make_unique<SpeedBankReader>(examContentId, *this);
    };
}

inline void SpeedBank::install()
{
    _installed.emplace(maker());
}

inline SpeedBank::~SpeedBank() = default;

// An exam content with its own subject list (the fallback of the subject list).
inline ExamContent speedExamContent(qint64 id, const QString &name,
                                    const QList<std::pair<qint64, QString>> &subjects = {})
{
    ExamContent examContent;
    examContent.id = id;
    examContent.exam_name = name;
    for (const auto &[courseId, code] : subjects) {
        CourseStatus status;
        status.id = courseId;
        status.exam_content_id = id;
        status.course_code = code;
        examContent.courses.push_back(status);
    }
    return examContent;
}
