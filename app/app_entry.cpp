#include "app_entry.h"

#include "core/main_lumora.h"

extern "C" __attribute__((visibility("default"))) int bp_app_entry(const bp_entry_args *args)
{
    return mainLumora(args);
}
