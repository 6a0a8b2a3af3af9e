// The program: hands this start's link to a running instance and ends, without loading any Qt
// library (HandOff). Otherwise it loads its window part (data/libbrightpath_host.so), which runs
// the election of SingleInstance: it hands the link over itself, or becomes the instance and
// brings up Qt's GUI and the application library.

#include "handoff.h"
#include "host_main.h"

#include <cstdio>

#include <dlfcn.h>

int main(int argc, char *argv[])
{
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
    // Found through the program's run path: the folder "data" beside it.
    void *part = ::dlopen("libbrightpath_host.so", RTLD_NOW | RTLD_LOCAL);
    const auto hostMain = part ? reinterpret_cast<bp_host_main_fn>(::dlsym(part, BP_HOST_MAIN_SYMBOL)) : nullptr;
    if (!hostMain) {
        std::fprintf(stderr, "Cannot load the application library: %s\n", ::dlerror());
        return 1;
    }
    return hostMain(argc, argv);
}
