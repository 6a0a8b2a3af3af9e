#pragma once

#include "support/replaceable.h"

// Haptic feedback of the platform: a selection click, a vibration, a medium and a heavy impact.
// The desktop has none, so the process default does nothing; tests install a recording fake.
// Callers ignore failures: feedback is never worth an error.
class Haptics : public Replaceable<Haptics>
{
    friend Replaceable<Haptics>;
    static Haptics &processDefault();

public:
    virtual ~Haptics() = default;

    virtual void selectionClick() {}
    virtual void vibrate() {}
    virtual void mediumImpact() {}
    virtual void heavyImpact() {}
};
