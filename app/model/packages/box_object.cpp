/*
 * Lets a record save itself through a weak link to its box, so holding a record does not keep the
 * box alive.
 */
#include "box_object.h"

#include "support/errors.h"

bool BoxObject::isInBox() const
{
    return !_home.expired();
}

QFuture<void> BoxObject::save() const
{
    const auto home = _home.lock();
    // The lock keeps the box alive for the call; a box already gone gives an expired link.
    if (!home)
        throw StateError(QStringLiteral("The record is not stored in an open box."));
    return home->saveObject(this);
}
