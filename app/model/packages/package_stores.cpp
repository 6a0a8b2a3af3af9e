/*
 * Keeps subject choices in insertion order and supplies the failing default for the stores.
 */
#include "package_stores.h"

#include "support/errors.h"

void putSubjectChoice(SubjectChoices &choices, const QString &key, const QString &value)
{
    // A linear search, since the list is ordered by insertion and not by key.
    for (auto &entry : choices) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    choices.emplace_back(key, value);
}

PackageStores &PackageStores::processDefault()
{
    throw StateError(QStringLiteral("The preference and package stores are not available."));
}
