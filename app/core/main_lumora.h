#pragma once

#include "app_entry.h"

// The application's entry, called by the host once its window exists: loads the root view into
// the host's window. Returns 0 on success, 1 when the root view cannot be loaded.
int mainLumora(const bp_entry_args *args);

// The URL of the root view that the entry loads.
inline constexpr const char *kRootViewUrl = "qrc:/BrightPath/Core/SplashPage.qml";
