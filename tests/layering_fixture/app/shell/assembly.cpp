/*
 * An array of two module names, below the log headers of three folders.
 */
#include "games/games_log.h"
#include "prepare/prepare_log.h"
#include "shell/shell_log.h"
const char *modules[] = { "BrightPath.Games", "BrightPath.Shell" };
