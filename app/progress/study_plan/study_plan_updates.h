#pragma once

#include "support/replaceable.h"

#include <QObject>

// Tells the views of today's plan that the learner's plan settings were stored.
class StudyPlanUpdates : public QObject, public Replaceable<StudyPlanUpdates>
{
    Q_OBJECT
    friend Replaceable<StudyPlanUpdates>;

public:
    using QObject::QObject;

signals:
    void settingsSaved();

private:
    static StudyPlanUpdates &processDefault();
};
