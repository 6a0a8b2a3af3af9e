#include "helpers.h"

#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "model/packages/exam_content.h"

#include <QJSEngine>
#include <QPointer>

void Helpers::goToHomePage()
{
    const bool packageActive =
        AppState::isInstalled() && AppState::instance().package && AppState::instance().packageSetting;
    if (!packageActive) {
        // The start-up's pages (the splash and the first-run details form) have done their work:
        // the picker takes their place, so no back arrow leads to a splash that never moves on.
        Router *router = &Router::instance();
        const QString current = router->currentRouteName();
        if (current == QLatin1String("/") || current == QLatin1String("/user-details-page"))
            router->replace(QStringLiteral("/select-package-page"));
        else
            router->push(QStringLiteral("/select-package-page"));
        return;
    }
    Router::instance().clearAndPush(QStringLiteral("/home"));
}

namespace {

Helpers::ExamContentChooser &examContentChooser()
{
    static Helpers::ExamContentChooser chooser;
    return chooser;
}

}

void Helpers::setExamContentChooser(ExamContentChooser chooser)
{
    examContentChooser() = std::move(chooser);
}

void Helpers::showExamContentSelectDialog(ExamContentAction action, const QString &subtitle)
{
    if (examContentChooser())
        examContentChooser()(std::move(action), subtitle);
}

void Helpers::showExamContentSelectDialog(const QJSValue &action, const QString &subtitle)
{
    if (!action.isCallable())
        return;
    QJSValue callback = action;
    QPointer<Helpers> self(this);
    showExamContentSelectDialog(
        [callback, self](const ExamContent &examContent) mutable {
            QJSEngine *engine = self ? qjsEngine(self.data()) : nullptr;
            if (!engine)
                return;
            callback.call(
                { engine->toScriptValue(QVariant::fromValue(examContent)), QJSValue(double(examContent.id)) });
        },
        subtitle);
}
