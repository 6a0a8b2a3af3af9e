#pragma once

#include "exam/session/exam_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The exam page's keys: A to D answer the question on screen (not in review), N and P turn the
// page of the selected subject, S asks for the keyboard submit dialog (the result dialog in
// review). Only key-down events count: auto-repeats of a held key are ignored, and no key acts
// while a dialog, a menu or the calculator is open over the page.
enum class ExamKey { none, option, next, prev, submit };

struct ExamKeyAction
{
    ExamKey kind = ExamKey::none;
    QString option; // "A" to "D" for ExamKey::option
};

ExamKeyAction examKeyAction(int qtKey, bool autoRepeat, bool review, bool overlayOpen);

class ExamKeyHandler : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ExamController *controller READ controller WRITE setController NOTIFY controllerChanged)

public:
    explicit ExamKeyHandler(QObject *parent = nullptr);

    ExamController *controller() const { return _controller; }
    void setController(ExamController *controller);

    // Applies a key-down event; true when the key did something (the page then accepts it).
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat, bool overlayOpen);

signals:
    void controllerChanged();
    // S: the page opens the keyboard submit dialog (or, in review, the result dialog).
    void submitRequested();

private:
    QPointer<ExamController> _controller;
};
