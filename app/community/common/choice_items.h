#pragma once

#include <QStringList>
#include <QVariantList>

// The entries of a drop-down (OutlinedDropdownButton) for a list of texts: [{value, label}].
QVariantList choiceItems(const QStringList &texts);
