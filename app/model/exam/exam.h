#pragma once

#include "exam_course.h"
#include "exam_property.h"
#include "exam_result.h"

#include "model/model.h"
#include "model/server/event.h"
#include "support/random_source.h"

#include <QString>

#include <optional>
#include <vector>

class ExamPrepareDto;
struct PrepareExamOptions;
class User;

// The optional constructor arguments of Exam.
struct ExamArgs
{
    std::optional<qint64> id;
    std::optional<qint64> event_id;
    std::optional<QString> exam_no;
    std::optional<Event> event;
    QString examType = QStringLiteral("normal");
    QString mode = QStringLiteral("exam");
    bool shuffle = false;
    std::optional<qint64> timeRemaining; // seconds; duration x 60 when not given
    std::optional<QString> reference;    // "exam-" + a generated reference when not given
    std::optional<QString> created_at;
};

// One computer-based test over one or more subjects, from set-up to review.
//
// Time: `duration` is in minutes; `timeRemaining` is always whole seconds (duration x 60 when the
// exam is built), and the running exam stores the seconds left there at every tick, so a lean
// copy saved at any moment resumes with the right time.
class Exam : public Model
{
public:
    using Args = ExamArgs;

    Exam(qint64 duration, qint64 exam_content_id, std::vector<ExamCourse> exam_courses, QString username,
         Args args = {});

    // The exam to sit from the preparation page's choices.
    static Exam fromExamPrepareDto(const ExamPrepareDto &dto);
    // An exam of a server event (or, with examType "challenge", of a challenge).
    static Exam fromEvent(const Event &event, std::vector<ExamCourse> exam_courses, const User &user,
                          const QString &examType = QStringLiteral("event-mock"));
    // A stored result rebuilt for review.
    static Exam fromExamResult(const ExamResult &examResult, std::vector<ExamCourse> exam_courses);

    std::optional<qint64> id;
    std::optional<qint64> event_id;
    QString reference;
    std::optional<QString> exam_no;
    qint64 duration = 0;      // minutes
    qint64 timeRemaining = 0; // seconds
    std::optional<Event> event;
    std::vector<ExamCourse> exam_courses;
    QString username;
    QString mode; // "exam", "study", "review" or "practice"
    qint64 exam_content_id = 0;
    QString examType; // "normal", "external", "challenge", "practice", ...
    bool shuffle = false;
    std::optional<ExamResult> examResult;
    ExamProperty examProperty;

    bool isReview() const { return mode == QLatin1String("review"); }
    bool isStudy() const { return mode == QLatin1String("study"); }
    bool canSave() const { return examType != QLatin1String("external"); }

    // Takes the candidate name, mode, duration (and with it the full time in seconds) and shuffle.
    void updateFromController(const PrepareExamOptions &options);
    void setMode(const QString &newMode);

    // Gives every question an activity and, when asked, shuffles each subject's questions on its
    // own. Running it again adds nothing and keeps answers and times.
    void prepareForStart(RandomSource &random = RandomSource::instance());
    // Marks the exam afresh into examResult.
    void calculate();
    // The lean copy saved while a timed exam runs (see ExamCourse::cloneForSave): a fresh
    // reference, mode "exam", no shuffle, the same time left, event, exam type and exam_no (a
    // linked exam's server reference).
    Exam cloneForSave() const;

    static Exam fromJson(const Json &json);
    Json toJson() const;
};
