#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>

class HomeDashboardController;
Q_MOC_INCLUDE("core/home/home_dashboard_controller.h")

// The rules of the home shell ("/home") for its views: the tab list, the dashboard controller,
// the desktop rail's choice, the launch actions and the first-subject prompt.
class HomeShell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The current tab list ([{key, label, icon}]) and its keys, read again by refresh().
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)
    Q_PROPERTY(QStringList tabKeys READ tabKeys NOTIFY tabsChanged)
    // The active package's display name and the active profile's name, read again by refresh().
    Q_PROPERTY(QString packageName READ packageName NOTIFY tabsChanged)
    Q_PROPERTY(QString profileName READ activeProfileName NOTIFY tabsChanged)
    // The shared page index as the desktop layout shows it: the first tab when it lies outside
    // the list.
    Q_PROPERTY(int desktopIndex READ desktopIndex NOTIFY desktopIndexChanged)

public:
    explicit HomeShell(QObject *parent = nullptr);

    QVariantList tabs() const { return _tabs; }
    QStringList tabKeys() const { return _tabKeys; }
    int desktopIndex() const;
    // Reads the tab list, the package name and the profile name again, and follows the shared
    // page index of the installed shell state.
    Q_INVOKABLE void refresh();

    // The tab list of the running edition and active package: [{key, label, icon}, ...].
    Q_INVOKABLE QVariantList tabPages() const;
    // The active package's display name; empty without one.
    Q_INVOKABLE QString packageName() const;
    // The active profile's name; empty without one.
    Q_INVOKABLE QString activeProfileName() const;
    // The shell's dashboard controller (the home tab, the streak and notification buttons show it);
    // made and loaded on first use, with the announcement fetch after each of its loads.
    Q_INVOKABLE HomeDashboardController *homeDashboardController();
    // The desktop rail's entry at position chosen: the shared page index becomes it, and the
    // Profile tab also sets the pop flag. A position outside the list selects the first tab.
    Q_INVOKABLE void chooseDesktopTab(int position, const QStringList &tabKeys);
    // Starts the launch actions (they run one second later).
    Q_INVOKABLE void runLaunchActions();
    // The first-subject prompt: when the learner has no preferred subjects in the active package,
    // asks for the exam content, then for its subjects; a submitted choice is stored and done()
    // is called. Failures go to the error log.
    Q_INVOKABLE void selectSubjects(const QJSValue &done = QJSValue());
    // The prompt's first step: true when the learner was asked (no subjects stored yet).
    static QCoro::Task<bool> startSubjectPrompt(std::function<void()> done = {});
    // The subject dialog for the chosen exam content; a submitted choice is stored as the
    // preferred subjects of the active package (PreferredSubjects, so every view of them follows),
    // then done(). prompt: held until the dialog is answered or dismissed (see startSubjectPrompt).
    static QCoro::Task<void> askSubjects(qint64 examContentId, std::function<void()> done,
                                         std::shared_ptr<void> prompt);

signals:
    void tabsChanged();
    void desktopIndexChanged();

private:
    QVariantList _tabs;
    QStringList _tabKeys;
    QMetaObject::Connection _pageIndexConnection;
    QPointer<HomeDashboardController> _dashboard;
};
