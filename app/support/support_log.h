#pragma once

#include <QLoggingCategory>

// The one logging category of the cross-cutting primitives: qCWarning(lcSupport) << ...
Q_DECLARE_LOGGING_CATEGORY(lcSupport)
