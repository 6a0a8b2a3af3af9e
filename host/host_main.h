#pragma once

// The entry of the host's window part (libbrightpath_host.so), which the program loads when it
// could not hand its link over without Qt: runs the election of SingleInstance, then, as the
// instance, the application in this process until its event loop ends. Returns the program's
// exit code.
#define BP_HOST_MAIN_SYMBOL "bp_host_main"

extern "C" {
typedef int (*bp_host_main_fn)(int argc, char **argv);
__attribute__((visibility("default"))) int bp_host_main(int argc, char **argv);
}
