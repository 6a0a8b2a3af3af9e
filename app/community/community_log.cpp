/*
 * Defines the category once for the sources that include its header.
 */
#include "community_log.h"

Q_LOGGING_CATEGORY(lcCommunity, "brightpath.community")
