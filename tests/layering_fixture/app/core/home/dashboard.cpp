#include "dashboard.h"
#include "core/routes/router.h"
#include "storage/prefs/pref_service.h"
#include "exam/session/exam.h"
