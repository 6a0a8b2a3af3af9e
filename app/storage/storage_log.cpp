/*
 * Defines the category object behind the storage layer's log messages.
 */
#include "storage_log.h"

Q_LOGGING_CATEGORY(lcStorage, "brightpath.storage")
