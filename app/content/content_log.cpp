/*
 * Defines the category, so its messages can be filtered as "brightpath.content".
 */
#include "content_log.h"

Q_LOGGING_CATEGORY(lcContent, "brightpath.content")
