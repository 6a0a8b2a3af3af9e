#pragma once

#include "model/content/course.h"
#include "model/content/topic.h"
#include "model/packages/package.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <vector>

class RowsModel;
Q_MOC_INCLUDE("prepare/study/rows_model.h")

// "/list-novel-page" (an ExamContent): the recommended novels of a literature exam content, one per
// subject (its syllabus is the summary, its topics the chapters). A novel opens its summary with
// "Chapter Summary" above and "Chapter By Chapter Summary" below, both leading to its chapters.
class LiteratureNovelsController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant examContent READ examContent WRITE setExamContent NOTIFY examContentChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Rows: name, description (the blurb, or the default text).
    Q_PROPERTY(RowsModel *novels READ novels CONSTANT)

public:
    static const QString defaultDescription;

    explicit LiteratureNovelsController(QObject *parent = nullptr);
    ~LiteratureNovelsController() override;

    QVariant examContent() const { return _examContent; }
    void setExamContent(const QVariant &examContent);
    bool loading() const { return _loading; }
    RowsModel *novels() const { return _model; }

    // Opens the novel's summary.
    Q_INVOKABLE void open(int row);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void examContentChanged();
    void loadingChanged();

private:
    QCoro::Task<void> load();

    QVariant _examContent;
    qint64 _examContentId = 0;
    std::vector<Course> _novels;
    bool _loading = true;
    bool _complete = false;
    RowsModel *_model;
};

// "/list-reading-text-chapters-page": the chapters of the fixed reading text, the topics of subject
// 168 of the active package's first exam content (the learner's order). Without an active package,
// or with one that has no exam content, the list is empty.
class ReadingTextChaptersController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Rows: number (from 1), title.
    Q_PROPERTY(RowsModel *chapters READ chapters CONSTANT)

public:
    static constexpr qint64 readingTextCourseId = Package::readingTextCourseId;
    static const QString readingTextTitle;

    explicit ReadingTextChaptersController(QObject *parent = nullptr);
    ~ReadingTextChaptersController() override;

    bool loading() const { return _loading; }
    RowsModel *chapters() const { return _model; }
    // The exam content read (0 when there is none).
    qint64 examContentId() const { return _examContentId; }

    // Opens the chapter's summary (its title when it has none).
    Q_INVOKABLE void open(int row);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void loadingChanged();

private:
    QCoro::Task<void> load();

    std::vector<Topic> _chapters;
    qint64 _examContentId = 0;
    bool _loading = false;
    RowsModel *_model;
};
