/*
 * Makes asking for the provider throw StateError until one has been installed.
 */
#include "default_profile_provider.h"

#include "model/json/json_fields.h"
#include "support/errors.h"

DefaultProfileProvider &DefaultProfileProvider::processDefault()
{
    throw StateError(QStringLiteral("No default-profile provider is installed."));
}
