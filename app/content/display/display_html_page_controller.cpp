/*
 * Runs a page that shows the HTML of an HtmlPageFile and records a streak for a long enough stay.
 * The file has to be set before componentComplete(), which fixes it, notes the opening time and
 * starts the file's loader; the loader's callbacks then supply the loading state and the content.
 * Title, subtitle, actions and footer are read straight from the file and are empty without one.
 * The destructor ends the stay by calling recordStreak().
 */
#include "display_html_page_controller.h"

#include "content/display/html_display_controller.h"
#include "core/streak/record_streak.h"
#include "model/page_args/html_page_file.h"
#include "support/async.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

DisplayHtmlPageController::DisplayHtmlPageController(QObject *parent)
    : PageController(parent)
{
}

DisplayHtmlPageController::~DisplayHtmlPageController()
{
    recordStreak(true);
}

QVariant DisplayHtmlPageController::wrap(std::shared_ptr<HtmlPageFile> file)
{
    return QVariant::fromValue(std::move(file));
}

QVariant DisplayHtmlPageController::pageFile() const
{
    return wrap(_file);
}

void DisplayHtmlPageController::setPageFile(const QVariant &file)
{
    // The argument is taken once, when the page starts.
    if (_started || !file.canConvert<std::shared_ptr<HtmlPageFile>>())
        return;
    _file = file.value<std::shared_ptr<HtmlPageFile>>();
    // The old rule was made for the previous file's resolver, so it goes first; the pointer stays
    // null when the new file has no resolver.
    delete _imageRule;
    _imageRule = nullptr;
    if (_file && _file->imageResolver)
        _imageRule = new ImageSourceRule(_file->imageResolver, this);
    emit pageFileChanged();
}

QString DisplayHtmlPageController::title() const
{
    return _file ? _file->title : QString();
}

QString DisplayHtmlPageController::subtitle() const
{
    return _file && _file->subtitle ? *_file->subtitle : QString();
}

QVariantList DisplayHtmlPageController::actions() const
{
    QVariantList list;
    if (_file) {
        for (const QPointer<QQmlComponent> &action : _file->actions) {
            // The pointer turns null when its component is destroyed; such actions are left out so
            // QML gets no null entries.
            if (action)
                list.append(QVariant::fromValue<QObject *>(action.data()));
        }
    }
    return list;
}

QQmlComponent *DisplayHtmlPageController::footer() const
{
    return _file ? _file->footer.data() : nullptr;
}

void DisplayHtmlPageController::componentComplete()
{
    PageController::componentComplete();
    // Set before the loader starts: from here on setPageFile() ignores new files and
    // recordStreak() may count the stay.
    _started = true;
    _openedAt = Clock::instance().now();
    if (!_file || !_file->loader)
        return;
    const QPointer<DisplayHtmlPageController> self(this);
    // Each callback does nothing once the page is gone.
    _file->loader(
        this,
        [self](bool loading) {
            if (self)
                self->setLoading(loading);
        },
        [self](const QString &html) {
            if (self)
                self->setContent(html);
        });
}

QCoro::Task<void> DisplayHtmlPageController::loadPage()
{
    // Nothing to read here, because the content comes from the loader started in
    // componentComplete().
    co_return;
}

void DisplayHtmlPageController::setContent(const QString &content)
{
    // Equal content sends no signal, so a loader that delivers the same HTML twice causes one
    // change.
    if (content == _content)
        return;
    _content = content;
    emit contentChanged();
}

void DisplayHtmlPageController::recordStreak(bool closed)
{
    // _closed limits this to one record per page, and a page that never started has no opening
    // time to measure from.
    if (!closed || _closed || !_started || !_file)
        return;
    _closed = true;
    // Whole minutes only: 119 seconds count as 1.
    const qint64 minutes = _openedAt.secsTo(Clock::instance().now()) / 60;
    if (minutes < streakMinutes)
        return;
    const StreakType type =
        _file->type == HtmlPageType::novel ? StreakType::read_novel_summary : StreakType::study_note;
    // Not awaited: the page is going; a failure reaches the error log through spawn().
    spawn([](StreakType streakType) -> QCoro::Task<void> {
        // The type is passed as a parameter because the coroutine frame keeps its own copy; a
        // capture would belong to the temporary lambda and be gone while the run is still waiting.
        const RecordStreak record;
        co_await record.run(streakType);
    }(type));
}
