#include "default_profile_provider.h"

namespace {
DefaultProfileProvider *current = nullptr;
}

DefaultProfileProvider *DefaultProfileProvider::instance()
{
    return current;
}

void DefaultProfileProvider::setInstance(DefaultProfileProvider *provider)
{
    current = provider;
}
