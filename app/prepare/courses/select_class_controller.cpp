/*
 * Reads the class levels of an exam content and turns a chosen row into a route push. The choice
 * travels onward inside a ListCourseDetail, whose callback later combines the tapped course with
 * the class and pushes the topic choice. The theory flag picks the list route and goes along to
 * the topic choice.
 */
#include "select_class_controller.h"

#include "content/readers/file_reader.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "model/page_args/list_page_args.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "prepare/prepare_readers.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

SelectClassController::SelectClassController(QObject *parent)
    : PageController(parent)
{
}

QStringList SelectClassController::titles() const
{
    QStringList list;
    for (const Classification &level : _classes)
        list << level.title;
    return list;
}

QCoro::Task<void> SelectClassController::loadPage()
{
    // Taken before the await: if another load begins meanwhile, the numbers differ and this older
    // result is dropped instead of overwriting the newer one.
    const int load = currentLoad();
    const std::shared_ptr<FileReader> reader = PrepareReaders::make(_examContentId);
    std::vector<Classification> classes = co_await guarded(this, reader->listClasses());
    if (load != currentLoad())
        co_return;
    _classes = std::move(classes);
    emit titlesChanged();
}

void SelectClassController::choose(int row)
{
    if (row < 0 || std::size_t(row) >= _classes.size())
        return;
    // The callback runs after this method has returned, so it captures copies of the class, id and
    // flag and does not touch the controller.
    const Classification chosen = _classes[std::size_t(row)];
    const qint64 examContentId = _examContentId;
    const bool theory = _theory;
    ListCourseDetail detail { examContentId, QStringLiteral("Practice for ") + chosen.title,
                              [examContentId, chosen, theory](QObject *, const Course &course) {
                                  Router::instance().push(QStringLiteral("/select-practice-topic-page"),
                                                          QVariant::fromValue(SelectPracticeTopicArg(
                                                              examContentId, course, chosen, theory)));
                              } };
    Router::instance().push(theory ? QStringLiteral("/list-theory-courses-page") : QStringLiteral("/list-courses-page"),
                            QVariant::fromValue(detail));
}

void SelectClassController::open(bool isTheory, qint64 examContentId)
{
    // The id is narrowed to int to match the examContentId property.
    DialogService::instance().openFor(
        QStringLiteral("qrc:/BrightPath/Prepare/courses/SelectClassDialog.qml"),
        { { QStringLiteral("isTheory"), isTheory }, { QStringLiteral("examContentId"), int(examContentId) } });
}
