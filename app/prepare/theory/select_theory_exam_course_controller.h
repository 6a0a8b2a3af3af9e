#pragma once

#include "core/state/page_controller.h"
#include "model/content/course.h"
#include "model/exam/exam_course.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

class RowListModel;
Q_MOC_INCLUDE("core/lists/row_list_model.h")

// "Select Subject Sessions" of a theory exam: the subjects of an exam content that have at least
// one paper with theory questions (papers without them left out), the learner's own subjects
// first. Tapping a subject opens its dialog, configured afresh each time with its first theory
// paper and that paper's whole count; the learner picks a paper (or "Random") and a count, and
// "Continue" opens "/prepare-theory-exam-page" with an ExamPrepareDto of that one subject. The
// list is the page's load; a list read without any theory subject leaves `empty` true.
class SelectTheoryExamCourseController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int examContentId READ examContentId WRITE setExamContentId NOTIFY examContentIdChanged)
    // Rows: courseId, courseCode, courseTitle, supportingText.
    Q_PROPERTY(RowListModel *courseList READ courseList CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    // The dialog's subject and choices.
    Q_PROPERTY(QString dialogCourseCode READ dialogCourseCode NOTIFY dialogChanged)
    Q_PROPERTY(QStringList paperLabels READ paperLabels NOTIFY dialogChanged)
    Q_PROPERTY(int paperIndex READ paperIndex NOTIFY dialogChanged)
    Q_PROPERTY(QVariantList countOptions READ countOptionsValue NOTIFY dialogChanged)
    Q_PROPERTY(int questionCount READ questionCount NOTIFY dialogChanged)

public:
    static inline const QString failedText =
        QStringLiteral("Theory subjects could not be loaded from this content package.");

    explicit SelectTheoryExamCourseController(QObject *parent = nullptr);
    ~SelectTheoryExamCourseController() override;

    int examContentId() const { return int(_examContentId); }
    void setExamContentId(int id);
    RowListModel *courseList() const { return _model; }
    bool empty() const { return _empty; }

    QString dialogCourseCode() const;
    QStringList paperLabels() const;
    int paperIndex() const;
    QVariantList countOptionsValue() const;
    int questionCount() const;

    // The learner's subjects (ids as decimal text) first, each group in list order.
    static std::vector<Course> reorderCourses(std::vector<Course> courses, const QSet<QString> &keys);
    // Each subject keeps only its papers with theory questions; subjects left without any go.
    static std::vector<Course> checkForTheory(std::vector<Course> courses);
    // "3 sessions - 45 theory questions".
    static QString supportingText(const Course &course);
    // The counts offered for a paper: steps of 5 up to its theory count, then the count.
    static QList<int> countOptions(const CourseSession &paper);

    // Configures the row's subject afresh and asks the page for the dialog.
    Q_INVOKABLE void openSubject(int row);
    // The dialog's paper by its place in the list ("Random" last).
    Q_INVOKABLE void choosePaper(int index);
    Q_INVOKABLE void chooseCount(int count);
    // Draws a random paper, then opens the preparation page with the subject.
    Q_INVOKABLE void continueToSetup();

    const std::vector<Course> &courses() const { return _courses; }
    const std::optional<ExamCourse> &current() const { return _current; }

signals:
    void examContentIdChanged();
    void emptyChanged();
    void dialogChanged();
    // The page shows the dialog for the configured subject.
    void dialogRequested();
    // The dialog closes ("Continue" went on).
    void dialogDone();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return failedText; }

private:
    std::vector<CourseSession> sessionsOf(const Course &course) const;
    const Course *courseById(qint64 id) const;

    qint64 _examContentId = 0;
    bool _empty = false;
    std::vector<Course> _courses;
    RowListModel *_model;
    std::optional<ExamCourse> _current;
    std::vector<CourseSession> _currentSessions; // the dialog subject's papers, then "Random"
};
