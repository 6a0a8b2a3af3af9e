#pragma once

#include <QStringList>

class QQuickWindow;

// The application's start, called by the entry once every layer is installed: fixes the edition,
// then starts the ordered start-up, which fills the host's window with the application root on
// route "/" (or, when a step fails, with the fatal-error view). arguments: the host's entry
// arguments. Returns 0 when the start-up is under way, 1 without a window.
//
// Entry options: "--main-server URL" and "--content-server URL" replace the server base
// addresses. Environment: BP_DATA_ROOT moves the documents and application-data folders below
// that folder; BP_MAIN_SERVER / BP_CONTENT_SERVER replace the server base addresses.
int mainLumora(QQuickWindow *window, const QStringList &arguments);

// The page of the root route "/".
inline constexpr const char *kRootViewUrl = "qrc:/BrightPath/Core/home/SplashScreenPage.qml";
