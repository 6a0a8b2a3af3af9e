#include "community_install.h"

void installCommunity()
{
}
