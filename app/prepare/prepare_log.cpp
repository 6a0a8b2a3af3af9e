/*
 * Defines lcPrepare once; its string is the name that logging filter rules match.
 */
#include "prepare_log.h"

Q_LOGGING_CATEGORY(lcPrepare, "brightpath.prepare")
