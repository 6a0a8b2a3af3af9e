#include "app_entry.h"

#include "community/community_install.h"
#include "content/content_install.h"
#include "core/core_install.h"
#include "core/init/root_view.h"
#include "core/main_lumora.h"
#include "core/platform/desktop_entry.h"
#include "core/platform/host_channel.h"
#include "exam/exam_install.h"
#include "games/games_install.h"
#include "prepare/prepare_install.h"
#include "progress/progress_install.h"
#include "storage/storage_install.h"

#include <QQuickWindow>
#include <QStringList>

extern "C" __attribute__((visibility("default"))) int bp_app_entry(const bp_entry_args *args)
{
    if (!args || args->abi_version != BP_APP_ABI_VERSION || !args->window || !args->channels) {
        qCritical("The host passed no window or an unknown interface version.");
        return 1;
    }
    QStringList arguments;
    for (int i = 0; i < args->argc && args->argv; ++i)
        arguments.append(QString::fromUtf8(args->argv[i]));

    // Each layer fills the interfaces the layers below it declared, lowest first.
    installStorage();
    installCore();
    installContent();
    installExam();
    installPrepare();
    installProgress();
    installCommunity();
    installGames();
    // The link stream first: this start's link waits in it for the exam-link service.
    HostChannel::attach(args->channels);
    // With the data root in force: the desktop's link handler entry for this program. The first
    // view does not need it: it is written (and the desktop's tools run) after the first frame.
    RootView::addAfterFirstFrame(&DesktopEntry::ensureForThisProgram);
    return mainLumora(static_cast<QQuickWindow *>(args->window), arguments);
}
