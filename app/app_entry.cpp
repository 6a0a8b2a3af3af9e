/*
 * Checks the host's arguments, turns them into Qt strings and passes window, arguments and
 * channels to the start-up, whose result goes back to the host.
 */
#include "app_entry.h"

#include "shell/start/start_application.h"

#include <QQuickWindow>
#include <QStringList>

extern "C" __attribute__((visibility("default"))) int bp_app_entry(const bp_entry_args *args)
{
    if (!args || args->abi_version != BP_APP_ABI_VERSION || !args->window || !args->channels) {
        qCritical("The host passed no window or an unknown interface version.");
        return 1;
    }
    // A null argv gives an empty list whatever argc says.
    QStringList arguments;
    for (int i = 0; i < args->argc && args->argv; ++i)
        arguments.append(QString::fromUtf8(args->argv[i]));
    return startApplication(static_cast<QQuickWindow *>(args->window), arguments, args->channels);
}
