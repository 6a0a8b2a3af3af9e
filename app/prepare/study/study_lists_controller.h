#pragma once

#include "core/state/page_controller.h"
#include "model/content/course.h"
#include "model/content/topic.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class RowListModel;
Q_MOC_INCLUDE("core/lists/row_list_model.h")
struct ListCourseDetail;
struct ListTopicDetail;

// "/list-courses-grid-page" (a ListCourseDetail): the exam content's subjects as tiles; a subject
// with topics opens through the detail's subject callback, one without is locked.
class CoursesGridController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant detail READ detail WRITE setDetail NOTIFY detailChanged)
    Q_PROPERTY(QString title READ title NOTIFY detailChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY detailChanged)
    // Rows: code, name (title), available, supporting (the tile's text).
    Q_PROPERTY(RowListModel *courses READ courses CONSTANT)

public:
    explicit CoursesGridController(QObject *parent = nullptr);
    ~CoursesGridController() override;

    QVariant detail() const;
    void setDetail(const QVariant &detail);
    QString title() const;
    QString subtitle() const;
    RowListModel *courses() const { return _model; }

    Q_INVOKABLE void open(int row, QObject *page = nullptr);

signals:
    void detailChanged();

protected:
    QCoro::Task<void> loadPage() override;

private:
    std::shared_ptr<ListCourseDetail> _detail;
    std::vector<Course> _courses;
    RowListModel *_model;
};

// "/list-topics-page" (a ListTopicDetail): the subject's topics that have a study note, filtered by
// the search text (titles containing it, letter case aside; the text is not trimmed).
class TopicListController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant detail READ detail WRITE setDetail NOTIFY detailChanged)
    Q_PROPERTY(QString title READ title NOTIFY detailChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY detailChanged)
    Q_PROPERTY(QString courseCode READ courseCode NOTIFY detailChanged)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed)
    // Rows: title.
    Q_PROPERTY(RowListModel *topics READ topics CONSTANT)
    // The empty state's title and text ("" while topics are shown or not read yet).
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)

public:
    explicit TopicListController(QObject *parent = nullptr);
    ~TopicListController() override;

    QVariant detail() const;
    void setDetail(const QVariant &detail);
    QString title() const;
    QString subtitle() const;
    QString courseCode() const;
    QString filter() const { return _filter; }
    void setFilter(const QString &filter);
    RowListModel *topics() const { return _model; }
    QString emptyTitle() const;
    QString emptyMessage() const;

    const std::vector<Topic> &allTopics() const { return _all; }
    const std::vector<Topic> &shownTopics() const { return _shown; }

    // Opens the shown topic through the detail's topic callback.
    Q_INVOKABLE void open(int row);

signals:
    void detailChanged();
    void changed();

protected:
    QCoro::Task<void> loadPage() override;

private:
    void applyFilter();

    std::shared_ptr<ListTopicDetail> _detail;
    std::vector<Topic> _all;
    std::vector<Topic> _shown;
    QString _filter;
    bool _read = false;
    RowListModel *_model;
};
