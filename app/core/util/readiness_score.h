#pragma once

#include <qcoro/qcorofwd.h>

class AppState;

// Whether the learner's readiness estimate can be shown.
namespace ReadinessScore {

// True when the learner has preferred subjects in the active package. Otherwise (also without a
// package or a appState, or when the subjects cannot be read) it says "Kindly update your profile
// with your subjects." with a "Here" action that opens the learner's details form, and answers false.
QCoro::Task<bool> canShow(AppState *appState);

}
