#include "support/clock.h"
