#include "prepare_install.h"

void installPrepare()
{
}
