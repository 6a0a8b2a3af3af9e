/* The whole contract between the host program and the application library.
 * Plain C so that either side can be built on its own. */
#ifndef BRIGHTPATH_APP_ENTRY_H
#define BRIGHTPATH_APP_ENTRY_H

#ifdef __cplusplus
extern "C" {
#endif

#define BP_APP_ABI_VERSION 1
#define BP_APP_ENTRY_SYMBOL "bp_app_entry"

/* Host services ("native plugins") reached by channel name and method.
 * invoke() returns a UTF-8 JSON reply owned by the host (release it with free_reply),
 * or a null pointer when the host has no such channel or method. */
typedef struct bp_host_channels {
    void *context;
    char *(*invoke)(void *context, const char *channel, const char *method, const char *json_args);
    void (*free_reply)(void *context, char *reply);
} bp_host_channels;

typedef struct bp_entry_args {
    int abi_version;                 /* BP_APP_ABI_VERSION */
    void *window;                    /* the host's QQuickWindow, hidden; the application fills it */
    int argc;                        /* entry arguments after the program name, UTF-8 */
    const char *const *argv;
    const bp_host_channels *channels;
} bp_entry_args;

/* Returns 0 when the root view is loaded into the window, anything else on failure. */
typedef int (*bp_app_entry_fn)(const bp_entry_args *args);

#ifdef __cplusplus
}
#endif

#endif
