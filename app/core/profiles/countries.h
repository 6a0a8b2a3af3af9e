#pragma once

#include <QStringList>

// The country names both profile forms offer, "Nigeria" first; each name is shown and stored as
// it is. Made once on first use.
const QStringList &countries();
