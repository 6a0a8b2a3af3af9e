/*
 * Defines the category through which the exam engine's messages are filtered.
 */
#include "exam_log.h"

Q_LOGGING_CATEGORY(lcExam, "brightpath.exam")
