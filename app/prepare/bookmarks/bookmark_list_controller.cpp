/*
 * Shows the bookmark list first and completes its rows as further reads finish. loadPage stores
 * the list, fills the rows and starts one background read for each paper and each subject that is
 * neither cached nor being read. Every read that brings something back puts it into its cache and
 * has fillRows build all rows again from the list and both caches. Rows and _list share one order,
 * which is why remove and open can use a row number as an index into _list.
 */
#include "bookmark_list_controller.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "core/util/text_format.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_readers.h"
#include "core/lists/row_list_model.h"
#include "storage/practice/bookmarked_question_db.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

BookmarkListController::BookmarkListController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel(
          { "courseCode", "title", "topic", "question", "deleteTitle", "deleteMessage", "createdAt" }, this))
{
}

BookmarkListController::~BookmarkListController() = default;

QCoro::Task<void> BookmarkListController::loadPage()
{
    // The load's number is kept across the wait. If another load has begun by the time the list
    // arrives, this older answer is dropped and cannot replace the newer one.
    const int load = currentLoad();
    std::vector<BookmarkedQuestion> list = co_await guarded(this, BookmarkedQuestionDb().fetchAll());
    if (load != currentLoad())
        co_return;
    _list = std::move(list);
    // The rows go out before any paper or topic is read, so on a first load their session and
    // topic are empty; after a reload the cached ones are there at once.
    fillRows();
    emit refreshed();
    for (const BookmarkedQuestion &bookmark : _list) {
        if (!_courseSessions.count(bookmark.course_session_id)
            && !_sessionsReading.contains(bookmark.course_session_id)) {
            // The id must be in the set before the read is spawned. A second bookmark of the same
            // paper then finds it, so papers 7, 7 and 9 start two reads, and a read that finishes
            // at once can take its id out again.
            _sessionsReading.insert(bookmark.course_session_id);
            spawn(loadSession(bookmark.exam_content_id, bookmark.course_id, bookmark.course_session_id));
        }
        if (!_courseTopics.count(bookmark.course_id) && !_topicsReading.contains(bookmark.course_id)) {
            _topicsReading.insert(bookmark.course_id);
            spawn(loadTopics(bookmark.exam_content_id, bookmark.course_id));
        }
    }
}

// Reads one paper for every row that names it. A failed read is only logged: the page keeps its
// list and shows no error.
QCoro::Task<void> BookmarkListController::loadSession(qint64 examContentId, qint64 courseId, qint64 paperId)
{
    const std::shared_ptr<FileReader> reader = PrepareReaders::make(examContentId);
    std::optional<CourseSession> paper;
    try {
        paper = co_await guarded(this, reader->getCourseSession(courseId, paperId));
    } catch (const OwnerGone &) {
        // Leaves before the lines below, which use members of a controller that no longer exists.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "A bookmarked question's paper could not be read:" << error.what();
    }
    // Cleared after success, failure and a paper not found alike. In the last two cases nothing is
    // cached, so the next loadPage tries the paper again.
    _sessionsReading.remove(paperId);
    // A paper the reader cannot find is not kept: the row's paper text stays empty.
    if (paper) {
        _courseSessions.emplace(paperId, std::move(*paper));
        fillRows();
    }
}

QCoro::Task<void> BookmarkListController::loadTopics(qint64 examContentId, qint64 courseId)
{
    const std::shared_ptr<FileReader> reader = PrepareReaders::make(examContentId);
    std::vector<Topic> topics;
    try {
        topics = co_await guarded(this, reader->getTopics(courseId));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "A bookmarked question's topics could not be read:" << error.what();
        // The failed subject leaves the set without a cache entry, so the next loadPage reads it
        // again.
        _topicsReading.remove(courseId);
        co_return;
    }
    _topicsReading.remove(courseId);
    // An empty topic list is kept as well, so a subject without topics is not read a second time.
    _courseTopics[courseId] = std::move(topics);
    fillRows();
}

// Both ids have to match: question 12 of paper 3 is not found through an identifier for question
// 12 of paper 4. The first matching topic wins. The result points into the given vector and is
// valid only as long as that vector is unchanged.
const Topic *BookmarkListController::topicOf(const BookmarkedQuestion &bookmark, const std::vector<Topic> &topics)
{
    for (const Topic &topic : topics) {
        for (const QuestionIdentifier &identifier : topic.question_ids) {
            if (identifier.id == bookmark.question_id && identifier.course_session_id == bookmark.course_session_id)
                return &topic;
        }
    }
    return nullptr;
}

QString BookmarkListController::sessionOf(const BookmarkedQuestion &bookmark) const
{
    const auto paper = _courseSessions.find(bookmark.course_session_id);
    return paper == _courseSessions.end() ? QString() : paper->second.session;
}

// Builds every row anew, so it can run after any read in any order. Code MTH101, session 2019 and
// question 5 give the title "MTH101 - 2019 - No 5".
void BookmarkListController::fillRows()
{
    QList<QVariantMap> rows;
    for (const BookmarkedQuestion &bookmark : _list) {
        const QString session = sessionOf(bookmark);
        QString topicTitle;
        if (const auto topics = _courseTopics.find(bookmark.course_id); topics != _courseTopics.end()) {
            if (const Topic *topic = topicOf(bookmark, topics->second))
                topicTitle = topic->title;
        }
        rows.append({ { QStringLiteral("courseCode"), bookmark.course_code },
                      { QStringLiteral("title"),
                        bookmark.course_code + QStringLiteral(" - ") + session + QStringLiteral(" - No ")
                            + QString::number(bookmark.question_no) },
                      { QStringLiteral("topic"), topicTitle },
                      { QStringLiteral("question"), TextFormat::removeHtmlTags(bookmark.question).simplified() },
                      { QStringLiteral("deleteTitle"), QStringLiteral("Delete bookmarked question?") },
                      { QStringLiteral("deleteMessage"),
                        QStringLiteral("Remove ") + bookmark.course_code + QStringLiteral(" - ") + session
                            + QStringLiteral(" - Question ") + QString::number(bookmark.question_no)
                            + QStringLiteral(" from your bookmarks?") },
                      { QStringLiteral("createdAt"), bookmark.created_at.value_or(QString()) } });
    }
    _model->setRows(std::move(rows));
}

void BookmarkListController::remove(int row)
{
    if (row < 0 || row >= int(_list.size()) || !_list[std::size_t(row)].id)
        return;
    // The row is turned into an id now, because a reload may replace _list and shift the rows
    // while the deletion is under way.
    spawn(deleteBookmark(*_list[std::size_t(row)].id));
}

QCoro::Task<void> BookmarkListController::deleteBookmark(qint64 id)
{
    const Res<> result = co_await guarded(this, BookmarkedQuestionDb().deleteById(id));
    // The list is read again whatever the deletion returned, so the rows follow what is stored.
    reload();
    MessageService::instance().showPage(result.message);
}

void BookmarkListController::open(int row)
{
    if (row < 0 || row >= int(_list.size()))
        return;
    // The page receives its own copy of the bookmark, so a later reload of this list does not
    // change what it shows.
    Router::instance().push(QStringLiteral("/preview-bookmarked-question-page"),
                            QVariant::fromValue(_list[std::size_t(row)]));
}

void BookmarkListController::openStudyCoach()
{
    Router::instance().push(QStringLiteral("/study-coach"));
}
