#pragma once

#include "model/exam/exam_course.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <utility>
#include <vector>

class Event;

// The papers chosen for an event, by course session id in the order they were chosen. The page
// that starts the exam owns it and hands the same object to the chooser, which edits it in place.
class EventSelection
{
public:
    bool contains(qint64 courseSessionId) const;
    int size() const { return int(_entries.size()); }
    void insert(qint64 courseSessionId, ExamCourse examCourse);
    void remove(qint64 courseSessionId);
    void clear() { _entries.clear(); }
    // The chosen subjects in the order chosen (copies sharing their activity maps).
    std::vector<ExamCourse> courses() const;

private:
    std::vector<std::pair<qint64, ExamCourse>> _entries;
};

// The subject chooser of a server event (a teacher's event or a challenge): one row per event
// paper that names its subject, in the event's order; a tap toggles the paper in the selection,
// never beyond the event's number of subjects. Made with an Event (setEvent, or the QML property
// `event` with a std::shared_ptr<Event>); a page with a selection of its own hands it over with
// setSelection.
class SelectEventCourseController : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant event READ eventValue WRITE setEventValue NOTIFY eventChanged)
    Q_PROPERTY(QString title READ title NOTIFY eventChanged)
    Q_PROPERTY(int durationMinutes READ durationMinutes NOTIFY eventChanged)
    Q_PROPERTY(int numOfSubjects READ numOfSubjects NOTIFY eventChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY eventChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, SelectedRole, CourseSessionIdRole };

    explicit SelectEventCourseController(QObject *parent = nullptr);
    ~SelectEventCourseController() override;

    void setEvent(const Event &event);
    const Event *event() const { return _event.get(); }
    std::shared_ptr<const Event> sharedEvent() const { return _event; }
    QVariant eventValue() const;
    void setEventValue(const QVariant &value);

    const std::shared_ptr<EventSelection> &selection() const { return _selection; }
    void setSelection(std::shared_ptr<EventSelection> selection);

    QString title() const;
    int durationMinutes() const;
    int numOfSubjects() const;
    int selectedCount() const { return _selection ? _selection->size() : 0; }

    // Toggles the paper of the row; refused with a message once the selection is full.
    Q_INVOKABLE void toggle(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The subject's name on a row: its title, or its code without one.
    static QString nameOf(const Course &course);

signals:
    void eventChanged();
    void selectionChanged();

private:
    std::shared_ptr<const Event> _event;
    std::vector<int> _rows; // the indexes of the event papers shown
    std::shared_ptr<EventSelection> _selection;
};
