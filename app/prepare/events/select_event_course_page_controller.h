#pragma once

#include "event_start_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class Event;
class ExamCourse;
class FileReader;
class SelectEventCourseController;

// "Select Subject" of a teacher's event: the participant's name and "Start exam", which loads the
// chosen papers' questions (by topic where the event names topics), builds the event exam and
// replaces the page with the exam. The chooser holds the event and the selection.
class SelectEventCoursePageController : public EventStartController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SelectEventCourseController *chooser READ chooser WRITE setChooser NOTIFY chooserChanged)
    Q_PROPERTY(QString participantName READ participantName WRITE setParticipantName NOTIFY participantNameChanged)

public:
    static inline const QString waitText = QStringLiteral("This will take some time, please wait...");
    static inline const QString noLearnerText =
        QStringLiteral("Create or select a student profile before starting this event.");

    explicit SelectEventCoursePageController(QObject *parent = nullptr);

    SelectEventCourseController *chooser() const { return _chooser; }
    void setChooser(SelectEventCourseController *chooser);
    QString participantName() const { return _participantName; }
    void setParticipantName(const QString &name);

    // "Start exam".
    Q_INVOKABLE void startExam();

    // The questions of the chosen subjects, loaded into them: by topic where a subject names
    // topics (deduplicated, shuffled, at most its count), else the paper's first count questions.
    // Each subject's count becomes the number loaded.
    static QCoro::Task<std::vector<ExamCourse>> loadQuestions(std::shared_ptr<FileReader> reader,
                                                              std::vector<ExamCourse> subjects);

signals:
    void chooserChanged();
    void participantNameChanged();

private:
    QCoro::Task<void> loadPage() override;

    QPointer<SelectEventCourseController> _chooser;
    QString _participantName;
};
