#pragma once

#include "theory_exam_result.h"
#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/theory_question.h"
#include "model/exam/exam_property.h"
#include "model/exam/question_activity.h"
#include "model/model.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>
#include <vector>

class ExamPrepareDto;
class TheoryContentSource;
class TheoryResultStore;
struct TheoryExamReview;

// The optional constructor arguments of TheoryExam.
struct TheoryExamArgs
{
    std::optional<qint64> id;
    std::optional<qint64> event_id;
    std::optional<qint64> attempted_questions;
    std::optional<QString> updated_at;
    QString mode = QStringLiteral("exam");
};

// A timed test of written-answer questions from one paper of one subject. The exam and its result
// share one activity map: the marks written into the exam's activities are the marks stored.
//
// Time: `duration` is in minutes; `timeRemaining` is whole seconds (duration x 60 at
// construction), and the running exam stores the seconds left there.
//
// saveExam and calculate await their storage writes; the exam must outlive them.
class TheoryExam : public Model
{
public:
    using Args = TheoryExamArgs;

    TheoryExam(Course course, std::optional<CourseSession> course_session, qint64 duration, qint64 exam_content_id,
               qint64 num_of_questions, std::vector<TheoryQuestion> questions, QString username, Args args = {});

    // The first chosen subject with its theory questions, always in mode "exam". Fails with a
    // StateError when there is no subject or it has no theory questions.
    static TheoryExam fromExamPrepareDto(const ExamPrepareDto &dto);
    // Rebuilds a stored result for review, sharing its activity map and holding it. When the
    // subject cannot be read, no exam and the message "Subject data not found".
    static QCoro::Task<TheoryExamReview> fromExamResult(std::shared_ptr<TheoryExamResult> result,
                                                        TheoryContentSource &content);
    // "theory-exam-" followed by the current time in microseconds since the epoch.
    static QString generateReference();

    std::optional<qint64> id;
    std::optional<qint64> event_id;
    qint64 exam_content_id = 0;
    Course course;
    std::optional<CourseSession> course_session;
    QString reference;
    QString mode;
    qint64 duration = 0;      // minutes
    qint64 timeRemaining = 0; // seconds
    std::vector<TheoryQuestion> questions;
    QString username;
    qint64 num_of_questions = 0;
    std::optional<qint64> attempted_questions;
    std::optional<QString> updated_at;
    SharedActivityMap questionActivities = makeActivityMap();
    ExamProperty examProperty;
    std::shared_ptr<TheoryExamResult> result;

    // Makes the result, holds it and stores it (awaited); gives the held result.
    QCoro::Task<std::shared_ptr<TheoryExamResult>> saveExam(TheoryResultStore &store);
    // Switches to review with its display options.
    void changeMode();
    // Applies the marks in the activities (each clamped to 0-100) to the held result and stores
    // them. StateError when no result is held or when the stored row was not found.
    QCoro::Task<void> calculate(TheoryResultStore &store);

    Json toJson() const;
};

// A stored theory result rebuilt for review, or the message to show when it cannot be.
struct TheoryExamReview
{
    std::optional<TheoryExam> exam;
    QString message;
};
