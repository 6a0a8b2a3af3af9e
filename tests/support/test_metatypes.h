#pragma once

// Meta types that several tests use as data-table columns or signal arguments, declared once:
// the tests of a folder share one program (and, in the CI build, their compile units).

#include "model/json/json_fields.h"

#include <QMetaType>
#include <QtCore/qfloat16.h> // QCOMPARE on Json considers the qfloat16 overload
#include <QString>

#include <optional>

Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)
