#pragma once

#include "model/content/classification.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <vector>

// "Select Class": the class levels of an exam content; choosing one opens the subject list of
// topic practice ("Practice for " + the class), whose subjects open the topic choice narrowed to
// the topics of that class.
class SelectClassController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool isTheory MEMBER _theory NOTIFY inputChanged)
    Q_PROPERTY(int examContentId MEMBER _examContentId NOTIFY inputChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // The class titles, in the order read.
    Q_PROPERTY(QStringList titles READ titles NOTIFY stateChanged)

public:
    explicit SelectClassController(QObject *parent = nullptr);

    bool loading() const { return _loading; }
    QStringList titles() const;

    // Opens the subject list for the class of that row (the dialog closes itself first).
    Q_INVOKABLE void choose(int row);

    void classBegin() override {}
    void componentComplete() override;

    // Opens the dialog over the current page (the practice-type page's "Practice by Class").
    static void open(bool isTheory, qint64 examContentId);

signals:
    void inputChanged();
    void stateChanged();

private:
    QCoro::Task<void> load();

    bool _theory = false;
    int _examContentId = 0;
    bool _loading = false;
    std::vector<Classification> _classes;
};
