/*
 * Finds the exam content an action should run with and runs the action with it. Both show()
 * overloads end in one path: the QML one wraps its callback as an Action, and the C++ one passes
 * the request to an installed ask function or spawns choose(). choose() gets the package, lets
 * decide() pick the kind of answer, and for a dialog turns each exam content into a row with
 * rowOf(). The sources are one process-wide object read on each request, so setDefaultSources()
 * must run before the show() it is meant to affect.
 */
#include "exam_content_chooser.h"

#include "core/dialogs/dialog_service.h"
#include "core/state/app_state.h"
#include "model/packages/package.h"
#include "support/async.h"

#include <QJSEngine>
#include <QPointer>
#include <QVariantList>
#include <qcoro/qcorotask.h>

namespace {

ExamContentChooser::Sources &chooserSources()
{
    static ExamContentChooser::Sources sources;
    return sources;
}

std::shared_ptr<Package> providerPackage()
{
    // Without an installed AppState the result is null, which decide() turns into Kind::nothing.
    const AppState *state = AppState::installed();
    return state ? state->package : nullptr;
}

QCoro::Task<QVariant> showChooserDialog(QVariantMap properties)
{
    co_return co_await DialogService::instance().showForValue(ExamContentChooser::dialogUrl(), std::move(properties));
}

} // namespace

ExamContentChooser::Decision ExamContentChooser::decide(const Package *package)
{
    Decision decision;
    if (!package)
        return decision;
    decision.examContents = package->orderedExamContents();
    const size_t count = decision.examContents.size();
    if (count == 0)
        return decision;
    // Ids {5, 9} and {9, 5} both skip the dialog, and the front entry is the one taken, whichever
    // it is. {3, 9} opens the dialog, and so do three or more entries even with 5 among them.
    const bool withFive = count == 2 && (decision.examContents[0].id == 5 || decision.examContents[1].id == 5);
    decision.kind = count == 1 || withFive ? Kind::direct : Kind::dialog;
    return decision;
}

ExamContentChooser::Row ExamContentChooser::rowOf(const ExamContent &examContent)
{
    Row row;
    row.id = examContent.id;
    // Only the badge uses the trimmed name: " algebra" gives "A" while examName keeps its space,
    // and a blank name gives "?".
    const QString name = examContent.exam_name.trimmed();
    row.badge = name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
    row.examName = examContent.exam_name;
    const QString fullName = examContent.fullname.value_or(QString()).trimmed();
    row.detail =
        fullName.isEmpty() ? QString::number(examContent.courses.size()) + QStringLiteral(" subjects") : fullName;
    return row;
}

void ExamContentChooser::setDefaultSources(Sources sources)
{
    chooserSources() = std::move(sources);
}

void ExamContentChooser::show(Action action, const QString &subtitle)
{
    // A copy is called, so the function stays alive even if it installs other sources while it
    // runs.
    if (const auto ask = chooserSources().ask) {
        ask(std::move(action), subtitle);
        return;
    }
    spawn(choose(std::move(action), subtitle));
}

void ExamContentChooser::show(const QJSValue &action, const QString &subtitle)
{
    if (!action.isCallable())
        return;
    QJSValue callback = action;
    // The action may run after a dialog closes, when this object may be gone; the pointer then
    // reads null and the callback is dropped.
    QPointer<ExamContentChooser> self(this);
    show(
        [callback, self](const ExamContent &examContent) mutable {
            QJSEngine *engine = self ? qjsEngine(self.data()) : nullptr;
            if (!engine)
                return;
            callback.call(
                { engine->toScriptValue(QVariant::fromValue(examContent)), QJSValue(double(examContent.id)) });
        },
        subtitle);
}

QCoro::Task<void> ExamContentChooser::choose(Action action, QString subtitle)
{
    const Sources &installed = chooserSources();
    // Held by shared_ptr across the wait for the dialog, because the package is used again once
    // the learner has chosen.
    const std::shared_ptr<Package> package = installed.activePackage ? installed.activePackage() : providerPackage();
    const Decision decision = decide(package.get());
    if (decision.kind == Kind::nothing)
        co_return;
    if (decision.kind == Kind::direct) {
        if (action)
            action(decision.examContents.front());
        co_return;
    }
    QVariantList rows;
    for (const ExamContent &examContent : decision.examContents) {
        const Row row = rowOf(examContent);
        rows.append(QVariantMap { { QStringLiteral("examContentId"), row.id },
                                  { QStringLiteral("badge"), row.badge },
                                  { QStringLiteral("examName"), row.examName },
                                  { QStringLiteral("detail"), row.detail } });
    }
    QVariantMap properties { { QStringLiteral("title"), QStringLiteral("Select Exam Content") },
                             { QStringLiteral("subtitle"), subtitle },
                             { QStringLiteral("rows"), rows } };
    // A copy in the coroutine frame, so replacing the sources while the dialog is open does not
    // destroy the function in use.
    auto show = installed.showDialog ? installed.showDialog : &showChooserDialog;
    const QVariant chosen = co_await show(std::move(properties));
    // Only a row closes the dialog with a number; "Close" and a dismissal give none.
    if (chosen.typeId() != QMetaType::Double && chosen.typeId() != QMetaType::Int
        && chosen.typeId() != QMetaType::LongLong)
        co_return;
    const qint64 id = chosen.toLongLong();
    // The id is looked up among the entries offered, so an unknown number marks nothing and calls
    // nothing. The loop runs over the decision's own copy, which a reordering of the package does
    // not touch.
    for (const ExamContent &examContent : decision.examContents) {
        if (examContent.id != id)
            continue;
        package->markExamContentAsSelected(id);
        if (action)
            action(examContent);
        co_return;
    }
}
