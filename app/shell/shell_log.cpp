/*
 * Defines the shell's logging category, whose messages carry the name "brightpath.shell".
 */
#include "shell_log.h"

Q_LOGGING_CATEGORY(lcShell, "brightpath.shell")
