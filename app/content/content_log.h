#pragma once

#include <QLoggingCategory>

// The one logging category of content packages (catalogue, files, readers, cipher): qCWarning(lcContent) << ...
Q_DECLARE_LOGGING_CATEGORY(lcContent)
