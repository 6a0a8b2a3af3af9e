/*
 * Defines the logging category that qCWarning(lcModel) writes to, so logging rules select it as
 * "brightpath.model".
 */
#include "model_log.h"

Q_LOGGING_CATEGORY(lcModel, "brightpath.model")
