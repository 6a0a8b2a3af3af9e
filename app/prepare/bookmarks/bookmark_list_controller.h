#pragma once

#include "core/state/page_controller.h"
#include "model/content/course_session.h"
#include "model/content/topic.h"
#include "model/practice/bookmarked_question.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <map>
#include <vector>

class RowListModel;
Q_MOC_INCLUDE("core/lists/row_list_model.h")

// "/list-bookmarked-questions-page": the active learner's newest 100 bookmarks of the active
// package. Each row shows its paper's session and its question's topic, read through the exam
// content's reader; the page keeps what it read for its life (papers by id, topic lists by subject),
// so each is read once, also for rows that need it at the same time. retry() reads the list
// again (the caches stay).
class BookmarkListController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // Rows: courseCode, title, topic, question (no markup), deleteTitle, deleteMessage.
    Q_PROPERTY(RowListModel *bookmarks READ bookmarks CONSTANT)

public:
    explicit BookmarkListController(QObject *parent = nullptr);
    ~BookmarkListController() override;

    RowListModel *bookmarks() const { return _model; }
    const std::vector<BookmarkedQuestion> &list() const { return _list; }

    // Deletes the row's bookmark, reads the list again and says how it went.
    Q_INVOKABLE void remove(int row);
    // Opens the row's bookmark read-only.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void openStudyCoach();

    // The subject's topic whose question identifiers hold the bookmarked question, or none.
    static const Topic *topicOf(const BookmarkedQuestion &bookmark, const std::vector<Topic> &topics);

signals: // The list was read and its rows are on screen (tests wait for it).
    void refreshed();

protected:
    QCoro::Task<void> loadPage() override;

private:
    QCoro::Task<void> deleteBookmark(qint64 id);
    QCoro::Task<void> loadSession(qint64 examContentId, qint64 courseId, qint64 paperId);
    QCoro::Task<void> loadTopics(qint64 examContentId, qint64 courseId);
    // The session a row names, in its title and in its delete question alike: its paper's as read
    // (empty until the paper is read, or when the reader does not find it). A bookmark's own
    // session text may be empty (the exam stores none) and is not shown.
    QString sessionOf(const BookmarkedQuestion &bookmark) const;
    void fillRows();

    std::vector<BookmarkedQuestion> _list;
    std::map<qint64, CourseSession> _courseSessions;    // paper id -> paper
    std::map<qint64, std::vector<Topic>> _courseTopics; // subject id -> topics
    QSet<qint64> _sessionsReading;
    QSet<qint64> _topicsReading;
    RowListModel *_model;
};
