#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The on-screen calculator's display: the keys edit the expression text, "=" replaces it with the
// value. Every opening of the calculator makes a new one, so it starts empty; nothing is kept.
class CalculatorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString expression READ expression NOTIFY expressionChanged)

public:
    explicit CalculatorState(QObject *parent = nullptr);

    QString expression() const { return _expression; }

    // "AC" empties the display, "<" removes its last character, "=" evaluates; any other label is
    // appended as it is (the blank key's empty label changes nothing).
    Q_INVOKABLE void onButtonClick(const QString &label);

signals:
    void expressionChanged();

private:
    // An empty or unreadable expression stays as typed.
    void calculate();
    void setExpression(const QString &text);

    QString _expression;
};
