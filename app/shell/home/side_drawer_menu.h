#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

class Package;
class PartnerParams;

// One entry of the side drawer: its key (what a tap does), title, Material icon name and the
// home tab it stands for (-1 for none; only "Home" has one, 0).
struct DrawerEntry
{
    QString key;
    QString title;
    QString icon;
    int pageIndex = -1;
};

// The side drawer's rules: which entries it lists at a window width for the edition and the
// active package, what each does, the share text and the theme switch. Flash cards, performance
// analysis and the readiness estimate go through StudyDestinations, which the Home tab shares.
class SideDrawerMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SideDrawerMenu(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The entries in order. "Home" only from 1024; "Reminder Settings" and "Rate Us" only below
    // 1024; "Forum" when the edition and the package allow it; "Career Guide" with exam content 1,
    // "Theory Results History" when the package has theory papers; the last entry switches the theme and reads
    // "Light Mode" while the dark theme is shown, else "Dark Mode".
    static QList<DrawerEntry> entries(double windowWidth, const PartnerParams &edition, const Package *package,
                                      const QString &appName, bool darkShown);

    // The entries for the running edition, active package and theme: [{key, title, icon, pageIndex}].
    Q_INVOKABLE QVariantList entriesFor(double windowWidth) const;
    // Below 600 a tap closes the drawer before the entry acts.
    Q_INVOKABLE static bool closesOnTap(double windowWidth) { return windowWidth < 600; }
    Q_INVOKABLE static double drawerWidth(double windowWidth) { return windowWidth < 600 ? 240 : 249; }
    // What "Share" puts on the clipboard.
    Q_INVOKABLE static QString shareText();

    // Runs the entry's action. focusReason: how the entry got the keyboard focus it held when it
    // was chosen (Qt::FocusReason), -1 when it showed none.
    Q_INVOKABLE void trigger(const QString &key, int focusReason = -1);

    // The theme switch: asks "Change theme mode?"; on confirmation stores the mode opposite to
    // the one shown, applies it and makes a new home page the only page. An entry that held the
    // keyboard focus (focusReason, as trigger() takes it) hands it to the new page's theme entry.
    QCoro::Task<void> switchTheme(int focusReason = -1);
    // For the new home page, once: the focus reason its theme entry takes, -1 for none.
    Q_INVOKABLE int takeThemeFocus();

private:
    int _themeFocus = -1;

    static QCoro::Task<void> openReadinessChecker();
    static QCoro::Task<void> rateUs();
};
