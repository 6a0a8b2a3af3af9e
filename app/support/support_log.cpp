/*
 * Defines the logging category its header declares, under the name that filter rules use.
 */
#include "support_log.h"

Q_LOGGING_CATEGORY(lcSupport, "brightpath.support")
