#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

// The prompt that asks the learner to rate the application, and the decision whether to offer
// it. The learner's refusal is kept per local profile (PrefService.disallowAppRatingPrompt).
class AppRatingPromptDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int dialogId MEMBER _dialogId NOTIFY dialogIdChanged)
    Q_PROPERTY(bool dontShowAgain READ dontShowAgain WRITE setDontShowAgain NOTIFY dontShowAgainChanged)
    Q_PROPERTY(bool isOpening READ isOpening NOTIFY isOpeningChanged)

public:
    static inline const QString unableText = QStringLiteral("Unable to open the app store rating screen right now.");

    explicit AppRatingPromptDialog(QObject *parent = nullptr);

    // When the platform's in-app review is available, requests it and gives true. Otherwise,
    // when the active learner has not refused, the rating service allows it and no other dialog
    // is open, shows the prompt, waits until it closes and gives true; else gives false.
    static QCoro::Task<bool> maybeShow();

    bool dontShowAgain() const { return _dontShowAgain; }
    void setDontShowAgain(bool value);
    bool isOpening() const { return _isOpening; }

    // The close button and "Maybe later": closes the prompt and stores nothing.
    Q_INVOKABLE void closeLater();
    // "No, Thanks": stores the refusal and closes the prompt.
    Q_INVOKABLE void dismissForGood();
    // "Rate Now": asks the rating service; on yes stores the checkbox's value; closes the prompt,
    // saying so when the service could not open.
    Q_INVOKABLE void rateNow();

    QCoro::Task<void> dismissForGoodTask();
    QCoro::Task<void> rateNowTask();

signals:
    void dialogIdChanged();
    void dontShowAgainChanged();
    void isOpeningChanged();

private:
    void setOpening(bool opening);
    void close();

    int _dialogId = -1;
    bool _dontShowAgain = false;
    bool _isOpening = false;
};
