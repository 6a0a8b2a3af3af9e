#pragma once

// The entry of the host's window part (libbrightpath_host.so), which the program loads only once
// it has become the running instance: runs the application in this process until its event loop
// ends and returns the program's exit code. handedLink is this start's link ("" for none);
// listenFd is the instance socket, listening already.
#define BP_HOST_RUN_SYMBOL "bp_host_run"

extern "C" {
typedef int (*bp_host_run_fn)(int argc, char **argv, const char *handedLink, int listenFd);
__attribute__((visibility("default"))) int bp_host_run(int argc, char **argv, const char *handedLink, int listenFd);
}
