/*
 * Runs the guidance requests for a page and puts their answers into the shared GuidanceState. A
 * continue method checks canSend(), then spawns a coroutine; the answer passes through serveAnswer
 * and readAnswer into a local slot, from there into the state, and last a ready signal is emitted.
 * A failure shows a global message and leaves the slot empty, so no ready signal follows. The
 * state's loading flag and _requestInFlight go up before a request and come down once its answer
 * is read. Coroutines hold the state by QPointer, since it can be destroyed while they wait.
 */
#include "guidance_controller.h"

#include "guidance_answers.h"
#include "guidance_state.h"
#include "community/community_log.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace {

// The loading flag of the state that was current when the request started; nothing once the
// state is gone.
std::function<void(bool)> loadingOf(QPointer<GuidanceState> state)
{
    // The weak pointer is copied into the callback, which therefore still refers to the same state
    // after setState() has chosen another.
    return [state](bool loading) {
        if (state)
            state->toggleLoad(loading);
    };
}

void showFailure(const QString &text)
{
    MessageService::instance().showGlobal(text);
}

// Hands a guidance answer to read, or shows the failure; an answer that read cannot take shows
// the connection sentence.
void serveAnswer(const ServerResult<PlainAnswer> &result, const std::function<void(const Json &)> &read)
{
    if (!result.ok()) {
        showFailure(result.error);
        return;
    }
    // A throw from read ends here, so the waiting coroutine goes on to lower its flags. For an
    // AppError, readAnswer has already logged the cause.
    try {
        read(*result.answer);
    } catch (...) {
        showFailure(NetworkRequest::connectionText);
    }
}

// Reads a guidance answer. An answer that cannot be read, or a successful one without its data,
// is logged and fails the request (the client then shows its connection sentence).
template <typename Answer>
Answer readAnswer(const Json &value, const char *dataKind)
{
    try {
        Answer answer = Answer::fromJson(value);
        // An `ok` of false passes without data. A successful answer without data throws inside
        // this try, so the handler below logs it like a decoding error; callers may therefore
        // dereference data once isOk() is true.
        if (answer.isOk() && !answer.data)
            throw JsonTypeError(QStringLiteral("data"), QString::fromLatin1(dataKind), QStringLiteral("nothing"));
        return answer;
    } catch (const AppError &error) {
        qCWarning(lcCommunity).noquote() << "guidance: unreadable answer:" << error.message();
        throw;
    }
}

}

GuidanceController::GuidanceController(QObject *parent)
    : QObject(parent)
{
}

GuidanceController::~GuidanceController()
{
    // A request cut short by the page closing never reports its end: its loading flag would stay
    // set on the state that the other guidance pages share.
    if (_requestInFlight && _state)
        _state->toggleLoad(false);
}

GuidanceState *GuidanceController::state() const
{
    return _state.data();
}

void GuidanceController::setState(GuidanceState *state)
{
    if (_state == state)
        return;
    // Without this, the end of the former state would still announce a change here.
    if (_state)
        disconnect(_state, &QObject::destroyed, this, &GuidanceController::stateChanged);
    _state = state;
    // A state that goes away (the guidance entry page closed) reads as none from then on.
    if (state)
        connect(state, &QObject::destroyed, this, &GuidanceController::stateChanged);
    emit stateChanged();
}

bool GuidanceController::canSend() const
{
    // The state's loading flag also covers requests that another page's controller started on the
    // same state. _readingSubjects covers the time in career() before that flag is raised.
    return _state && !_state->loading() && !_requestInFlight && !_readingSubjects;
}

void GuidanceController::continueSchoolFinder()
{
    if (!canSend())
        return;
    if (!_state->hasSelectedDepartment()) {
        MessageService::instance().showGlobal(selectCourseText);
        return;
    }
    spawn(makeRequest(GuidanceRequest::Institutes));
}

void GuidanceController::continueDepartmentGuidance()
{
    if (!canSend())
        return;
    if (!_state->hasSelectedDepartment()) {
        MessageService::instance().showGlobal(selectCourseText);
        return;
    }
    spawn(makeRequest(GuidanceRequest::DepartmentInformation));
}

void GuidanceController::continueCareer()
{
    if (!canSend())
        return;
    spawn(career());
}

QCoro::Task<void> GuidanceController::makeRequest(GuidanceRequest kind)
{
    switch (kind) {
    case GuidanceRequest::Institutes:
        co_await getInstituteOffering();
        break;
    case GuidanceRequest::DepartmentInformation:
        co_await getDepartmentInfo();
        break;
    }
}

QCoro::Task<void> GuidanceController::getDepartmentInfo()
{
    // The copy ties this request to the state it began with, even if setState() runs during the
    // wait.
    const QPointer<GuidanceState> state = _state;
    if (!state || !state->selectedDepartment())
        co_return;
    const qint64 departmentId = state->selectedDepartment()->id;

    // The slot is shared because read moves into the frame of send(), while this coroutine looks
    // at the slot afterwards. It stays empty when the request fails, the answer is unreadable or
    // `ok` is not true.
    auto answer = std::make_shared<std::optional<Department>>();
    std::function<void(const Json &)> read = [answer, failed = failedText](const Json &value) {
        DepartmentInfo info = readAnswer<DepartmentInfo>(value, "object");
        if (!info.isOk()) {
            showFailure(failed);
            return;
        }
        *answer = std::move(*info.data);
    };
    QCoro::Task<Json> request = send(Url::departmentDetails(departmentId), std::move(read));
    // The returned JSON is dropped; the slot alone tells whether the answer was usable.
    co_await std::move(request);
    if (!*answer || !state)
        co_return;
    // The state is filled before the signal, so a handler that opens the result page finds the
    // answer in place.
    state->addDepartmentInfo(std::move(**answer));
    emit departmentInfoReady();
}

