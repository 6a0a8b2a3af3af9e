/*
 * Connects the guidance pages to the router and to the editing of preferred subjects. Editing runs
 * in three steps: the exam-content chooser calls back with a choice, a spawned coroutine shows the
 * subject dialog for it, and the result is saved through PreferredSubjects.
 */
#include "guidance_pages.h"

#include "content/chooser/select_user_subjects_controller.h"
#include "core/home/preferred_subjects.h"
#include "core/routes/router.h"
#include "content/chooser/exam_content_chooser.h"
#include "model/packages/exam_content.h"
#include "support/async.h"

#include <QPointer>
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace {

QCoro::Task<void> editSubjectsOf(qint64 examContentId)
{
    const QPointer<PreferredSubjects> subjects = &PreferredSubjects::instance();
    const SubjectChoices current = subjects->choices();
    const std::optional<SubjectChoices> chosen = co_await showSelectUserSubjectsDialog(current, examContentId);
    // No value from the dialog means nothing is saved. The QPointer is tested again because the
    // object may have gone while the dialog was open.
    if (!chosen || !subjects)
        co_return;
    co_await subjects->save(*chosen, examContentId);
}

} // namespace

PreferredSubjectsModel *GuidancePages::preferredSubjects()
{
    return PreferredSubjects::instance().model();
}

bool GuidancePages::isTopPage(QObject *page)
{
    // A null page is never on top, even when the router has no current item.
    return page && Router::instance().currentItem() == page;
}

void GuidancePages::openEntry()
{
    Router::instance().push(QStringLiteral("/select-guidance-options-page"));
}

void GuidancePages::editPreferredSubjects()
{
    ExamContentChooser::show([](const ExamContent &examContent) { spawn(editSubjectsOf(examContent.id)); },
                             QStringLiteral("Preferred Subjects"));
}
