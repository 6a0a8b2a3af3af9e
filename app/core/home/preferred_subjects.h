#pragma once

#include "preferred_subjects_model.h"
#include "support/replaceable.h"

#include <QObject>
#include <qcoro/qcorofwd.h>

#include <functional>

// The learner's preferred subjects of the active package, held once for every view and feature
// that shows or uses them (the home dashboard and the Home tab, the guidance pages, today's study
// plan). Its list model tells the listeners whenever the subjects are replaced
// (PreferredSubjectsModel::choicesChanged): after a read is shown, after a save, and when a profile
// switch empties it. Reading and storing go through the active package of the app-wide state;
// tests install a service with sources of their own.
class PreferredSubjects : public QObject, public Replaceable<PreferredSubjects>
{
    Q_OBJECT
    friend Replaceable<PreferredSubjects>;

public:
    struct Sources
    {
        // The active learner's preferred subjects of the active package; fails without a package.
        std::function<QCoro::Task<SubjectChoices>()> read;
        // Stores the preferred subjects of one exam content of the active package.
        std::function<QCoro::Task<void>(SubjectChoices, qint64)> save;
    };

    // Missing sources take those of the active package.
    explicit PreferredSubjects(Sources sources = {}, QObject *parent = nullptr);
    ~PreferredSubjects() override;

    PreferredSubjectsModel *model() const { return _model; }
    const SubjectChoices &choices() const { return _model->choices(); }

    // The stored subjects, without showing them (the reader decides whether they still apply).
    QCoro::Task<SubjectChoices> read() const;
    // Shows subjects that were read.
    void show(SubjectChoices subjects);
    // Stores the subjects of one exam content, then shows them.
    QCoro::Task<void> save(SubjectChoices subjects, qint64 examContentId);
    // Empties the list and marks it not read (a profile switch).
    void clear();

private:
    static PreferredSubjects &processDefault();

    Sources _sources;
    PreferredSubjectsModel *_model;
};