QCoro::Task<void> GuidanceController::getInstituteOffering()
{
    const QPointer<GuidanceState> state = _state;
    if (!state || !state->selectedDepartment())
        co_return;
    // Department and category are fixed in the URL here, so choosing others during the wait does
    // not alter this request.
    const QString url = Url::institutesOffering(state->selectedDepartment()->id, state->schoolCategory());

    auto answer = std::make_shared<std::optional<std::vector<TertiaryInstitutionDepartment>>>();
    std::function<void(const Json &)> read = [answer, failed = failedText](const Json &value) {
        InstituteOfferingModel offerings = readAnswer<InstituteOfferingModel>(value, "list");
        if (!offerings.isOk()) {
            showFailure(failed);
            return;
        }
        *answer = std::move(*offerings.data);
    };
    QCoro::Task<Json> request = send(url, std::move(read));
    co_await std::move(request);
    if (!*answer || !state)
        co_return;
    state->addInstituteOfferings(std::move(**answer));
    emit instituteOfferingsReady();
}

QCoro::Task<void> GuidanceController::career()
{
    const AppState *state = AppState::installed();
    const std::shared_ptr<Package> package = state ? state->package : nullptr;
    SubjectChoices preferred;
    if (package) {
        // A second tap while the subjects are read sends nothing more.
        _readingSubjects = true;
        try {
            preferred = co_await guarded(this, package->userSubjects());
        } catch (const OwnerGone &) {
            // Leaves at once, before the write to _readingSubjects below, and is caught ahead of
            // the general handler so that a vanished owner is not taken for unreadable subjects.
            throw;
        } catch (const std::exception &error) {
            // Subjects that cannot be read count as none: the learner is asked to choose four.
            qCWarning(lcCommunity) << "guidance: preferred subjects unreadable:" << error.what();
        }
        // Nothing suspends between here and getCourseOffering raising _requestInFlight, so
        // canSend() has no gap in which a second tap could start another request.
        _readingSubjects = false;
    }
    std::vector<Course> subjects;
    // The keys are subject ids as decimal text. The first key that is not a number ends the loop:
    // with keys 12, 7, x, 9 only two subjects are built, and the size check below refuses the set.
    for (const auto &[key, title] : preferred) {
        bool isNumber = false;
        const qint64 id = key.toLongLong(&isNumber, 10);
        if (!isNumber)
            break;
        Course subject(id, title);
        subject.course_title = title;
        subjects.push_back(std::move(subject));
    }
    // Both sizes count: five valid choices fail on the first test, four choices with a bad key on
    // the second.
    if (preferred.size() != 4 || subjects.size() != 4) {
        MessageService::instance().showGlobal(selectSubjectsText);
        co_return;
    }
    co_await getCourseOffering(std::move(subjects));
}

QCoro::Task<void> GuidanceController::getCourseOffering(std::vector<Course> subjects)
{
    const QPointer<GuidanceState> state = _state;
    if (!state)
        co_return;
    // The ids are copied out before the subjects are moved into the state. Ids 3, 8, 15 and 21
    // give the body {"course_ids":[3,8,15,21]}.
    Json courseIds = Json::array();
    for (const Course &subject : subjects)
        courseIds.push_back(subject.id);
    Json body = Json::object();
    body["course_ids"] = std::move(courseIds);
    // Stored before the request goes out, so the state names the new subjects even when the
    // request fails, while departmentsOfferings then keeps its earlier answer.
    state->setChosenSubjects(std::move(subjects));

    auto answer = std::make_shared<std::optional<std::vector<Department>>>();
    std::function<void(const Json &)> read = [answer, failed = failedText](const Json &value) {
        CareerGuideData departments = readAnswer<CareerGuideData>(value, "list");
        if (!departments.isOk()) {
            showFailure(failed);
            return;
        }
        *answer = std::move(*departments.data);
    };
    _requestInFlight = true;
    // No success callback: the guidance answer's own `ok` alone decides what the learner sees.
    const std::function<void(bool)> loading = loadingOf(state);
    loading(true);
    QCoro::Task<ServerResult<PlainAnswer>> request = NetworkRequest::postFor<PlainAnswer>(
        Url::findCoursesDepartments(), std::move(body), NetworkRequest::defaultTimeout, this);
    const ServerResult<PlainAnswer> result = co_await guarded(this, std::move(request));
    serveAnswer(result, read);
    loading(false);
    // Both flags are down before the ready signal, so its handlers do not find the controller busy
    // with this request.
    _requestInFlight = false;
    if (!*answer || !state)
        co_return;
    state->addDepartmentsOfferings(std::move(**answer));
    emit careerDepartmentsReady();
}

QCoro::Task<Json> GuidanceController::send(QString url, std::function<void(const Json &)> read)
{
    _requestInFlight = true;
    // Bound to the present state, so the flag is lowered on the same state that it was raised on.
    const std::function<void(bool)> loading = loadingOf(_state);
    loading(true);
    QCoro::Task<ServerResult<PlainAnswer>> request =
        NetworkRequest::getFor<PlainAnswer>(std::move(url), NetworkRequest::defaultTimeout, this);
    // If the controller goes away during this wait, the lines below do not run; the destructor
    // lowers the loading flag instead.
    const ServerResult<PlainAnswer> result = co_await guarded(this, std::move(request));
    serveAnswer(result, read);
    loading(false);
    _requestInFlight = false;
    // A request without an answer yields JSON null.
    co_return result.answer.value_or(Json(nullptr));
}
