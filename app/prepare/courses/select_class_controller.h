#pragma once

#include "core/state/page_controller.h"
#include "model/content/classification.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <vector>

// "Select Class": the class levels of an exam content; choosing one opens the subject list of
// topic practice ("Practice for " + the class), whose subjects open the topic choice narrowed to
// the topics of that class. The classes are the dialog's load: read when it opens, a failure
// shown with "Try again".
class SelectClassController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isTheory MEMBER _theory NOTIFY inputChanged)
    Q_PROPERTY(int examContentId MEMBER _examContentId NOTIFY inputChanged)
    // The class titles, in the order read.
    Q_PROPERTY(QStringList titles READ titles NOTIFY titlesChanged)

public:
    explicit SelectClassController(QObject *parent = nullptr);

    QStringList titles() const;

    // Opens the subject list for the class of that row (the dialog closes itself first).
    Q_INVOKABLE void choose(int row);

    // Opens the dialog over the current page (the practice-type page's "Practice by Class").
    static void open(bool isTheory, qint64 examContentId);

signals:
    void inputChanged();
    void titlesChanged();

protected:
    QCoro::Task<void> loadPage() override;

private:
    bool _theory = false;
    int _examContentId = 0;
    std::vector<Classification> _classes;
};
