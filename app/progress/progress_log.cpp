/*
 * Defines the logging category by whose name Qt's filter rules select progress messages.
 */
#include "progress_log.h"

Q_LOGGING_CATEGORY(lcProgress, "brightpath.progress")
