#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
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
class SelectEventCoursePageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SelectEventCourseController *chooser READ chooser WRITE setChooser NOTIFY chooserChanged)
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString participantName READ participantName WRITE setParticipantName NOTIFY participantNameChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    static inline const QString waitText = QStringLiteral("This will take some time, please wait...");
    static inline const QString noLearnerText =
        QStringLiteral("Create or select a student profile before starting this event.");

    explicit SelectEventCoursePageController(QObject *parent = nullptr);

    SelectEventCourseController *chooser() const { return _chooser; }
    void setChooser(SelectEventCourseController *chooser);
    QQuickItem *page() const { return _page; }
    void setPage(QQuickItem *page);
    QString participantName() const { return _participantName; }
    void setParticipantName(const QString &name);
    bool loading() const { return _loading; }

    // "Start exam".
    Q_INVOKABLE void startExam();
    QCoro::Task<void> start();

    // The questions of the chosen subjects, loaded into them: by topic where a subject names
    // topics (deduplicated, shuffled, at most its count), else the paper's first count questions.
    // Each subject's count becomes the number loaded.
    static QCoro::Task<std::vector<ExamCourse>> loadQuestions(std::shared_ptr<FileReader> reader,
                                                              std::vector<ExamCourse> subjects);

signals:
    void chooserChanged();
    void pageChanged();
    void participantNameChanged();
    void loadingChanged();

private:
    void setLoading(bool loading);

    QPointer<SelectEventCourseController> _chooser;
    QPointer<QQuickItem> _page;
    QString _participantName;
    bool _loading = false;
};
