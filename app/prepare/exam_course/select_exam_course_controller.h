#pragma once

#include "core/state/page_controller.h"
#include "model/exam/exam_course.h"

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class SelectExamCourseController;

// The subjects of "Select Subject Sessions", one row each, in display order: whether the subject
// is ticked and, while it is, its paper and question count with what the drop-downs offer.
class ExamSubjectChoiceModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by SelectExamCourseController")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        CourseIdRole = Qt::UserRole + 1,
        CourseCodeRole,
        CourseTitleRole,
        SubjectIconRole,
        SelectedRole,
        PaperLabelsRole,  // each paper's session text, "Random" last
        PaperIndexRole,   // the chosen paper in that list (-1 when not ticked)
        CountOptionsRole, // the question counts offered for the chosen paper
        CountRole,        // the chosen number of questions
    };

    explicit ExamSubjectChoiceModel(SelectExamCourseController *owner);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset();
    void rowChanged(int row);

signals:
    void countChanged();

private:
    SelectExamCourseController *_owner;
};

// "Select Subject Sessions" for one exam content: loads its subjects (the cached list when
// there is one, else the content, which is then cached), the learner's chosen subjects first;
// the learner ticks one to four, picks a paper ("Random" for a paper drawn at the start) and a
// question count for each, and continues to "/prepare-exam-page" with an ExamPrepareDto.
class SelectExamCourseController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int examContentId READ examContentId WRITE setExamContentId NOTIFY examContentIdChanged)
    // The load succeeded and found no subject.
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(ExamSubjectChoiceModel *subjects READ subjects CONSTANT)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY selectionChanged)
    // Fewer subjects are listed than the package offers for the exam content.
    Q_PROPERTY(bool canAddSubjects READ canAddSubjects NOTIFY stateChanged)

public:
    static constexpr int maxSubjects = 4;

    explicit SelectExamCourseController(QObject *parent = nullptr);
    ~SelectExamCourseController() override;

    int examContentId() const { return int(_examContentId); }
    void setExamContentId(int id);
    bool empty() const { return _loaded && _courses.empty(); }
    ExamSubjectChoiceModel *subjects() const { return _model; }
    int selectedCount() const { return int(_order.size()); }
    QString statusText() const;
    bool canAddSubjects() const;

    // Ticks or unticks the subject of the row; a fifth subject is refused with a message.
    Q_INVOKABLE void toggle(int row);
    // The paper of a ticked row by its place in the row's list ("Random" last).
    Q_INVOKABLE void choosePaper(int row, int paperIndex);
    Q_INVOKABLE void chooseCount(int row, int count);
    // Draws the random papers, opens the preparation page with the choice and clears it.
    Q_INVOKABLE void continueToSetup();
    // The package's set-up page, to download more subjects.
    Q_INVOKABLE void addSubjects();

    // Read access for the model and tests.
    const std::vector<Course> &courses() const { return _courses; }
    std::optional<ExamCourse> selection(qint64 courseId) const;
    std::vector<ExamCourse> selectedExamCourses() const;
    const std::vector<CourseSession> &papersOf(int row) const { return _papers[std::size_t(row)]; }
    // The counts offered for a paper: steps of 10 up to its count, then the count itself.
    static QList<int> countOptions(const CourseSession &paper);

signals:
    void examContentIdChanged();
    void stateChanged();
    void selectionChanged();
    // The list is in place and the preset subjects are ticked.
    void loaded();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override;

private:
    int rowOf(qint64 courseId) const;
    void onCourseSelected(const Course &course);
    void applyPresets();

    qint64 _examContentId = 0;
    bool _loaded = false;
    std::vector<Course> _courses;
    std::vector<std::vector<CourseSession>> _papers; // per row: the subject's papers, then "Random"
    std::vector<qint64> _order;                      // ticked subject ids in the order ticked
    std::map<qint64, ExamCourse> _selection;
    ExamSubjectChoiceModel *_model;
    std::shared_ptr<bool> _alive;

    friend class ExamSubjectChoiceModel;
};
