#include "default_profile_provider.h"

#include "support/errors.h"
#include "model/json/json_fields.h"

DefaultProfileProvider &DefaultProfileProvider::processDefault()
{
    throw StateError(QStringLiteral("No default-profile provider is installed."));
}
