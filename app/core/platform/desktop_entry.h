#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The desktop's entry for this program, which makes it the handler of "tutorella:" links: the
// file "brightpath_utme.desktop" in the applications folder of the XDG data folder, with the icon
// beside it in the icon theme. Written when it is missing or names another program (a moved
// program), then the desktop's link-handler database is refreshed; otherwise nothing runs.
class DesktopEntry
{
public:
    static inline const QString kFileName = QStringLiteral("brightpath_utme.desktop");
    static inline const QString kIconName = QStringLiteral("brightpath_utme");
    static inline const QString kLinkType = QStringLiteral("x-scheme-handler/tutorella");

    struct Setup
    {
        QString program;    // absolute path of the program the entry starts
        QString title;      // the edition's title
        QString iconSource; // the PNG to install as the icon
        QString dataHome;   // the XDG data folder
    };

    // Runs commands (each a program and its arguments), one after the other, after the entry was
    // written. The default starts them in a process of their own that the program neither waits
    // for nor holds: they finish on their own, also when the program has ended before them.
    using Runner = std::function<void(const QList<QStringList> &commands)>;

    // The entry's text.
    static QString contents(const QString &program, const QString &title);
    // The Exec value: the program, quoted and escaped where it needs to be, then "%u".
    static QString execValue(const QString &program);

    // Writes the entry and the icon when needed, then runs update-desktop-database and xdg-mime.
    // Returns whether it wrote; failures are logged.
    static bool ensure(const Setup &setup, const Runner &runner);

    // The entry for the running program, with the edition's title, in the data folder in force.
    static void ensureForThisProgram();
};
