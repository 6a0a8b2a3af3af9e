#pragma once

#include "model/page_args/exam_tab.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Exam;
class ExamActions;
class ExamCourse;
class ExamTimer;
class Question;
class Topic;

// The live state of one objective exam while its page is open: the subject tab and question on
// screen, the countdown of a timed exam, the time booked to each question, the answers and the
// pending copy from which an interrupted exam resumes. The page owns it (and through the shared
// pointer, the exam with it); it owns the exam's ExamActions.
//
// Time per question runs from the moment a question comes on screen (the countdown's start for
// the first one) to the moment the learner moves to another question or subject, or submits;
// only whole seconds are booked, and only in a timed exam.
//
// Once the exam is submitted, answers and pending copies are refused whatever the mode (an event
// that hides its results leaves the page in mode "exam").
class ExamController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The exam page makes its controller for its exam.")
    Q_PROPERTY(qint64 remainingSeconds READ remainingSeconds NOTIFY remainingSecondsChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY remainingSecondsChanged)
    Q_PROPERTY(int currentSubjectIndex READ currentSubjectIndex NOTIFY currentSubjectIndexChanged)
    Q_PROPERTY(bool submitted READ isSubmitted NOTIFY examChanged)

public:
    explicit ExamController(std::shared_ptr<Exam> exam, QObject *parent = nullptr);
    ~ExamController() override;

    Exam &exam() const { return *_exam; }
    std::shared_ptr<Exam> sharedExam() const { return _exam; }
    ExamActions &examActions() const { return *_examActions; }

    qint64 remainingSeconds() const { return _remainingSeconds; }
    // The countdown as shown: "HH:MM:SS".
    QString remainingText() const;
    // The shared countdown interface: the remaining whole seconds.
    qint64 getTimeRemaining() const { return _remainingSeconds; }
    int currentSubjectIndex() const { return _currentSubjectIndex; }
    const std::map<int, ExamTab> &tabs() const { return _tabs; }
    bool isTimed() const;
    bool isRunning() const;

    // One tab per subject (question 0 of its list); an existing tab stays as it is. Marks the
    // question on screen visited.
    void registerExamTabs();
    // Starts the countdown of a timed exam (once, after the page's first frame): the exam's
    // timeRemaining in seconds. An untimed exam has none and books no time.
    Q_INVOKABLE void start();

    ExamCourse *getCurrentExamCourse(std::optional<int> subjectIndex = std::nullopt) const;
    Q_INVOKABLE int getCurrentQuestionIndex(int subjectIndex = -1) const;
    const Question *getCurrentQuestion(std::optional<int> subjectIndex = std::nullopt) const;

    Q_INVOKABLE void setQuestionIndex(int subjectIndex, int questionIndex);
    Q_INVOKABLE void prev(int subjectIndex);
    Q_INVOKABLE void next(int subjectIndex);
    Q_INVOKABLE void tabChanged(int subjectIndex);

    // Records the option as the answer of the question of the current subject and writes the
    // pending copy. False (nothing changes) once the exam is submitted or when the question has
    // no activity.
    bool onOptionSelected(const Question &question, const QString &option);
    // The same for the current question, by its letter ("A" to "E"); the keys A to D use it.
    Q_INVOKABLE bool selectOption(const QString &option);
    // Writes the pending copy of a timed, storable exam (a retake, whose subject has no paper,
    // too); nothing otherwise. The first copy is whole; later ones hand the store only the
    // activities changed since, the counts and the time left. Not awaited; gives the store's
    // ticket, or 0 when nothing was written.
    quint64 saveExamProgress();
    // The pending copy in the store is this exam's: it wrote one. Only then may the exam remove it
    // (a fresh exam leaves an older exam's copy alone).
    bool ownsPendingCopy() const { return _ownsPendingCopy; }
    // Some question of the exam has an answer.
    bool hasAnswers() const;
    // The exam in review: answers and explanations shown, no timer.
    Q_INVOKABLE void changeMode();
    // Gives a subject the topics of its course (read from the content after the page opens).
    void setTopics(int subjectIndex, std::vector<Topic> topics);

    // Used by ExamActions.
    bool isSubmitted() const { return _submitted; }
    void markSubmitted();
    bool resultSaved() const { return _resultSaved; }
    void setResultSaved(bool saved) { _resultSaved = saved; }
    void stopTimer();
    // Books the seconds of the question on screen in that subject (the current one by default).
    void bookTimeOfCurrentQuestion(std::optional<int> subjectIndex = std::nullopt);

signals:
    void remainingSecondsChanged();
    void currentSubjectIndexChanged();
    // The views of one subject must show its state again.
    void subjectChanged(int subjectIndex);
    // The whole page must show its state again.
    void examChanged();
    void timeUp();
    // A subject's course has its topics now.
    void topicsChanged(int subjectIndex);

private:
    void visitCurrentQuestion();
    void setRemaining(qint64 seconds);
    // The question's activity changed since the last copy.
    void noteChanged(int subjectIndex, qint64 questionId);

    std::shared_ptr<Exam> _exam;
    std::unique_ptr<ExamActions> _examActions;
    qint64 _remainingSeconds = 0;
    int _currentSubjectIndex = 0;
    std::map<int, ExamTab> _tabs;
    std::optional<QDateTime> _questionStartTime;
    ExamTimer *_timer = nullptr;
    bool _resultSaved = false;
    bool _submitted = false;
    bool _ownsPendingCopy = false;
    // The store's ticket of this exam's whole copy (0: none yet, or it must be whole again) and
    // the activities changed since the last copy, by subject index and question id.
    quint64 _copyTicket = 0;
    std::set<std::pair<int, qint64>> _changedSinceCopy;
};
