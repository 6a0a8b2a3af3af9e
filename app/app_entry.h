/* The whole contract between the host program and the application library.
 * Plain C so that either side can be built on its own.
 *
 * The application reaches the desktop through Qt in its own process (window, clipboard, links,
 * printing, notifications). The host adds only what Qt lacks: the stream of links opened for the
 * program (handed over by later starts), and it learns from the application when the first view
 * is in the window, so that the window is shown already drawn. */
#ifndef BRIGHTPATH_APP_ENTRY_H
#define BRIGHTPATH_APP_ENTRY_H

#ifdef __cplusplus
extern "C" {
#endif

#define BP_APP_ABI_VERSION 2
#define BP_APP_ENTRY_SYMBOL "bp_app_entry"

/* The host-to-application channel of links opened for the program: each event is one link as
 * UTF-8 text; this start's link first, then the links that later starts hand over, in order. */
#define BP_CHANNEL_LINKS "links"

/* What the application reports about its window. */
#define BP_REPORT_FIRST_VIEW "first view in place" /* the host shows the window (once) */
#define BP_REPORT_FAILED "failed"                  /* no view can be shown: the host ends with 1 */

/* Receives one event of a channel, on the UI thread. */
typedef void (*bp_event_fn)(void *receiver, const char *channel, const char *event_utf8);

typedef struct bp_host_channels
{
    void *context;
    /* From this call on, every event of the channel reaches fn(receiver, ...), in order; events
     * that arrived before are delivered first (after the call returns, from the event loop).
     * One receiver per channel; a null fn ends the subscription. Returns 0, or -1 for a channel
     * the host does not have. */
    int (*subscribe)(void *context, const char *channel, bp_event_fn fn, void *receiver);
    /* BP_REPORT_FIRST_VIEW or BP_REPORT_FAILED. */
    void (*report)(void *context, const char *state);
} bp_host_channels;

typedef struct bp_entry_args
{
    int abi_version; /* BP_APP_ABI_VERSION */
    void *window;    /* the host's QQuickWindow, hidden; the application fills it */
    int argc;        /* entry arguments after the program name, UTF-8 */
    const char *const *argv;
    const bp_host_channels *channels;
} bp_entry_args;

/* Returns 0 when the start-up is under way (the first view follows with a report), anything else
 * on failure. */
typedef int (*bp_app_entry_fn)(const bp_entry_args *args);

#ifdef __cplusplus
}
#endif

#endif
