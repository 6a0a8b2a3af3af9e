#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "core/home/preferred_subjects_model.h"

// Navigation of the guidance pages: whether a step is still the page on top (a step opens its
// result page only then), the entry page that the side drawer's "Career Guide" pushes, and the
// editing of the learner's preferred subjects from the career step.
class GuidancePages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit GuidancePages(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // True when the page is the topmost page of the application's page stack.
    Q_INVOKABLE static bool isTopPage(QObject *page);
    // Pushes the guidance entry page directly (not by name).
    static void openEntry();
    // The exam-content chooser ("Preferred Subjects"), then the subject dialog; the choice is
    // stored through the home dashboard, whose subject list the career step shows.
    Q_INVOKABLE static void editPreferredSubjects();
    // The learner's preferred subjects as the home dashboard keeps them.
    Q_INVOKABLE static PreferredSubjectsModel *preferredSubjects();
};
