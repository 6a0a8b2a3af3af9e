#pragma once

#include "core/state/app_state.h"
#include "model/packages/package_stores.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

class RowListModel;

// The controller of the Profile tab: the active learner at a glance (name, initials, account type,
// subject count and country for the summary card) and the detail rows and chosen subjects of the
// details panel. It loads when the tab is made and again whenever a page opened from the tab
// closes (reload()); the learner's own fields follow the app-wide user as it changes, and the
// subjects follow the shared preferred subjects (PreferredSubjects) whenever they are shown anew.
class UserProfileTabController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The app-wide state; App.appState when none is set.
    Q_PROPERTY(AppState *appState READ appStateObject WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY userChanged)
    Q_PROPERTY(QString name READ name NOTIFY userChanged)
    Q_PROPERTY(QString username READ username NOTIFY userChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY userChanged)
    Q_PROPERTY(QString typeText READ typeText NOTIFY userChanged)
    Q_PROPERTY(QString country READ country NOTIFY userChanged)
    Q_PROPERTY(QString subjectCountText READ subjectCountText NOTIFY subjectsChanged)
    // Rows: icon, label, value, isLast (no divider under it).
    Q_PROPERTY(RowListModel *details READ details CONSTANT)
    // Rows: subjectId, name, icon.
    Q_PROPERTY(RowListModel *subjects READ subjects CONSTANT)

public:
    explicit UserProfileTabController(QObject *parent = nullptr);

    AppState *appStateObject() const { return _appState; }
    void setAppState(AppState *appState);
    bool hasUser() const;
    QString name() const;
    QString username() const;
    QString initials() const;
    QString typeText() const;
    QString country() const;
    QString subjectCountText() const;
    RowListModel *details() const { return _details; }
    RowListModel *subjects() const { return _subjects; }

    // The app-wide user as a page argument (for the details page); nothing without a user.
    Q_INVOKABLE QVariant userArgument() const;
    // Reads the subject choices of the active package again and rebuilds the rows.
    Q_INVOKABLE void reload();
    QCoro::Task<void> load();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void appStateChanged();
    void userChanged();
    void subjectsChanged();

private:
    AppState *appState() const;
    const User *user() const;
    void showDetails();
    void follow(AppState *app);
    void showSharedSubjects();

    QPointer<AppState> _appState;
    QMetaObject::Connection _providerChanges;
    SubjectChoices _choices;
    // Counts the shared lists taken, so that a read begun before one is not shown after it.
    int _sharedShown = 0;
    RowListModel *_details;
    RowListModel *_subjects;
};
