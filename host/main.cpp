// The program: hands this start's link to a running instance and ends, or else becomes the
// instance and loads its window part (data/libbrightpath_host.so), which brings up Qt's GUI and
// the application library. A hand-off so loads no more than Qt Core.

#include "host_main.h"
#include "single_instance.h"

#include <QByteArray>
#include <QDebug>

#include <dlfcn.h>

namespace {

// Options whose next argument is their value (the host's own and the application's).
bool takesValue(const QByteArray &argument)
{
    return argument == "--screenshot" || argument == "--screenshot-delay" || argument == "--main-server"
        || argument == "--content-server";
}

// This start's link: the first "tutorella:" or "https:" argument that is no option's value.
QByteArray linkOf(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (takesValue(argument)) {
            ++i;
            continue;
        }
        if (SingleInstance::isLinkArgument(argument))
            return argument;
    }
    return {};
}

}

int main(int argc, char *argv[])
{
    // First of all: one instance per user and data root. A running instance takes this start's
    // link (or "show") before any window, display connection or application library is made.
    const QByteArray link = linkOf(argc, argv);
    SingleInstance::Paths paths;
    QString error;
    if (!SingleInstance::pathsFor(qgetenv("BP_DATA_ROOT"), &paths, &error)) {
        qCritical().noquote() << error;
        return 1;
    }
    SingleInstance::Election election = SingleInstance::elect(paths, link.isEmpty() ? SingleInstance::kShowMessage : link);
    if (election.outcome == SingleInstance::Outcome::HandedOver)
        return 0;
    if (election.outcome == SingleInstance::Outcome::Failed) {
        qCritical().noquote() << election.error;
        return 1;
    }
    struct Cleanup
    {
        SingleInstance::Paths &paths;
        SingleInstance::Election &election;
        ~Cleanup() { SingleInstance::release(paths, election); }
    } cleanup { paths, election };

    // Found through the program's run path: the folder "data" beside it.
    void *part = ::dlopen("libbrightpath_host.so", RTLD_NOW | RTLD_LOCAL);
    const auto run = part ? reinterpret_cast<bp_host_run_fn>(::dlsym(part, BP_HOST_RUN_SYMBOL)) : nullptr;
    if (!run) {
        qCritical().noquote() << "Cannot load the application library:" << ::dlerror();
        return 1;
    }
    return run(argc, argv, link.constData(), election.listenFd);
}
