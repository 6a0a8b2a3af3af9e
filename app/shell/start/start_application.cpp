#include "start_application.h"

#include "app_entry.h"
#include "shell/shell_log.h"

#include "core/platform/desktop_entry.h"
#include "core/platform/host_channel.h"
#include "core/init/app_settings.h"
#include "core/init/error_log.h"
#include "core/init/init_main.h"
#include "core/init/root_view.h"
#include "core/partners/partner_params.h"
#include "core/platform/platform_folders.h"
#include "core/theme/app_theme.h"
#include "core/util/image_formats.h"
#include "content/download/extract_zip_file.h"
#include "support/async.h"
#include "support/own_files.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalBlocker>
#include <QStringList>
#include <QThreadPool>
#include <qcoro/qcorotask.h>

namespace {

QCoro::Task<> startUp(RootView *view)
{
    co_await initMain(*view);
}

// The application's last work as the process ends, after the other post routines (it is added
// before them, and they run in the reverse order): a zip extraction, running or queued, stops and
// leaves the installed content as it was; the shared pool's jobs (formula packs, content reads and
// decoders) end, then the error log writes what it holds and its writer ends (or gives up on a
// log that does not take its entries). No thread of the program then runs beside the exit
// handlers.
void finishAtQuit()
{
    ExtractZipFile::stopAll();
    QThreadPool::globalInstance()->waitForDone();
    ErrorLog::instance().finish();
}

}

int startApplication(QQuickWindow *window, const QStringList &arguments, const bp_host_channels *channels)
{
    if (!window) {
        qCCritical(lcShell) << "There is no window to show the application in.";
        return 1;
    }
    static const bool finishesAtQuit = [] {
        qAddPostRoutine(&finishAtQuit);
        // A zip extraction stops as the quit begins: before the views, the databases and the
        // window are torn down, which takes long enough on a busy machine for a running extraction
        // to move its zip in whole meanwhile. Connected before anything else that ends at quit.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &ExtractZipFile::stopAll);
        return true;
    }();
    Q_UNUSED(finishesAtQuit);
    assembleApplication();
    if (channels) {
        // The link stream first: this start's link waits in it for the exam-link service.
        HostChannel::attach(channels);
        // With the data root in force: the desktop's link handler entry for this program. The
        // first view does not need it: it is written (and the desktop's tools run) after the first
        // frame.
        RootView::addAfterFirstFrame(&DesktopEntry::ensureForThisProgram);
    }
    // The program's files hold the device's server key, the learner's records and the error log:
    // for this user alone. Folders made by an earlier version lose group and other access.
    OwnFiles::restrictNewFiles();
    // The edition of this build, fixed before anything reads the edition parameters.
    PartnerParams::_partner = QStringLiteral(BP_EDITION);
    if (!PlatformFolders::applyDataRoot())
        qCWarning(lcShell) << "The data root folder named by BP_DATA_ROOT cannot be prepared.";
    for (const QString &folder : { PlatformFolders::editionFolder(), PlatformFolders::applicationSupport() }) {
        if (!OwnFiles::makeFolderPrivate(folder))
            qCWarning(lcShell) << "The folder" << folder << "cannot be made private.";
    }

    AppSettings::applyArguments(arguments);
    // Without configured servers (the built-in placeholder addresses) the server requests are
    // skipped: a first run sends nothing and says so once.
    AppSettings::noteUnconfiguredServers();

    // No picture the process decodes takes more memory than the largest one it admits.
    ImageFormats::boundDecoding();

    // The style can be chosen only before the first Qt Quick Controls view is loaded.
    if (QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    // The theme's typefaces, before the first view compiles (the style's plugin sets up its fonts
    // as it loads, on this thread). The host's window exists and holds no text yet: the font
    // database's notice of the change would only make it drop its fonts and lay out every text of
    // the first view again as it draws its first frame, so the notice is held back.
    {
        const QSignalBlocker noNotice(QCoreApplication::instance());
        loadThemeFonts();
    }

    // Kept for the life of the process, parented to the application object. The first view starts
    // compiling on the engine's loader thread now, beside the rest of the start-up; the loader asks
    // this thread to set up each plugin it loads, so what this thread does meanwhile comes in short
    // turns.
    auto *view = new RootView(window);
    view->setParent(QCoreApplication::instance());
    view->prepareRoot();
    // A change between light and dark blends the theme's colours.
    Theme::instance().setAnimatesChanges(true);
    spawn(startUp(view));
    return 0;
}
