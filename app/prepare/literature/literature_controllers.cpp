/*
 * Lists the novels of an exam content and the chapters of a reading text, and opens an entry as an
 * HTML page. Both controllers follow the same path: loadPage() reads the entries, keeps them in a
 * vector and mirrors them as rows of a RowListModel, and open() uses the row as an index into that
 * vector. The page is described by an HtmlPageFile whose loader hands over text already in memory,
 * and is then pushed on the Router.
 */
#include "literature_controllers.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/page_args/html_page_file.h"
#include "prepare/prepare_readers.h"
#include "prepare/study/load_study_materials.h"
#include "core/lists/row_list_model.h"
#include "prepare/study/study_note_page.h"
#include "prepare/study/route_argument.h"
#include "support/async.h"

#include <QQuickItem>
#include <qcoro/qcorotask.h>

const QString LiteratureNovelsController::defaultDescription =
    QStringLiteral("Novel summary and chapter study material");
const QString ReadingTextChaptersController::readingTextTitle = QStringLiteral("Lekki Headmaster");

LiteratureNovelsController::LiteratureNovelsController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel({ "name", "description" }, this))
{
}

LiteratureNovelsController::~LiteratureNovelsController() = default;

void LiteratureNovelsController::setExamContent(const QVariant &examContent)
{
    // The route argument is fixed once the page is complete.
    const std::shared_ptr<ExamContent> content = isComplete() ? nullptr : routeArgument<ExamContent>(examContent);
    // Covers both a call after completion and an argument that holds no exam content; the earlier
    // value stays in either case.
    if (!content)
        return;
    _examContent = examContent;
    _examContentId = content->id;
    emit examContentChanged();
}

QCoro::Task<void> LiteratureNovelsController::loadPage()
{
    const std::shared_ptr<FileReader> reader = PrepareReaders::make(_examContentId);
    std::vector<Course> novels = co_await guarded(this, reader->listCourses());
    // Replaced after the read has finished and in the same order as the rows below, which is what
    // lets open() index it by row.
    _novels = std::move(novels);
    QList<QVariantMap> rows;
    for (const Course &novel : _novels) {
        const QString blurb = novel.description.value_or(QString());
        // A missing description and an empty one both show the default text.
        rows.append({ { QStringLiteral("name"), novel.course_code },
                      { QStringLiteral("description"), blurb.isEmpty() ? defaultDescription : blurb } });
    }
    _model->setRows(std::move(rows));
}

void LiteratureNovelsController::open(int row)
{
    if (row < 0 || row >= int(_novels.size()))
        return;
    // A copy, since the button handler below keeps the novel beyond this call, when a reload may
    // have replaced _novels.
    const Course novel = _novels[std::size_t(row)];
    const LoadStudyMaterials materials(_examContentId);
    // Both buttons open the same chapter list; the novels page owns them.
    QObject *owner = Router::instance().currentItem();
    // Captures by value because it runs on a later press, after open() has returned. The owner is
    // taken before the push, while the novels page is still the current item; asking the Router
    // inside the handler could give the HTML page instead.
    const auto chapters = [materials, novel, owner] { materials.onCourseSelected(owner, novel); };
    auto page = std::make_shared<HtmlPageFile>();
    page->title = novel.course_code;
    page->type = HtmlPageType::novel;
    const QString summary = novel.syllabus.value_or(QString());
    // The summary is already in memory, so the loader answers at once and has no use for the
    // loading callback. A novel without a syllabus gives an empty text.
    page->loader = [summary](QObject *, HtmlPageFile::LoadingCallback, HtmlPageFile::HtmlCallback setHtml) {
        setHtml(summary);
    };
    // The row can come back null, in which case the page simply gets no action.
    if (QQmlComponent *action =
            studynotes::buttonRow(owner, { { QStringLiteral("Chapter Summary"), {}, {}, chapters } }, 0, 0, false))
        page->actions.append(action);
    page->footer = studynotes::buttonRow(owner, { { QStringLiteral("Chapter By Chapter Summary"), {}, {}, chapters } });
    Router::instance().push(QStringLiteral("/display-html-page"), QVariant::fromValue(page));
}

ReadingTextChaptersController::ReadingTextChaptersController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel({ "number", "title" }, this))
{
}

ReadingTextChaptersController::~ReadingTextChaptersController() = default;

QCoro::Task<void> ReadingTextChaptersController::loadPage()
{
    const AppState *state = AppState::installed();
    const std::shared_ptr<Package> package = state ? state->package : nullptr;
    // Without an app state or a package the list is empty, and the page then ends with no chapters
    // instead of an error.
    const std::vector<ExamContent> contents = package ? package->orderedExamContents() : std::vector<ExamContent> {};
    std::vector<Topic> chapters;
    if (!contents.empty()) {
        // The first content in the package's order supplies the chapters.
        _examContentId = contents.front().id;
        const std::shared_ptr<FileReader> reader = PrepareReaders::make(_examContentId);
        chapters = co_await guarded(this, reader->getTopics(readingTextCourseId));
    }
    _chapters = std::move(chapters);
    QList<QVariantMap> rows;
    // Numbers shown start at 1 while rows start at 0: the row numbered 1 opens _chapters[0].
    for (std::size_t i = 0; i < _chapters.size(); ++i)
        rows.append({ { QStringLiteral("number"), int(i + 1) }, { QStringLiteral("title"), _chapters[i].title } });
    _model->setRows(std::move(rows));
}

void ReadingTextChaptersController::open(int row)
{
    if (row < 0 || row >= int(_chapters.size()))
        return;
    const Topic &chapter = _chapters[std::size_t(row)];
    auto page = std::make_shared<HtmlPageFile>();
    page->title = readingTextTitle;
    page->subtitle = chapter.title;
    page->type = HtmlPageType::novel;
    // A chapter without content shows its title as the text. The loader below captures this copy,
    // not the reference into _chapters, so it stays valid if the list is reloaded.
    const QString text = chapter.content ? *chapter.content : chapter.title;
    page->loader = [text](QObject *, HtmlPageFile::LoadingCallback, HtmlPageFile::HtmlCallback setHtml) {
        setHtml(text);
    };
    Router::instance().push(QStringLiteral("/display-html-page"), QVariant::fromValue(page));
}
