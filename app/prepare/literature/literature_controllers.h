#pragma once

#include "core/state/page_controller.h"
#include "model/content/course.h"
#include "model/content/topic.h"
#include "model/packages/package.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <vector>

class RowListModel;
Q_MOC_INCLUDE("core/lists/row_list_model.h")

// "/list-novel-page" (an ExamContent): the recommended novels of a literature exam content, one per
// subject (its syllabus is the summary, its topics the chapters). A novel opens its summary with
// "Chapter Summary" above and "Chapter By Chapter Summary" below, both leading to its chapters.
class LiteratureNovelsController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant examContent READ examContent WRITE setExamContent NOTIFY examContentChanged)
    // Rows: name, description (the blurb, or the default text).
    Q_PROPERTY(RowListModel *novels READ novels CONSTANT)

public:
    static const QString defaultDescription;

    explicit LiteratureNovelsController(QObject *parent = nullptr);
    ~LiteratureNovelsController() override;

    QVariant examContent() const { return _examContent; }
    void setExamContent(const QVariant &examContent);
    RowListModel *novels() const { return _model; }

    // Opens the novel's summary.
    Q_INVOKABLE void open(int row);

signals:
    void examContentChanged();

protected:
    QCoro::Task<void> loadPage() override;

private:
    QVariant _examContent;
    qint64 _examContentId = 0;
    std::vector<Course> _novels;
    RowListModel *_model;
};

// "/list-reading-text-chapters-page": the chapters of the fixed reading text, the topics of subject
// 168 of the active package's first exam content (the learner's order). Without an active package,
// or with one that has no exam content, the list is empty.
class ReadingTextChaptersController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // Rows: number (from 1), title.
    Q_PROPERTY(RowListModel *chapters READ chapters CONSTANT)

public:
    static constexpr qint64 readingTextCourseId = Package::readingTextCourseId;
    static const QString readingTextTitle;

    explicit ReadingTextChaptersController(QObject *parent = nullptr);
    ~ReadingTextChaptersController() override;

    RowListModel *chapters() const { return _model; }
    // The exam content read (0 when there is none).
    qint64 examContentId() const { return _examContentId; }

    // Opens the chapter's summary (its title when it has none).
    Q_INVOKABLE void open(int row);

protected:
    QCoro::Task<void> loadPage() override;

private:
    std::vector<Topic> _chapters;
    qint64 _examContentId = 0;
    RowListModel *_model;
};
