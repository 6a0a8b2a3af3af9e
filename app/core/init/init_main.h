#pragma once

#include "core/init/initial_setup.h"

#include <qcoro/qcorofwd.h>

class RootView;

// The start-up after the entry: runs the ordered start-up (the first view compiles meanwhile),
// reports the launch, then starts the application root on route "/". When a step fails, the
// failure is written to the error log and the view shows the fatal-error view instead. Gives whether the application root started.
QCoro::Task<bool> initMain(RootView &view, InitialSetup setup = InitialSetup());

// Makes the theme follow the shell's theme mode (called by initMain once the start-up is done).
void followThemeMode();
