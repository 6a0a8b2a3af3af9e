#pragma once

#include "department.h"
#include "tertiary_institution.h"

#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class Course;

// The state that the guidance pages share while the guidance entry page is open: the built-in
// department list, the chosen department and institution category, the subjects of the career
// guide and the last answer of each of the three guidance requests.
//
// The entry page creates and owns it (`GuidanceState { id: guidanceState }`); creating one starts
// the one load of the department list. There is no process-wide one: each entry page's state is
// its own and goes with the page. Every later guidance page receives it as its route argument and
// must cope with it being gone. Each answer replaces what the state held, never merges into it. Every change emits
// changed() (the rebuild of every bound view), except the loading flag and the category, which
// have their own signals. `loading` (a guidance request or the department list is loading: the
// continue buttons are busy) is set by the requests; the state has no load of its own to retry.
class GuidanceState : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString schoolCategory READ schoolCategory NOTIFY schoolCategoryChanged)
    // The six institution categories, in the order the school finder offers them.
    Q_PROPERTY(QStringList schoolCategories READ schoolCategories CONSTANT)
    // The department list as maps {id, name}, in list order.
    Q_PROPERTY(QVariantList allDepartments READ allDepartmentItems NOTIFY changed)
    // The chosen department as its record's JSON map; empty when none.
    Q_PROPERTY(QVariantMap selectedDepartment READ selectedDepartmentMap NOTIFY changed)
    Q_PROPERTY(bool hasSelectedDepartment READ hasSelectedDepartment NOTIFY changed)
    // The answered department detail (a Department's JSON map); empty when none.
    Q_PROPERTY(QVariantMap departmentInfo READ departmentInfoMap NOTIFY changed)
    // The last school-finder answer: TertiaryInstitutionDepartment JSON maps, in answer order.
    Q_PROPERTY(QVariantList instituteOfferings READ instituteOfferingItems NOTIFY changed)
    // The last career-guide answer: Department JSON maps, in answer order.
    Q_PROPERTY(QVariantList departmentsOfferings READ departmentsOfferingItems NOTIFY changed)
    // The subjects the career guide sent, as maps {id, course_code, course_title}.
    Q_PROPERTY(QVariantList chosenSubjects READ chosenSubjectItems NOTIFY changed)

public:
    static inline const QString departmentsAsset = QStringLiteral("assets/content/gc_content/departments.json");
    // The text of the built-in department list; fails (AppError) when it cannot be loaded.
    static QString getFile();

    static inline const QString defaultSchoolCategory = QStringLiteral("university");

    explicit GuidanceState(QObject *parent = nullptr);
    ~GuidanceState() override;

    static QStringList schoolCategories();

    QString schoolCategory() const { return _schoolCategory; }
    bool hasSelectedDepartment() const { return _selectedDepartment.has_value(); }

    const std::vector<Department> &allDepartments() const { return _allDepartments; }
    const std::optional<Department> &selectedDepartment() const { return _selectedDepartment; }
    const std::optional<Department> &departmentInfo() const { return _departmentInfo; }
    const std::vector<TertiaryInstitutionDepartment> &instituteOfferings() const { return _instituteOfferings; }
    const std::vector<Department> &departmentsOfferings() const { return _departmentsOfferings; }
    const std::vector<Course> &chosenSubjects() const { return _chosenSubjects; }

    QVariantList allDepartmentItems() const;
    QVariantMap selectedDepartmentMap() const;
    QVariantMap departmentInfoMap() const;
    QVariantList instituteOfferingItems() const;
    QVariantList departmentsOfferingItems() const;
    QVariantList chosenSubjectItems() const;

    // Chooses the department with that id from the list; an id not in the list (or 0, the
    // placeholder) keeps the department chosen before. Rebuilds in every case.
    Q_INVOKABLE void select(qint64 departmentId);
    Q_INVOKABLE void changeSchoolCategory(const QString &category);
    // Removes every chosen subject with that id (nothing happens on an empty list).
    Q_INVOKABLE void deleteCourse(qint64 id);

    // Loads the department list from the built-in asset when the state has none yet. A list that
    // cannot be read leaves the list empty (the search offers nothing) and is reported to the
    // error log.
    void allDepartment();
    // Replaces the department list; loading ends.
    void addDepartments(std::vector<Department> departments);
    void toggleLoad(bool loading);
    void addDepartmentInfo(Department department);
    void addInstituteOfferings(std::vector<TertiaryInstitutionDepartment> offerings);
    void addDepartmentsOfferings(std::vector<Department> departments);
    void setChosenSubjects(std::vector<Course> subjects);

signals:
    void changed();
    void schoolCategoryChanged();

private:
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return false; }

    QString _schoolCategory = defaultSchoolCategory;
    std::vector<Department> _allDepartments;
    std::optional<Department> _selectedDepartment;
    std::optional<Department> _departmentInfo;
    std::vector<TertiaryInstitutionDepartment> _instituteOfferings;
    std::vector<Department> _departmentsOfferings;
    std::vector<Course> _chosenSubjects;
};
