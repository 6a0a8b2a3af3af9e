/*
 * Defines the logging category; its messages can be filtered as brightpath.core.
 */
#include "core_log.h"

Q_LOGGING_CATEGORY(lcCore, "brightpath.core")
