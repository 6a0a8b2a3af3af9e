#pragma once

#include "model/content/course.h"
#include "model/content/course_session.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

// "Select Subjects" of the flash cards for one exam content: a subject (its papers are read when
// it is chosen), a paper and a number of cards (5 at first); "Submit" opens the practice page.
class SelectFlashCardSubjectController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int examContentId READ examContentId WRITE setExamContentId NOTIFY changed)
    Q_PROPERTY(QStringList courseCodes READ courseCodes NOTIFY changed)
    Q_PROPERTY(int courseIndex READ courseIndex NOTIFY changed)
    // The chosen subject's papers are being read.
    Q_PROPERTY(bool loadingPapers READ loadingPapers NOTIFY changed)
    Q_PROPERTY(QStringList paperLabels READ paperLabels NOTIFY changed)
    Q_PROPERTY(int paperIndex READ paperIndex NOTIFY changed)
    Q_PROPERTY(QVariantList countOptions READ countOptions CONSTANT)
    Q_PROPERTY(int numOfQuestions READ numOfQuestions WRITE setNumOfQuestions NOTIFY changed)

public:
    explicit SelectFlashCardSubjectController(QObject *parent = nullptr);

    int examContentId() const { return int(_examContentId); }
    void setExamContentId(int id);
    QStringList courseCodes() const;
    int courseIndex() const { return _courseIndex; }
    bool loadingPapers() const { return !_papers.has_value(); }
    QStringList paperLabels() const;
    int paperIndex() const { return _paperIndex; }
    QVariantList countOptions() const { return { 5, 10, 15, 20 }; }
    int numOfQuestions() const { return _numOfQuestions; }
    void setNumOfQuestions(int count);

    // A different subject clears the paper and reads the subject's papers; the same one changes nothing.
    Q_INVOKABLE void chooseCourse(int index);
    Q_INVOKABLE void choosePaper(int index);
    // Opens the practice page and gives true, or says "Please select a subject and session" and
    // gives false.
    Q_INVOKABLE bool submit();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    QCoro::Task<void> loadCourses();
    QCoro::Task<void> loadPapers(qint64 courseId);

    qint64 _examContentId = 0;
    std::vector<Course> _courses;
    std::optional<std::vector<CourseSession>> _papers = std::vector<CourseSession> {};
    int _courseIndex = -1;
    int _paperIndex = -1;
    int _numOfQuestions = 5;
};
