#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <functional>
#include <memory>

class ExamTimer;
class QObject;
class TheoryExam;

// The time of one theory exam: the countdown of a timed exam (the time left is kept in the exam
// as it runs) and the seconds booked to a question when the learner leaves it (whole seconds, the
// fraction dropped at each booking). An untimed exam books nothing. UI thread only.
class TheoryExamTiming
{
public:
    // owner: the controller, the parent of the countdown. ticked: the time left changed.
    // timeUp: the countdown reached 0.
    TheoryExamTiming(QObject *owner, std::function<void()> ticked, std::function<void()> timeUp);

    // The exam to time; the time left starts at the exam's (0 for an untimed exam).
    void setExam(std::shared_ptr<TheoryExam> exam);
    qint64 remainingSeconds() const { return _remaining; }

    // Starts the question time, and the countdown of a timed exam. Once; false afterwards.
    bool start();
    void stop();
    // Adds the time since the last booking to the question at index and starts the next one.
    void book(int index);

private:
    QObject *_owner;
    std::function<void()> _ticked;
    std::function<void()> _timeUp;
    std::shared_ptr<TheoryExam> _exam;
    ExamTimer *_timer = nullptr;
    QDateTime _questionStart;
    qint64 _remaining = 0;
    bool _started = false;
};
