#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The words and layout rules of the guidance pages, kept here so they can be tested without a
// view: headings, the institution's state line, the requirement chips of a department, the
// department search and the entry page's card columns.
class GuidanceTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit GuidanceTexts(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The entry page's option cards stand two per row from this body width.
    static constexpr double twoCardsFrom = 700;
    static constexpr double cardSpacing = 12;

    // Each word (split at spaces) with its first letter upper-cased and the rest lower-cased:
    // "college-of-education" gives "College-of-education".
    Q_INVOKABLE static QString capitalize(const QString &text);
    // An institution's state as shown: "LAGOS" gives "Lagos State"; empty for no state.
    Q_INVOKABLE static QString stateLine(const QString &state);
    // The school-finder result heading: "Every university offering Medicine." or
    // "No monotechnic offering Law." (the category as stored, not capitalised).
    Q_INVOKABLE static QString offeringHeading(const QString &category, const QString &departmentName, bool found);
    // The career result heading: "Courses for ENG, MTH." or "No Courses for ENG.", from the
    // course_code of each chosen subject.
    Q_INVOKABLE static QString careerHeading(const QVariantList &chosenSubjects, bool found);
    // The school-finder step's heading after its lead text.
    Q_INVOKABLE static QString schoolFinderHeading(const QString &lead);
    // The heading of a department's detail page: its name and a full stop.
    Q_INVOKABLE static QString departmentHeading(const QString &name);

    // The columns of the entry page's option cards and the width of one card.
    Q_INVOKABLE static int optionColumns(double availableWidth);
    Q_INVOKABLE static double optionCardWidth(double availableWidth);
    // The frame's progress: a whole bar for one step, else one part of the step count.
    Q_INVOKABLE static double progressValue(int stepCount);

    // The subject titles of the requirements of one exam type ("UTME" or "SSCE", matched
    // exactly), in list order; "Required subject" for a requirement without a titled course.
    Q_INVOKABLE static QStringList requirementTitles(const QVariantList &requirements, const QString &type);
    // "No UTME requirements are listed."
    Q_INVOKABLE static QString noRequirementsText(const QString &type);

    // The department search: the departments whose name holds the query (ignoring case and the
    // blanks around it), in list order; every department for an empty query.
    Q_INVOKABLE static QVariantList filterDepartments(const QVariantList &departments, const QString &query);

    // The institution's website button: its label, and what a tap does (opens the site, or says
    // "Website not available" when there is none).
    Q_INVOKABLE static QString websiteLabel(const QString &website);
    Q_INVOKABLE static void visitWebsite(const QString &website);
};
