/*
 * Backs two list pages, one of subjects and one of a subject's topics, which work alike. The route
 * argument is stored first, then loadPage() reads the records through a FileReader, keeps them and
 * fills the row model that QML shows. A tap comes back as a row number, which open() turns into a
 * record and hands to the callback in the route argument. This works only while the model rows and
 * the kept records have the same order and length, so both are rebuilt together.
 */
#include "study_lists_controller.h"

#include "core/lists/row_list_model.h"

#include "content/readers/file_reader.h"
#include "core/state/app_state.h"
#include "model/packages/package.h"
#include "model/page_args/list_page_args.h"
#include "prepare/prepare_readers.h"
#include "route_argument.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

CoursesGridController::CoursesGridController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel({ "code", "name", "available", "supporting" }, this))
{
}

CoursesGridController::~CoursesGridController() = default;

QVariant CoursesGridController::detail() const
{
    return QVariant::fromValue(_detail);
}

void CoursesGridController::setDetail(const QVariant &detail)
{
    // The route argument is fixed once the page is complete.
    if (isComplete())
        return;
    // An argument of another type leaves _detail null; the title is then empty and open() does
    // nothing.
    _detail = routeArgument<ListCourseDetail>(detail);
    if (!_detail)
        return;
    emit detailChanged();
}

QString CoursesGridController::title() const
{
    return _detail ? _detail->title : QString();
}

QString CoursesGridController::subtitle() const
{
    QString name;
    if (AppState::isInstalled() && AppState::instance().package)
        name = AppState::instance().package->display_name;
    return name + QStringLiteral(" study materials - choose a subject");
}

QCoro::Task<void> CoursesGridController::loadPage()
{
    const std::shared_ptr<FileReader> reader = PrepareReaders::make(_detail ? _detail->examContentId : 0);
    std::vector<Course> courses = co_await guarded(this, reader->listCourses());
    // Replaced only after the read has finished, so until then open() still matches the rows on
    // screen.
    _courses = std::move(courses);
    QList<QVariantMap> rows;
    // One row per course, locked ones included, so that a row number is also an index into
    // _courses.
    for (const Course &course : _courses) {
        const bool enabled = course.topics_count > 0;
        rows.append({ { QStringLiteral("code"), course.course_code },
                      { QStringLiteral("name"), course.course_title.value_or(QString()) },
                      { QStringLiteral("available"), enabled },
                      { QStringLiteral("supporting"),
                        enabled ? QString::number(course.topics_count) + QStringLiteral(" study topics")
                                : QStringLiteral("No topics available yet") } });
    }
    _model->setRows(std::move(rows));
}

void CoursesGridController::open(int row, QObject *page)
{
    // The row comes from QML and is checked before it is used as an index; a missing callback ends
    // the call too.
    if (row < 0 || row >= int(_courses.size()) || !_detail || !_detail->onCourseSelected)
        return;
    const Course &course = _courses[std::size_t(row)];
    // The same condition that made the row unavailable in loadPage(), checked again so that a
    // locked tile cannot open whatever the view does.
    if (course.topics_count <= 0)
        return;
    _detail->onCourseSelected(page ? page : parent(), course);
}

TopicListController::TopicListController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel({ "title" }, this))
{
}

TopicListController::~TopicListController() = default;

QVariant TopicListController::detail() const
{
    return QVariant::fromValue(_detail);
}

void TopicListController::setDetail(const QVariant &detail)
{
    // The route argument is fixed once the page is complete.
    if (isComplete())
        return;
    _detail = routeArgument<ListTopicDetail>(detail);
    if (!_detail)
        return;
    emit detailChanged();
}

QString TopicListController::title() const
{
    return _detail ? _detail->title : QString();
}

QString TopicListController::courseCode() const
{
    return _detail ? _detail->course.course_code : QString();
}

QString TopicListController::subtitle() const
{
    return courseCode() + QStringLiteral(" learning topics");
}

QCoro::Task<void> TopicListController::loadPage()
{
    // Cleared before the read so that no empty-state text shows while it runs; the signal makes
    // QML ask again.
    _read = false;
    emit changed();
    const std::shared_ptr<FileReader> reader = PrepareReaders::make(_detail ? _detail->examContentId : 0);
    std::vector<Topic> topics = co_await guarded(this, reader->getTopics(_detail ? _detail->course.id : 0));
    _all.clear();
    for (Topic &topic : topics) {
        // A topic whose note is missing or empty is left out, so _all being empty can also mean
        // that the subject has topics but no notes.
        if (topic.content && !topic.content->isEmpty())
            _all.push_back(std::move(topic));
    }
    _read = true;
    // Fills _shown and the model, using a filter typed before the read ended. _read is already
    // true here, so the signal that applyFilter() sends finds the right empty-state text.
    applyFilter();
}

void TopicListController::setFilter(const QString &filter)
{
    if (filter == _filter)
        return;
    _filter = filter;
    applyFilter();
}

void TopicListController::applyFilter()
{
    _shown.clear();
    // An empty query shows all topics. Otherwise both sides are lowered: "ALG" finds "Linear
    // Algebra", while "alg " with its trailing blank does not.
    const QString query = _filter.toLower();
    QList<QVariantMap> rows;
    for (const Topic &topic : _all) {
        if (query.isEmpty() || topic.title.toLower().contains(query)) {
            // Copied, not moved, because _all must stay whole for the next filter.
            _shown.push_back(topic);
            rows.append({ { QStringLiteral("title"), topic.title } });
        }
    }
    _model->setRows(std::move(rows));
    emit changed();
}

QString TopicListController::emptyTitle() const
{
    if (!_read || !_shown.empty())
        return {};
    // An empty _all means there was nothing to filter; if it holds 5 topics and _shown none, the
    // filter removed them.
    return _all.empty() ? QStringLiteral("No study topics available") : QStringLiteral("No matching topics");
}

QString TopicListController::emptyMessage() const
{
    if (!_read || !_shown.empty())
        return {};
    return _all.empty() ? QStringLiteral("Study material has not been added for this subject yet.")
                        : QStringLiteral("Try a different search term.");
}

void TopicListController::open(int row)
{
    // The row counts within the filtered list, so it is checked against _shown and not _all.
    if (row < 0 || row >= int(_shown.size()) || !_detail || !_detail->onTopicSelected)
        return;
    _detail->onTopicSelected(_shown[std::size_t(row)]);
}
