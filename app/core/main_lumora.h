#pragma once

#include "app_entry.h"

// The application's entry, called by the host once its window exists: fixes the edition, then
// starts the ordered start-up, which fills the window with the application root on route "/"
// (or, when a step fails, with the fatal-error view). Returns 0 when the start-up is under way,
// 1 for bad arguments.
//
// Entry options: "--main-server URL" and "--content-server URL" replace the server base
// addresses. Environment: BP_DATA_ROOT moves the documents and application-data folders below
// that folder; BP_MAIN_SERVER / BP_CONTENT_SERVER replace the server base addresses.
int mainLumora(const bp_entry_args *args);

// The page of the root route "/".
inline constexpr const char *kRootViewUrl = "qrc:/BrightPath/Core/SplashPage.qml";
