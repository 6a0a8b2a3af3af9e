#pragma once

#include "prepare/events/event_start_controller.h"
#include "prepare/events/select_event_course_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class Event;
class FileReader;

// "Select Subject" of a challenge ("select-challenge-courses"): the page's own selection of papers,
// shown and edited by the event chooser, and "Start challenge", which loads the first questions of
// every chosen paper, builds the challenge exam and replaces the page with it. A chosen paper that
// gave no questions (not installed on this device) is refused by its subject's name.
class SelectChallengeCoursesController : public EventStartController
{
    Q_OBJECT
    QML_ELEMENT
    // The event, as the route hands it over (a std::shared_ptr<Event>).
    Q_PROPERTY(QVariant event READ eventValue WRITE setEventValue NOTIFY eventChanged)
    Q_PROPERTY(SelectEventCourseController *chooser READ chooser WRITE setChooser NOTIFY chooserChanged)

public:
    static inline const QString noLearnerText =
        QStringLiteral("Create or select a student profile before starting this challenge.");
    static inline const QString loadFailedText =
        QStringLiteral("The questions could not be loaded from this content package.");

    explicit SelectChallengeCoursesController(QObject *parent = nullptr);
    ~SelectChallengeCoursesController() override;

    QVariant eventValue() const;
    void setEventValue(const QVariant &value);
    void setEvent(const Event &event);
    const Event *event() const { return _event.get(); }

    SelectEventCourseController *chooser() const { return _chooser; }
    void setChooser(SelectEventCourseController *chooser);
    const std::shared_ptr<EventSelection> &selection() const { return _selection; }

    // "Start challenge".
    Q_INVOKABLE void startChallenge();

    // "You are to select 4 subjects", "You are to select 1 subject".
    static QString countMessage(qint64 numOfSubjects);
    // The chosen subjects with their papers' first questions (all when fewer), each subject's
    // count the number loaded, in the order given.
    static QCoro::Task<std::vector<ExamCourse>> loadQuestions(std::unique_ptr<FileReader> reader,
                                                              std::vector<ExamCourse> subjects);

signals:
    void eventChanged();
    void chooserChanged();

private:
    QCoro::Task<void> loadPage() override;
    void handOver();

    std::shared_ptr<const Event> _event;
    std::shared_ptr<EventSelection> _selection;
    QPointer<SelectEventCourseController> _chooser;
};
