#pragma once

#include "model/content/course.h"
#include "model/exam/exam_course.h"

#include <QAbstractListModel>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>
#include <vector>

// "Select Subject Sessions" of a theory exam: the subjects of an exam content that have at least
// one paper with theory questions (papers without them left out), the learner's own subjects
// first. Tapping a subject opens its dialog, configured afresh each time with its first theory
// paper and that paper's whole count; the learner picks a paper (or "Random") and a count, and
// "Continue" opens "/prepare-theory-exam-page" with an ExamPrepareDto of that one subject.
class SelectTheoryExamCourseController : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int examContentId READ examContentId WRITE setExamContentId NOTIFY examContentIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY stateChanged)
    // The dialog's subject and choices.
    Q_PROPERTY(QString dialogCourseCode READ dialogCourseCode NOTIFY dialogChanged)
    Q_PROPERTY(QStringList paperLabels READ paperLabels NOTIFY dialogChanged)
    Q_PROPERTY(int paperIndex READ paperIndex NOTIFY dialogChanged)
    Q_PROPERTY(QVariantList countOptions READ countOptionsValue NOTIFY dialogChanged)
    Q_PROPERTY(int questionCount READ questionCount NOTIFY dialogChanged)

public:
    enum Role { CourseIdRole = Qt::UserRole + 1, CourseCodeRole, CourseTitleRole, SupportingTextRole };

    explicit SelectTheoryExamCourseController(QObject *parent = nullptr);
    ~SelectTheoryExamCourseController() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int examContentId() const { return int(_examContentId); }
    void setExamContentId(int id);
    bool loading() const { return _loading; }
    QString errorText() const { return _errorText; }
    bool empty() const { return !_loading && _errorText.isEmpty() && _loaded && _courses.empty(); }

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
    Q_INVOKABLE void retry();

    const std::vector<Course> &courses() const { return _courses; }
    const std::optional<ExamCourse> &current() const { return _current; }

    QCoro::Task<void> load();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void examContentIdChanged();
    void stateChanged();
    void dialogChanged();
    // The page shows the dialog for the configured subject.
    void dialogRequested();
    // The dialog closes ("Continue" went on).
    void dialogDone();

private:
    std::vector<CourseSession> sessionsOf(const Course &course) const;
    const Course *courseById(qint64 id) const;

    qint64 _examContentId = 0;
    bool _complete = false;
    bool _loading = false;
    bool _loaded = false;
    int _generation = 0;
    QString _errorText;
    std::vector<Course> _courses;
    std::optional<ExamCourse> _current;
    std::vector<CourseSession> _currentSessions; // the dialog subject's papers, then "Random"
};
