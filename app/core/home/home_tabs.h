#pragma once

#include <QList>
#include <QString>

class Package;
class PartnerParams;

// One tab of the home shell: its key ("home", "forum", "tutor", "profile"), label and icon.
struct HomeTab
{
    QString key;
    QString label;
    QString icon;

    bool operator==(const HomeTab &other) const = default;
};

// The tabs of the home shell in order: Home (the package's display name; "Home" without a
// package), Forum (the edition offers it and the package has no exam content 2), Tutor (the
// edition offers it), Profile. A tab whose condition fails is left out and the later ones move up.
// The shell shows them; the announcements' forum action finds the Forum tab's position in them.
QList<HomeTab> homeTabPages(const PartnerParams &edition, const Package *package);
