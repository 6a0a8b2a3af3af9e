/*
 * Builds the wording and small layout figures of the guidance pages from values passed in, and
 * opens institution websites. The functions keep nothing between calls. Lists come as the QVariant
 * maps that GuidanceState exposes, so the key names used here must match the ones written there.
 */
#include "guidance_texts.h"

#include "core/links/url_launcher.h"
#include "core/util/message_service.h"
#include "core/util/text_format.h"

#include <QUrl>

QString GuidanceTexts::capitalize(const QString &text)
{
    // Doubled spaces give empty parts that stay in the list, so joining puts every space back.
    QStringList words = text.split(QLatin1Char(' '));
    for (QString &word : words)
        word = TextFormat::ucfirst(word);
    return words.join(QLatin1Char(' '));
}

QString GuidanceTexts::stateLine(const QString &state)
{
    // Without this, an unknown state would read as a lone " State".
    if (state.isEmpty())
        return QString();
    return TextFormat::ucfirst(state) + QStringLiteral(" State");
}

QString GuidanceTexts::offeringHeading(const QString &category, const QString &departmentName, bool found)
{
    // With category university and department Law this gives "Every university offering Law." or
    // "No university offering Law."
    return (found ? QStringLiteral("Every ") : QStringLiteral("No ")) + category + QStringLiteral(" offering ")
        + departmentName + QLatin1Char('.');
}

QString GuidanceTexts::careerHeading(const QVariantList &chosenSubjects, bool found)
{
    QStringList codes;
    // Codes MTH and ENG give "Courses for MTH, ENG." A subject without a code still takes its
    // place as an empty entry.
    for (const QVariant &subject : chosenSubjects)
        codes.append(subject.toMap().value(QStringLiteral("course_code")).toString());
    return (found ? QStringLiteral("Courses for ") : QStringLiteral("No Courses for "))
        + codes.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString GuidanceTexts::schoolFinderHeading(const QString &lead)
{
    return lead + QStringLiteral(". Choose an institution type, then search for a course.");
}

QString GuidanceTexts::departmentHeading(const QString &name)
{
    return name + QLatin1Char('.');
}

int GuidanceTexts::optionColumns(double availableWidth)
{
    return availableWidth >= twoCardsFrom ? 2 : 1;
}

double GuidanceTexts::optionCardWidth(double availableWidth)
{
    // The gap is taken off before halving, so two cards and the gap fill the width exactly: a gap
    // of 20 in a two-column width of 620 leaves 300 for each card.
    return optionColumns(availableWidth) == 2 ? (availableWidth - cardSpacing) / 2 : availableWidth;
}

double GuidanceTexts::progressValue(int stepCount)
{
    // The share of one step: four steps give 0.25. A count of one, zero or less gives a full bar
    // and avoids dividing by zero.
    return stepCount > 1 ? 1.0 / stepCount : 1.0;
}

QStringList GuidanceTexts::requirementTitles(const QVariantList &requirements, const QString &type)
{
    QStringList titles;
    for (const QVariant &entry : requirements) {
        const QVariantMap requirement = entry.toMap();
        const QVariant kind = requirement.value(QStringLiteral("type"));
        // The type must be a string and match exactly, case included. The type test also keeps a
        // missing type, whose text would be empty, from matching an empty argument.
        if (kind.typeId() != QMetaType::QString || kind.toString() != type)
            continue;
        const QVariantMap course = requirement.value(QStringLiteral("course")).toMap();
        const QString title = course.value(QStringLiteral("course_title")).toString();
        // A requirement without a course or title keeps its place under a general label, so the
        // list's length still equals the number of matches.
        titles.append(title.isEmpty() ? QStringLiteral("Required subject") : title);
    }
    return titles;
}

QString GuidanceTexts::noRequirementsText(const QString &type)
{
    return QStringLiteral("No ") + type + QStringLiteral(" requirements are listed.");
}

QVariantList GuidanceTexts::filterDepartments(const QVariantList &departments, const QString &query)
{
    // A query of spaces alone counts as empty and returns the full list. Otherwise a match
    // anywhere in the name suffices, so "law" finds both "Law" and "Civil Law", in list order.
    const QString wanted = query.trimmed();
    if (wanted.isEmpty())
        return departments;
    QVariantList found;
    for (const QVariant &department : departments) {
        if (department.toMap().value(QStringLiteral("name")).toString().contains(wanted, Qt::CaseInsensitive))
            found.append(department);
    }
    return found;
}

QString GuidanceTexts::websiteLabel(const QString &website)
{
    return website.isEmpty() ? QStringLiteral("Website unavailable") : QStringLiteral("Visit institution website");
}

void GuidanceTexts::visitWebsite(const QString &website)
{
    if (website.isEmpty()) {
        MessageService::instance().showGlobal(QStringLiteral("Website not available"));
        return;
    }
    UrlLauncherAll::instance().launchUrl(website);
}
