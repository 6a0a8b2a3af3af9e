#pragma once

#include <QLoggingCategory>

// The one logging category of the shell (assembly, home shell, launch actions): qCWarning(lcShell) << ...
Q_DECLARE_LOGGING_CATEGORY(lcShell)
