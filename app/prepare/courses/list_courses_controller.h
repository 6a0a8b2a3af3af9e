#pragma once

#include "core/state/page_controller.h"
#include "model/content/course.h"
#include "model/page_args/list_page_args.h"

#include <QAbstractListModel>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

class ListCoursesController;

// The subjects of a subject list: code, title, supporting text.
class CourseListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by ListCoursesController")

public:
    enum Role { CodeRole = Qt::UserRole + 1, TitleRole, TopicsRole, SessionsRole, SupportingTextRole };
    explicit CourseListModel(ListCoursesController &owner);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    ListCoursesController &_owner;
};

// "/list-courses-page" and "/list-theory-courses-page": the subjects of an exam content, and a tap
// hands the chosen one to the caller's callback (ListCourseDetail). The objective list is the
// content's subject list; the theory list is the cached (or read and cached) list with the
// learner's own subjects first, each subject keeping only its papers with theory questions and
// left out when none remains.
class ListCoursesController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant detail READ detailValue WRITE setDetail NOTIFY detailChanged)
    Q_PROPERTY(bool theory READ theory WRITE setTheory NOTIFY detailChanged)
    Q_PROPERTY(QString title READ title NOTIFY detailChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(CourseListModel *courses READ courses CONSTANT)

public:
    explicit ListCoursesController(QObject *parent = nullptr);
    ~ListCoursesController() override;

    QVariant detailValue() const;
    void setDetail(const QVariant &value);
    bool theory() const { return _theory; }
    void setTheory(bool theory);
    QString title() const { return _detail ? _detail->title : QString(); }
    int count() const { return int(_courses.size()); }
    CourseListModel *courses() const { return _model; }
    const std::vector<Course> &courseList() const { return _courses; }

    // Runs the caller's callback with the subject of that row.
    Q_INVOKABLE void choose(int row);

    // The theory list's steps: the learner's subjects (ids as decimal text) first, each group in
    // list order; papers without theory questions dropped, subjects left without papers dropped.
    static std::vector<Course> reorderCourses(const std::vector<Course> &courses, const QSet<QString> &own);
    static std::vector<Course> checkForTheory(std::vector<Course> courses);

signals:
    void detailChanged();
    void stateChanged();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override;
    bool canLoad() const override { return _detail.has_value(); }

private:
    QCoro::Task<std::vector<Course>> loadTheoryCourses(qint64 examContentId);

    std::optional<ListCourseDetail> _detail;
    bool _theory = false;
    std::vector<Course> _courses;
    CourseListModel *_model;
};
