#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <exception>

// The base of every controller of a page that loads. A page creates its controller in QML and
// hands it its dependencies as properties; once the page is complete (componentComplete) the
// controller starts its load, so the properties are set by then:
//     StreakPageController { id: streak }
//     AsyncStateMessage { visible: streak.loading || streak.errorText.length > 0 ... }
// `loading` is true while a load runs (any of them, when loads overlap); `errorText` holds the
// failure of the newest load (empty while it runs and after it succeeded); retry() starts the
// load again, as "Try again" does.
//
// A subclass implements loadPage(), which awaits its sources through guarded(this, ...) and
// throws on failure; errorTextFor() turns the failure into the shown text (by default its own
// message). An older load that ends after a newer one began changes no errorText; loadPage()
// checks currentLoad() before applying its result. A controller made without QML starts its
// load with reload().
class PageController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit PageController(QObject *parent = nullptr);
    ~PageController() override;

    bool loading() const { return _loading; }
    QString errorText() const { return _errorText; }

    // Starts the load again ("Try again", pull-down).
    Q_INVOKABLE void retry();
    // Starts the load when canLoad() (the same as retry(); for code that makes the controller
    // without QML, and for a controller whose input changed).
    void reload();
    // One load, awaited: ends when it has been applied; its failure ends in errorText, never
    // thrown (OwnerGone aside). Runs even without canLoad().
    QCoro::Task<void> load();
    // The same, for a caller that handles the failure too: it is also thrown.
    QCoro::Task<void> loadOrThrow();

    void classBegin() override {}
    // The page is complete: starts the load.
    void componentComplete() override;
    // Whether componentComplete has run (a controller made without QML never completes).
    bool isComplete() const { return _complete; }

signals:
    void loadingChanged();
    void errorTextChanged();

protected:
    // The page's load: awaits its sources (each through guarded(this, ...)) and applies the
    // result; throws on failure.
    virtual QCoro::Task<void> loadPage() = 0;
    // The text a failed load shows; by default the failure's own message.
    virtual QString errorTextFor(const std::exception_ptr &failure) const;
    // Whether there is anything to load (false while a page waits for its argument): reload()
    // does nothing then.
    virtual bool canLoad() const { return true; }
    // For a controller whose load runs outside loadPage (a load started by an argument, a
    // stage that waits for the learner): sets the shown state directly.
    void setLoading(bool loading);
    void setErrorText(const QString &text);
    // The number of the newest load: a load that began under another number is stale and
    // applies nothing.
    int currentLoad() const { return _generation; }

private:
    bool _loading = false;
    QString _errorText;
    int _generation = 0;
    int _running = 0;
    bool _complete = false;
};
