/*
 * Holds the data that the guidance pages share and serves it to QML as plain lists and maps. The
 * constructor loads the department list before it returns; later the request coroutines hand in
 * their answers, and pages read them back through the properties. The list and map getters build
 * their result anew on each read, so QML works on copies and its edits do not reach the state.
 * Changes are stored first and announced afterwards, so a bound view that reads again on changed()
 * gets the new value.
 */
#include "guidance_state.h"

#include "guidance_answers.h"
#include "content/readers/file_reader_json.h"
#include "community/community_log.h"
#include "model/json/json_fields.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

// Converts recursively, so nested records become nested maps and lists that QML can index by key.
// JSON null becomes an invalid QVariant, while its key stays in the surrounding map.
QVariant toVariant(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return QVariant();
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return QVariant::fromValue(value.get<qint64>());
    case Json::value_t::number_unsigned:
        // Brought to qint64 so that both integer kinds reach QML as one type.
        return QVariant::fromValue(static_cast<qint64>(value.get<quint64>()));
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(value.get<std::string>());
    case Json::value_t::array: {
        QVariantList list;
        list.reserve(qsizetype(value.size()));
        for (const Json &item : value)
            list.append(toVariant(item));
        return list;
    }
    case Json::value_t::object:
    case Json::value_t::binary:
        break;
    }
    // Objects and binary values arrive here; a binary value leaves the map empty.
    QVariantMap map;
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            map.insert(QString::fromStdString(it.key()), toVariant(it.value()));
    }
    return map;
}

template <typename Record>
QVariantList itemsOf(const std::vector<Record> &records)
{
    QVariantList items;
    items.reserve(qsizetype(records.size()));
    for (const Record &record : records)
        items.append(toVariant(record.toJson()));
    return items;
}

}

GuidanceState::GuidanceState(QObject *parent)
    : PageController(parent)
{
    allDepartment();
}

GuidanceState::~GuidanceState() = default;

QStringList GuidanceState::schoolCategories()
{
    return { QStringLiteral("university"),
             QStringLiteral("polytechnic"),
             QStringLiteral("monotechnic"),
             QStringLiteral("college-of-education"),
             QStringLiteral("college-of-health-sciences"),
             QStringLiteral("innovation-enterprise") };
}

QVariantList GuidanceState::allDepartmentItems() const
{
    QVariantList items;
    items.reserve(qsizetype(_allDepartments.size()));
    // Only id and name are copied, which keeps the search list small; select() finds the full
    // record again by id.
    for (const Department &department : _allDepartments)
        items.append(
            QVariantMap { { QStringLiteral("id"), department.id }, { QStringLiteral("name"), department.name } });
    return items;
}

QVariantMap GuidanceState::selectedDepartmentMap() const
{
    return _selectedDepartment ? toVariant(_selectedDepartment->toJson()).toMap() : QVariantMap();
}

QVariantMap GuidanceState::departmentInfoMap() const
{
    return _departmentInfo ? toVariant(_departmentInfo->toJson()).toMap() : QVariantMap();
}

QVariantList GuidanceState::instituteOfferingItems() const
{
    return itemsOf(_instituteOfferings);
}

QVariantList GuidanceState::departmentsOfferingItems() const
{
    return itemsOf(_departmentsOfferings);
}

QVariantList GuidanceState::chosenSubjectItems() const
{
    QVariantList items;
    items.reserve(qsizetype(_chosenSubjects.size()));
    for (const Course &course : _chosenSubjects)
        items.append(QVariantMap { { QStringLiteral("id"), course.id },
                                   { QStringLiteral("course_code"), course.course_code },
                                   { QStringLiteral("course_title"), course.course_title.value_or(QString()) } });
    return items;
}

void GuidanceState::select(qint64 departmentId)
{
    const auto found =
        std::find_if(_allDepartments.begin(), _allDepartments.end(),
                     [departmentId](const Department &department) { return department.id == departmentId; });
    // The record is copied, so the choice does not depend on the list's storage and survives a
    // later replacement of the list.
    if (departmentId != 0 && found != _allDepartments.end())
        _selectedDepartment = *found;
    emit changed();
}

void GuidanceState::changeSchoolCategory(const QString &category)
{
    // The category becomes part of the school-finder URL, so an unknown one is refused: the former
    // value stays and no signal is emitted.
    if (!schoolCategories().contains(category)) {
        qCWarning(lcCommunity).noquote() << "guidance: unknown institution category" << category;
        return;
    }
    // Both signals go out even when the category is the same as before.
    _schoolCategory = category;
    emit schoolCategoryChanged();
    emit changed();
}

void GuidanceState::deleteCourse(qint64 id)
{
    if (_chosenSubjects.empty())
        return;
    // An id that matches nothing in a filled list removes nothing but still emits changed(). Only
    // the state's copy shrinks; no new request is sent.
    _chosenSubjects.erase(std::remove_if(_chosenSubjects.begin(), _chosenSubjects.end(),
                                         [id](const Course &course) { return course.id == id; }),
                          _chosenSubjects.end());
    emit changed();
}

QString GuidanceState::getFile()
{
    const std::optional<QString> text = FileReaderJson::loadFile(departmentsAsset, false);
    if (!text)
        throw AppError(QStringLiteral("%1 cannot be loaded").arg(departmentsAsset));
    return *text;
}

void GuidanceState::allDepartment()
{
    // A filled list is kept, so repeated calls do not read the asset again. After a failed load
    // the list is still empty, and another call tries once more.
    if (!_allDepartments.empty())
        return;
    try {
        // The whole text is decoded before the list is replaced, so a bad element cannot leave
        // half a list behind. An AppError skips addDepartments, and with it the changed() signal.
        addDepartments(ParseToModel::departmentModelFromJson(getFile()));
    } catch (const AppError &error) {
        ErrorSink::report(QStringLiteral("Guidance department list: %1").arg(error.message()));
    }
}

void GuidanceState::addDepartments(std::vector<Department> departments)
{
    _allDepartments = std::move(departments);
    toggleLoad(false);
    emit changed();
}

void GuidanceState::toggleLoad(bool loading)
{
    setLoading(loading);
}

QCoro::Task<void> GuidanceState::loadPage()
{
    // Completes at once without touching the state; canLoad() is false here, and the department
    // list comes from allDepartment() instead.
    co_return;
}

void GuidanceState::addDepartmentInfo(Department department)
{
    _departmentInfo = std::move(department);
    emit changed();
}

void GuidanceState::addInstituteOfferings(std::vector<TertiaryInstitutionDepartment> offerings)
{
    _instituteOfferings = std::move(offerings);
    emit changed();
}

void GuidanceState::addDepartmentsOfferings(std::vector<Department> departments)
{
    _departmentsOfferings = std::move(departments);
    emit changed();
}

void GuidanceState::setChosenSubjects(std::vector<Course> subjects)
{
    _chosenSubjects = std::move(subjects);
    emit changed();
}
