/*
 * Handles a key press in two steps: examKeyAction() decides from plain values what the key means,
 * and handleKey() carries that out on the controller or emits a signal for submit.
 */
#include "exam_key_handler.h"

#include "model/exam/exam.h"

ExamKeyAction examKeyAction(int qtKey, bool autoRepeat, bool review, bool overlayOpen)
{
    if (autoRepeat || overlayOpen)
        return {};
    switch (qtKey) {
    case Qt::Key_A:
    case Qt::Key_B:
    case Qt::Key_C:
    case Qt::Key_D:
        if (review)
            return {};
        // The key codes of A to D are consecutive: Key_C lies 2 past Key_A, which gives "C".
        return { ExamKey::option, QString(QChar(u'A' + (qtKey - Qt::Key_A))) };
    case Qt::Key_N:
        return { ExamKey::next, {} };
    case Qt::Key_P:
        return { ExamKey::prev, {} };
    case Qt::Key_S:
        return { ExamKey::submit, {} };
    default:
        return {};
    }
}

ExamKeyHandler::ExamKeyHandler(QObject *parent)
    : QObject(parent)
{
}

void ExamKeyHandler::setController(ExamController *controller)
{
    if (_controller == controller)
        return;
    _controller = controller;
    emit controllerChanged();
}

bool ExamKeyHandler::handleKey(int key, bool autoRepeat, bool overlayOpen)
{
    // The QPointer turns null when the controller is destroyed, so later keys are left unhandled.
    if (!_controller)
        return false;
    const ExamKeyAction action = examKeyAction(key, autoRepeat, _controller->exam().isReview(), overlayOpen);
    const int subject = _controller->currentSubjectIndex();
    // True means the key had a meaning here; whether the controller changed anything is not
    // checked.
    switch (action.kind) {
    case ExamKey::none:
        return false;
    case ExamKey::option:
        _controller->selectOption(action.option);
        return true;
    case ExamKey::next:
        _controller->next(subject);
        return true;
    case ExamKey::prev:
        _controller->prev(subject);
        return true;
    case ExamKey::submit:
        emit submitRequested();
        return true;
    }
    return false;
}
