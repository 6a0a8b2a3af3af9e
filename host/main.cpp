// The program: hands this start's link to a running instance and ends, without loading any Qt
// library (HandOff). Otherwise it loads its window part (data/libbrightpath_host.so beside the
// program), which runs the election of SingleInstance: it hands the link over itself, or becomes
// the instance and brings up Qt's GUI and the application library.

#include "handoff.h"
#include "host_main.h"

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// The window part's path: the folder "data" beside the program's own file. Only that file is
// loaded, never one the library search path finds (an empty element of LD_LIBRARY_PATH would
// name the working folder).
std::string windowPartPath()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    std::string program(self, size_t(length));
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return {};
    return program.substr(0, slash + 1) + "data/libbrightpath_host.so";
}

}

int main(int argc, char *argv[])
{
    // From the first step on SIGTERM and SIGINT end the program like a closed window, at any
    // moment of its start: until the window part takes them over (with the event loop that quits
    // on them), they wait, held back. Threads made meanwhile keep them held back, so that they
    // reach the thread that quits. A hand-off waits for them at most its silence limit; one that
    // came during a hand-off that took place is dropped as the program ends.
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
    switch (HandOff::handToRunningInstance(argc, argv)) {
    case HandOff::Outcome::HandedOver:
        return 0;
    case HandOff::Outcome::Unanswered:
        std::fprintf(stderr, "A running instance of the program did not answer within %g seconds.\n",
                     HandOff::kSilenceLimitMs / 1000.0);
        return 1;
    case HandOff::Outcome::NotHanded:
        break;
    }
    const std::string partPath = windowPartPath();
    if (partPath.empty()) {
        std::fprintf(stderr, "Cannot find the program's own file: %s\n", std::strerror(errno));
        return 1;
    }
    void *part = ::dlopen(partPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto hostMain = part ? reinterpret_cast<bp_host_main_fn>(::dlsym(part, BP_HOST_MAIN_SYMBOL)) : nullptr;
    if (!hostMain) {
        std::fprintf(stderr, "Cannot load the application library: %s\n", ::dlerror());
        return 1;
    }
    return hostMain(argc, argv);
}
