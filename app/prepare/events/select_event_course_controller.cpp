/*
 * Shows an event's papers as list rows and records the chosen ones in an EventSelection that is
 * held by shared pointer. A row is not a paper's index: _rows translates it, so toggle and data
 * both go through that table. Choices are keyed by course session id, which lets the selection
 * object be replaced without touching the rows. Because setEvent empties the current selection, a
 * selection that already has entries has to be handed over after the event is set.
 */
#include "select_event_course_controller.h"

#include "core/util/message_service.h"
#include "model/server/event.h"
#include "prepare/prepare_log.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// An event paper's topic ids: each entry read as a whole number (decimal text or a number); none
// when the paper has no topic list.
std::optional<std::vector<qint64>> topicIdsOf(const EventCourse &course)
{
    // A missing list gives nullopt while an empty array gives an empty vector; loadQuestions reads
    // the whole paper in both cases.
    if (!course.topics || !course.topics->is_array())
        return std::nullopt;
    std::vector<qint64> ids;
    for (const Json &item : *course.topics) {
        // For [12, " 7 ", "x", 2.5] the result is 12 and 7: the text is trimmed and parsed, "x" is
        // logged and left out, and 2.5 is neither an integer nor text, so it is passed over.
        if (item.is_number_integer()) {
            ids.push_back(item.get<qint64>());
        } else if (item.is_string()) {
            bool ok = false;
            const qint64 id = QString::fromStdString(item.get<std::string>()).trimmed().toLongLong(&ok);
            if (ok)
                ids.push_back(id);
            else
                qCWarning(lcPrepare) << "An event topic id that is not a number was left out.";
        }
    }
    return ids;
}

}

bool EventSelection::contains(qint64 courseSessionId) const
{
    return std::any_of(_entries.begin(), _entries.end(),
                       [courseSessionId](const auto &entry) { return entry.first == courseSessionId; });
}

void EventSelection::insert(qint64 courseSessionId, ExamCourse examCourse)
{
    // Removing first keeps one entry per session id and moves a paper inserted again to the end of
    // the order.
    remove(courseSessionId);
    _entries.emplace_back(courseSessionId, std::move(examCourse));
}

void EventSelection::remove(qint64 courseSessionId)
{
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [courseSessionId](const auto &entry) { return entry.first == courseSessionId; }),
                   _entries.end());
}

std::vector<ExamCourse> EventSelection::courses() const
{
    std::vector<ExamCourse> out;
    out.reserve(_entries.size());
    for (const auto &entry : _entries)
        out.push_back(entry.second);
    return out;
}

SelectEventCourseController::SelectEventCourseController(QObject *parent)
    : QAbstractListModel(parent)
    , _selection(std::make_shared<EventSelection>())
{
}

SelectEventCourseController::~SelectEventCourseController() = default;

QString SelectEventCourseController::nameOf(const Course &course)
{
    return course.course_title && !course.course_title->isEmpty() ? *course.course_title : course.course_code;
}

void SelectEventCourseController::setEvent(const Event &event)
{
    beginResetModel();
    // The model keeps its own copy, so later changes to the caller's event do not reach it, and
    // sharedEvent() can keep it alive after another event is set.
    _event = std::make_shared<const Event>(event);
    _rows.clear();
    // With three papers of which the second lacks its subject, _rows becomes {0, 2}, so row 1
    // stands for paper 2.
    for (std::size_t i = 0; i < event.event_courses.size(); ++i) {
        // A paper is offered only with its subject: the subject is both shown and examined.
        if (event.event_courses[i].course_session.course)
            _rows.push_back(int(i));
        else
            qCWarning(lcPrepare) << "An event paper without its subject is not offered:"
                                 << event.event_courses[i].course_session_id;
    }
    // Clears the object in place, so a page holding the same selection sees it empty too.
    _selection->clear();
    endResetModel();
    emit eventChanged();
    emit selectionChanged();
}

QVariant SelectEventCourseController::eventValue() const
{
    return _event ? QVariant::fromValue(std::const_pointer_cast<Event>(_event)) : QVariant();
}

void SelectEventCourseController::setEventValue(const QVariant &value)
{
    if (value.canConvert<std::shared_ptr<Event>>()) {
        // A null pointer, like a value of another type, leaves the current event as it is.
        if (const auto event = value.value<std::shared_ptr<Event>>())
            setEvent(*event);
    }
}

void SelectEventCourseController::setSelection(std::shared_ptr<EventSelection> selection)
{
    // Refusing null keeps _selection set, which toggle and data rely on when they dereference it.
    if (!selection)
        return;
    beginResetModel();
    _selection = std::move(selection);
    endResetModel();
    emit selectionChanged();
}

QString SelectEventCourseController::title() const
{
    return _event ? _event->title : QString();
}

int SelectEventCourseController::durationMinutes() const
{
    return _event ? int(_event->duration.count()) : 0;
}

int SelectEventCourseController::numOfSubjects() const
{
    return _event ? int(_event->num_of_subjects) : 0;
}

void SelectEventCourseController::toggle(int row)
{
    if (!_event || row < 0 || row >= int(_rows.size()))
        return;
    const EventCourse &paper = _event->event_courses[std::size_t(_rows[std::size_t(row)])];
    const qint64 sessionId = paper.course_session.id;
    if (_selection->contains(sessionId)) {
        _selection->remove(sessionId);
    } else {
        // Tested only when adding, so a full selection can still be reduced. With a limit of 4 and
        // four papers chosen, a fifth tap shows the message and changes nothing.
        if (_selection->size() >= _event->num_of_subjects) {
            MessageService::instance().showPage(QStringLiteral("You cannot select more than ")
                                                + QString::number(_event->num_of_subjects)
                                                + QStringLiteral(" subject(s)"));
            return;
        }
        // The event is const and shared, so the session and its subject are copied before being
        // moved into the choice; the subject is taken first, while the session still has it.
        CourseSession session = paper.course_session;
        Course subject = *session.course;
        ExamCourse chosen =
            ExamCourse::required(paper.num_of_questions.value_or(0), std::move(subject), std::move(session));
        chosen.topics = topicIdsOf(paper);
        _selection->insert(sessionId, std::move(chosen));
    }
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, { SelectedRole });
    emit selectionChanged();
}

int SelectEventCourseController::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SelectEventCourseController::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row, so only the upper bound needs a test.
    if (!_event || !index.isValid() || index.row() >= int(_rows.size()))
        return {};
    const EventCourse &paper = _event->event_courses[std::size_t(_rows[std::size_t(index.row())])];
    switch (role) {
    case NameRole:
        // The subject can be dereferenced without a test because setEvent gives a row only to
        // papers that have one.
        return nameOf(*paper.course_session.course);
    case SelectedRole:
        return _selection->contains(paper.course_session.id);
    case CourseSessionIdRole:
        return paper.course_session.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> SelectEventCourseController::roleNames() const
{
    return { { NameRole, "name" }, { SelectedRole, "selected" }, { CourseSessionIdRole, "courseSessionId" } };
}
