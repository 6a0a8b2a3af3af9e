/*
 * Builds the tab list of the home shell from what the edition and the active package offer.
 */
#include "home_tabs.h"

#include "core/partners/partner_params.h"
#include "model/packages/package.h"

QList<HomeTab> homeTabPages(const PartnerParams &edition, const Package *package)
{
    QList<HomeTab> tabs;
    const QString homeLabel =
        package && !package->display_name.isEmpty() ? package->display_name : QStringLiteral("Home");
    tabs.append({ QStringLiteral("home"), homeLabel, QStringLiteral("home") });
    // Positions depend on these conditions: Tutor is at index 2 after Forum but at index 1 without
    // it, so find a tab by its key.
    if (edition.forumEnabled() && package && package->showForum())
        tabs.append({ QStringLiteral("forum"), QStringLiteral("Forum"), QStringLiteral("groups") });
    if (edition.tutorsEnabled())
        tabs.append({ QStringLiteral("tutor"), QStringLiteral("Tutor"), QStringLiteral("description") });
    tabs.append({ QStringLiteral("profile"), QStringLiteral("Profile"), QStringLiteral("person") });
    return tabs;
}
