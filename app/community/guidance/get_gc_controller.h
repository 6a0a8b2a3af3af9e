#pragma once

#include "gc_values.h"
#include "model/json/json_types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <vector>

class Course;
class GcState;
Q_MOC_INCLUDE("gc_state.h")

// The requests of one guidance step page: the page creates one (`GetGcController { state:
// gcState }`) and owns it. Each continue action checks the step's choice, sends its request to the
// content server through NetworkRequest, stores a successful answer in the state (replacing the
// earlier one) and then emits its ready signal, on which the step page opens its result page.
// Requests belong to the controller: once it is destroyed (the step page closed) nothing of a late
// answer lands, no message, no signal. Failures are shown with MessageService::showGlobal: the
// client's failure sentence, or failedText when the answer's `ok` is not true.
class GetGcController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GcState *state READ state WRITE setState NOTIFY stateChanged)

public:
    static inline const QString selectCourseText = QStringLiteral("Please select a course");
    static inline const QString selectSubjectsText = QStringLiteral("Please select 4 subjects");
    static inline const QString failedText = QStringLiteral("Something went wrong please try again later");

    explicit GetGcController(QObject *parent = nullptr);
    ~GetGcController() override;

    GcState *state() const;
    void setState(GcState *state);

    // School Finder: "Please select a course" without a chosen department, else the institutions
    // of the state's category that offer it.
    Q_INVOKABLE void continueSchoolFinder();
    // Department Guidance: "Please select a course" without a chosen department, else its detail.
    Q_INVOKABLE void continueDepartmentGuidance();
    // Career Guide: the active package's preferred subjects; "Please select 4 subjects" unless
    // there are exactly four, else the departments they open.
    Q_INVOKABLE void continueCareer();

    QCoro::Task<void> makeRequest(GC_VALUES kind);
    QCoro::Task<void> getDepartmentInfo();
    QCoro::Task<void> getInstituteOffering();
    // The career request for these subjects (their ids are sent as course_ids, in this order).
    QCoro::Task<void> getCourseOferring(std::vector<Course> subjects);

signals:
    void stateChanged();
    // After the answer has been stored in the state.
    void instituteOfferingsReady();
    void departmentInfoReady();
    void careerDepartmentsReady();

private:
    bool canSend() const;
    QCoro::Task<void> career();
    // GETs the address with the raw-answer handler, on behalf of this controller.
    QCoro::Task<Json> send(QString url, std::function<void(const Json &)> read);

    QPointer<GcState> _state;
    bool _requestInFlight = false;
    bool _readingSubjects = false;
};
