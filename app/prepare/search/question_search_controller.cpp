/*
 * Runs a search as the learner types and shows the hits in a list model. A searchable edit
 * restarts a timer whose timeout starts the search; changing the subject or content type searches
 * at once. Each search has its own cancel token, and its result counts only if its query is still
 * current and the token is not cancelled. The flags _typing and _searching, the error text and the
 * model together decide statusText and body. The exam content must be set before
 * componentComplete, which builds the service from its id.
 */
#include "question_search_controller.h"

#include "search_text.h"

#include "content/display/html_display_controller.h"
#include "core/routes/router.h"
#include "model/packages/exam_content.h"
#include "model/page_args/html_page_file.h"
#include "model/page_args/question_search_result.h"
#include "prepare/prepare_log.h"
#include "prepare/study/study_note_page.h"
#include "prepare/study/route_argument.h"
#include "support/async.h"
#include "support/timers.h"

#include <qcoro/qcorotask.h>

const QString QuestionSearchController::searchFailedText =
    QStringLiteral("Search could not be completed. Your query has been preserved.");
const QString QuestionSearchController::prepareFailedText =
    QStringLiteral("Subjects could not be loaded from this content package.");

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_results.size());
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QuestionSearchResult &result = _results[std::size_t(index.row())];
    switch (role) {
    case KindRole:
        return result.type == QuestionSearchResultType::question ? QStringLiteral("question") : QStringLiteral("topic");
    case TitleRole:
        return result.title;
    case SubtitleRole:
        return result.courseTitle;
    case SnippetRole:
        return result.snippet;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultModel::roleNames() const
{
    return { { KindRole, "kind" }, { TitleRole, "title" }, { SubtitleRole, "subtitle" }, { SnippetRole, "snippet" } };
}

void SearchResultModel::setResults(std::vector<QuestionSearchResult> results)
{
    // The reset must enclose the swap, since attached views drop their old indexes and rows on it.
    beginResetModel();
    _results = std::move(results);
    endResetModel();
}

const std::vector<QuestionSearchResult> &SearchResultModel::results() const
{
    return _results;
}

QuestionSearchController::QuestionSearchController(QObject *parent)
    : PageController(parent)
    , _results(new SearchResultModel(this))
{
}

QuestionSearchController::~QuestionSearchController()
{
    if (_running)
        _running->cancel();
}

void QuestionSearchController::setExamContent(const QVariant &examContent)
{
    // Taken once, when the page starts.
    const std::shared_ptr<ExamContent> found = isComplete() ? nullptr : routeArgument<ExamContent>(examContent);
    // After completion the argument is ignored, because the service already holds the first id.
    if (!found)
        return;
    const ExamContent &content = *found;
    _examContent = examContent;
    _examContentId = content.id;
    _examName = content.exam_name;
    emit examContentChanged();
}

void QuestionSearchController::componentComplete()
{
    _service = std::make_unique<QuestionSearchService>(_examContentId);
    _timer = TimerFactory::instance().createTimer(this);
    _timer->setSingleShot(true);
    connect(_timer, &Timer::timeout, this, [this] { startSearch(); });
    // Comes last, since loadPage needs _service to exist.
    PageController::componentComplete();
}

QCoro::Task<void> QuestionSearchController::loadPage()
{
    std::vector<Course> courses = co_await guarded(this, _service->listCourses());
    _courses = std::move(courses);
    // A new list makes an old index meaningless, so the choice returns to all subjects.
    _courseIndex = 0;
    emit stateChanged();
}

QString QuestionSearchController::errorTextFor(const std::exception_ptr &failure) const
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The search could not list the subjects:" << error.what();
    } catch (...) {
    }
    return prepareFailedText;
}

QStringList QuestionSearchController::courseNames() const
{
    QStringList names { QStringLiteral("All subjects") };
    // A missing or empty title falls back to the course code.
    for (const Course &course : _courses)
        names << (course.course_title && !course.course_title->isEmpty() ? *course.course_title : course.course_code);
    return names;
}

void QuestionSearchController::setCourseIndex(int index)
{
    // The size itself is allowed because entry 0 is "All subjects": 3 courses give the indexes 0
    // to 3.
    if (index < 0 || index > int(_courses.size()) || index == _courseIndex)
        return;
    _courseIndex = index;
    emit stateChanged();
    refreshSearch();
}

void QuestionSearchController::setContentType(int type)
{
    if ((type != 0 && type != 1) || type == _contentType)
        return;
    _contentType = type;
    emit stateChanged();
    refreshSearch();
}

void QuestionSearchController::setQuery(const QString &text)
{
    // There is no timer before componentComplete; a query set that early is stored but starts
    // nothing.
    if (_timer)
        _timer->stop();
    _query = text;
    _typing = searchtext::isSearchable(text);
    if (!_typing) {
        // Text that cannot be searched empties the list at once and cancels the search, so late
        // hits cannot fill it again.
        _results->setResults({});
        _searching = false;
        if (_running) {
            _running->cancel();
            _running.reset();
        }
    } else if (_timer) {
        // A search for the older text may go on during the pause; runSearch drops its hits because
        // the query differs.
        _timer->start(std::chrono::milliseconds(debounceMs));
    }
    emit stateChanged();
}

