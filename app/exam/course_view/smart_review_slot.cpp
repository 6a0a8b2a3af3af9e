/*
 * Keeps one process-wide slot whose panel URL is set from C++ and read by QML, signalling only
 * when the URL really changes.
 */
#include "smart_review_slot.h"

#include <QQmlEngine>

SmartReviewSlot::SmartReviewSlot(QObject *parent)
    : QObject(parent)
{
}

SmartReviewSlot *SmartReviewSlot::instance()
{
    static SmartReviewSlot *slot = new SmartReviewSlot;
    return slot;
}

SmartReviewSlot *SmartReviewSlot::create(QQmlEngine *, QJSEngine *)
{
    SmartReviewSlot *slot = instance();
    // The static pointer in instance() outlives any one engine, so the engine must not delete the
    // object.
    QQmlEngine::setObjectOwnership(slot, QQmlEngine::CppOwnership);
    return slot;
}

void SmartReviewSlot::setPanel(const QUrl &panel)
{
    SmartReviewSlot *slot = instance();
    if (slot->_panel == panel)
        return;
    slot->_panel = panel;
    emit slot->panelChanged();
}
