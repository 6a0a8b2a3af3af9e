#pragma once

#include "model/packages/package_stores.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class User;

// A User as a page argument (the route table names it "User"), and back: a User or a
// std::shared_ptr<User>; nothing for any other value.
QVariant userArgument(const User &user);
std::optional<User> userFromArgument(const QVariant &argument);

// One row of a learner's details: a Material icon name, the label and the value shown.
struct UserProfileDto
{
    QString icon;
    QString label;
    QString value;
};

// How the profile views write a learner's details: initials, the "Not provided" rule, title case,
// the subject count, the detail rows, and the choices the profile forms offer. Static in C++, and
// the singleton UserProfileText in QML.
class UserProfileText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // {value, label} entries for OutlinedDropdownButton.
    Q_PROPERTY(QVariantList countryItems READ countryItems CONSTANT)
    Q_PROPERTY(QVariantList genderItems READ genderItems CONSTANT)
    Q_PROPERTY(QVariantList accountTypeItems READ accountTypeItems CONSTANT)

public:
    explicit UserProfileText(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // One or two upper-cased user-perceived characters: the first of the first word and, for two
    // words or more, the first of the last word; "U" for a name without words.
    Q_INVOKABLE static QString initials(const QString &name);
    // The text trimmed, or "Not provided" when it is absent or blank.
    static QString fallback(const std::optional<QString> &text);
    Q_INVOKABLE static QString fallback(const QString &text) { return fallback(std::optional<QString>(text)); }
    // "tutorial-center" -> "Tutorial Center"; absent or blank -> "Not provided".
    static QString titleCase(const std::optional<QString> &text);
    Q_INVOKABLE static QString titleCase(const QString &text) { return titleCase(std::optional<QString>(text)); }
    // "1 subject", else "<n> subjects" (also "0 subjects").
    Q_INVOKABLE static QString subjectCount(int count);

    // The detail rows of a learner, in the order they are shown; "Subjects" only when there are
    // subject choices.
    static QList<UserProfileDto> getUserDetails(const User &user, const SubjectChoices &subjects);

    // The stored account types and genders, in the order offered.
    static const QStringList &accountTypes();
    static const QStringList &genders();

    static QVariantList countryItems();
    static QVariantList genderItems();
    static QVariantList accountTypeItems();
};
