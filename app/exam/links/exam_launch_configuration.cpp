/*
 * Converts the server's JSON into a launch configuration or throws at the first broken rule, so no
 * partly filled result gets out. The readers go through member(), which makes an absent key look
 * like a JSON null, and requiredPositive() builds on positiveInt(), where 0 means refused. An
 * empty course list passes here and is refused later by ExamLaunchPreparationService.
 */
#include "exam_launch_configuration.h"

#include "support/errors.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

QString kindOf(const Json &value)
{
    return QString::fromLatin1(value.type_name());
}

// The result refers either into the object or to one shared null, so it must not be used after the
// object is gone.
const Json &member(const Json &object, const char *key)
{
    static const Json absent;
    const auto it = object.find(key);
    return it == object.end() ? absent : *it;
}

qint64 requiredPositive(const Json &object, const char *key)
{
    const Json &value = member(object, key);
    const qint64 number = ExamLaunchConfiguration::positiveInt(value);
    if (number <= 0)
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("a positive integer"), kindOf(value));
    return number;
}

// A trimmed text with a default for absent, null or blank values; any other kind is refused.
QString textOr(const Json &object, const char *key, const QString &fallback)
{
    const Json &value = member(object, key);
    if (value.is_null())
        return fallback;
    if (!value.is_string())
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("text"), kindOf(value));
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    return text.isEmpty() ? fallback : text;
}

}

qint64 ExamLaunchConfiguration::positiveInt(const Json &value)
{
    // The unsigned test must come first, because is_number_integer() is also true for unsigned
    // values. A number such as 9223372036854775808, one above the qint64 maximum, is refused here
    // instead of turning negative in the signed branch.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number > 0 && number <= std::uint64_t(std::numeric_limits<qint64>::max()) ? qint64(number) : 0;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number > 0 ? number : 0;
    }
    if (value.is_string()) {
        bool ok = false;
        // The whole trimmed text must be a base-ten integer: " 45 " gives 45, while "45.5", "0x2D"
        // and a number too large for qint64 clear ok and give 0.
        const qint64 number = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok, 10);
        return ok && number > 0 ? number : 0;
    }
    return 0;
}

ExamLaunchCourse ExamLaunchCourse::fromJson(const Json &json)
{
    // A list item has no key of its own, so the error names the list.
    if (!json.is_object())
        throw JsonTypeError(QStringLiteral("courses"), QStringLiteral("an object"), kindOf(json));
    ExamLaunchCourse course;
    course.course_id = requiredPositive(json, "course_id");
    course.course_session_id = requiredPositive(json, "course_session_id");
    course.number_of_questions = requiredPositive(json, "number_of_questions");
    return course;
}

ExamLaunchConfiguration ExamLaunchConfiguration::fromJson(const Json &json)
{
    if (!json.is_object())
        throw JsonTypeError(QStringLiteral("configuration"), QStringLiteral("an object"), kindOf(json));
    const Json &courses = member(json, "courses");
    if (!courses.is_array())
        throw JsonTypeError(QStringLiteral("courses"), QStringLiteral("a list"), kindOf(courses));

    ExamLaunchConfiguration config;
    config.id = requiredPositive(json, "id");

    // A numeric reference is accepted as text: 45 becomes "45", and a fraction keeps its JSON
    // spelling. The integer test precedes is_number(), which would match integers too. Any other
    // kind leaves the reference empty, so it fails the check below together with blank text.
    const Json &reference = member(json, "reference");
    if (reference.is_string())
        config.reference = QString::fromStdString(reference.get<std::string>()).trimmed();
    else if (reference.is_number_integer())
        config.reference = QString::number(reference.get<std::int64_t>());
    else if (reference.is_number())
        config.reference = QString::fromStdString(reference.dump());
    if (config.reference.isEmpty())
        throw JsonTypeError(QStringLiteral("reference"), QStringLiteral("a text that is not empty"), kindOf(reference));

    config.exam_content_id = requiredPositive(json, "exam_content_id");
    config.duration_minutes = requiredPositive(json, "duration_minutes");
    config.exam_type = textOr(json, "exam_type", QStringLiteral("normal"));
    config.mode = textOr(json, "mode", QStringLiteral("exam"));
    // The comparison is case-sensitive, so "Exam" is refused. Blank and absent modes have already
    // become "exam" by now.
    if (config.mode != QLatin1String("exam") && config.mode != QLatin1String("study"))
        throw JsonTypeError(QStringLiteral("mode"), QStringLiteral("\"exam\" or \"study\""), config.mode);
    const Json &shuffle = member(json, "shuffle");
    // Testing the kind first matters because get<bool>() throws for a text or a number, which
    // should just leave shuffle off.
    config.shuffle = shuffle.is_boolean() && shuffle.get<bool>();

    // One bad course refuses the whole configuration.
    for (const Json &item : courses)
        config.courses.push_back(ExamLaunchCourse::fromJson(item));
    return config;
}
