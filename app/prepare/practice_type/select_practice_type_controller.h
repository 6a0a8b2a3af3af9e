#pragma once

#include "select_practice_type_param.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The three ways into practice of one exam content: by topic, by year, by class. The page
// (SelectPracticeTypePage.qml) hands over its route argument; each choice opens the objective or
// the theory variant of its road.
class SelectPracticeTypeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The route argument: a SelectPracticeTypeParam.
    Q_PROPERTY(QVariant param READ paramValue WRITE setParam NOTIFY paramChanged)
    Q_PROPERTY(bool isTheory READ isTheory NOTIFY paramChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY paramChanged)

public:
    explicit SelectPracticeTypeController(QObject *parent = nullptr);

    QVariant paramValue() const { return QVariant::fromValue(_param); }
    void setParam(const QVariant &value);
    const SelectPracticeTypeParam &param() const { return _param; }
    bool isTheory() const { return _param.isTheory; }
    QString pageTitle() const;

    // Cards per row for the width the cards have: 3 from 840, 2 from 560, else 1; and the width
    // of one card with 16 between cards.
    Q_INVOKABLE static int columnsFor(double width);
    Q_INVOKABLE static double cardWidth(double width);

    Q_INVOKABLE void practiceByTopic();
    Q_INVOKABLE void practiceByYear();
    Q_INVOKABLE void practiceByClass();

signals:
    void paramChanged();

private:
    SelectPracticeTypeParam _param;
};
