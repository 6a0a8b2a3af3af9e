#pragma once

#include <QStringList>

class QQuickWindow;
struct bp_host_channels;

// The application's start, called by the entry: assembles the program (every layer's interfaces
// filled, once per process), subscribes to the host's channels, fixes the edition, then starts the
// ordered start-up, which fills the host's window with the application root on route "/" (or,
// when a step fails, with the fatal-error view). arguments: the host's entry arguments; channels:
// the host's channels (none in tests that start without a host). Returns 0 when the start-up is
// under way, 1 without a window.
//
// Entry options: "--main-server URL" and "--content-server URL" replace the server base
// addresses. Environment: BP_DATA_ROOT moves the documents and application-data folders below
// that folder; BP_MAIN_SERVER / BP_CONTENT_SERVER replace the server base addresses.
int startApplication(QQuickWindow *window, const QStringList &arguments, const bp_host_channels *channels = nullptr);

// Fills every interface that a lower layer declares for a higher one, once per process: each
// layer's install function, lowest first, then what the shell wires between the features.
void assembleApplication();

// The page of the root route "/".
inline constexpr const char *kRootViewUrl = "qrc:/BrightPath/Shell/home/SplashScreenPage.qml";