void QuestionSearchController::refreshSearch()
{
    if (!searchtext::isSearchable(_query))
        return;
    // Stops the pending timeout, which would run the same search a second time.
    if (_timer)
        _timer->stop();
    startSearch();
}

void QuestionSearchController::startSearch()
{
    if (_running)
        _running->cancel();
    // The query goes in by value, so the coroutine can compare its own text with _query after the
    // await.
    spawn(runSearch(_query));
}

QCoro::Task<void> QuestionSearchController::runSearch(QString query)
{
    _typing = false;
    _searching = true;
    _searchError.clear();
    emit stateChanged();
    const SearchCancelToken token;
    // Kept so that a newer search, an unsearchable query or the destructor can cancel this one.
    _running = token;
    std::optional<Course> course;
    // Entry 2 is _courses[1]; entry 0 leaves course empty, which searches without a subject.
    if (_courseIndex > 0 && _courseIndex <= int(_courses.size()))
        course = _courses[std::size_t(_courseIndex - 1)];
    const auto type =
        _contentType == 1 ? QuestionSearchContentType::studyMaterials : QuestionSearchContentType::questions;
    try {
        std::vector<QuestionSearchResult> found =
            co_await guarded(this, _service->search(type, std::move(course), query, token));
        // The text alone is not enough: a new subject or content type repeats the same query, and
        // then only the token marks this run as old.
        if (query != _query || token.cancelled())
            co_return; // stale: the newer search sets the flags
        _running.reset();
        // The formulas of the hits are typeset while the learner reads the list, so that a hit
        // opens without waiting for them.
        QStringList htmls;
        for (const QuestionSearchResult &hit : found) {
            if (hit.question) {
                const Question &question = *hit.question;
                htmls << question.getInstruction(hit.courseSession) << question.getPassage(hit.courseSession)
                      << question.question << question.option_a << question.option_b << question.option_c
                      << question.option_d << question.option_e.value_or(QString())
                      << question.answer_meta.value_or(QString());
            } else if (hit.topic) {
                htmls << hit.topic->content.value_or(QString());
            }
        }
        HtmlDisplayController::typesetAhead(htmls);
        _results->setResults(std::move(found));
        _searching = false;
        emit stateChanged();
        emit searchFinished();
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        // A failure of an outdated search must not overwrite the state of the newer one.
        if (query != _query || token.cancelled())
            co_return;
        qCWarning(lcPrepare) << "The search failed:" << error.what();
        _running.reset();
        _searching = false;
        // The old hits stay in the model, so body shows the error only when the list is empty.
        _searchError = searchFailedText;
        emit stateChanged();
        emit searchFinished();
    }
}

QString QuestionSearchController::statusText() const
{
    if (!searchtext::isSearchable(_query))
        return {};
    // The order matters: during a pause the older search may still be running, and waiting is what
    // gets shown.
    if (_typing)
        return QStringLiteral("Waiting for you to pause...");
    if (_searching)
        return QStringLiteral("Fetching results...");
    const int count = resultCount();
    return QString::number(count) + (count == 1 ? QStringLiteral(" result") : QStringLiteral(" results"));
}

QString QuestionSearchController::body() const
{
    if (!searchtext::isSearchable(_query))
        return QStringLiteral("prompt");
    // Earlier hits stay visible during a new search: with 5 rows body remains "list", with none it
    // is "loading".
    const bool none = resultCount() == 0;
    if (_searching && none)
        return QStringLiteral("loading");
    if (!_searchError.isEmpty() && none)
        return QStringLiteral("error");
    if (!_searching && none)
        return QStringLiteral("empty");
    return QStringLiteral("list");
}

void QuestionSearchController::openResult(int row)
{
    const auto &all = _results->results();
    if (row < 0 || row >= int(all.size()))
        return;
    const QuestionSearchResult &result = all[std::size_t(row)];
    if (result.type == QuestionSearchResultType::question) {
        // The page gets its own copy, since the next search replaces the model's rows.
        Router::instance().push(QStringLiteral("/search-question-preview-page"),
                                QVariant::fromValue(std::make_shared<QuestionSearchResult>(result)));
        return;
    }
    if (!result.topic)
        return;
    const Topic &topic = *result.topic;
    // The hit's own course names the exam content; the page's id serves when it has none.
    auto page = std::make_shared<HtmlPageFile>(studynotes::studyNotePage(
        topic, result.course.exam_content_id.value_or(_examContentId), result.courseTitle, {}));
    Router::instance().push(QStringLiteral("/display-html-page"), QVariant::fromValue(page));
}

QString QuestionSearchController::highlighted(const QString &snippet, const QString &color,
                                              const QString &background) const
{
    // Marks the current query, which may already differ from the one that found the snippet.
    return searchtext::highlight(snippet, _query, color, background);
}
