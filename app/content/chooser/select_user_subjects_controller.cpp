/*
 * Backs the subject chooser dialog and opens it for C++ callers. _selection is the one record of
 * what is chosen; the model holds the listed rows and a flag for each, derived from that
 * selection. setSelection() and toggle() change the selection, then refresh the flags and emit
 * selectionChanged(). loadPage() fills the rows and computes their flags from the selection of
 * that moment, so the selection may be set before or after the rows arrive.
 * showSelectUserSubjectsDialog() sends a choice in as a list of maps and reads the answer back
 * with fromList().
 */
#include "select_user_subjects_controller.h"

#include "content/readers/file_reader.h"
#include "content/content_log.h"
#include "core/dialogs/dialog_service.h"
#include "model/content/course.h"
#include "support/async.h"

#include <QJSValue>
#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

SelectUserSubjectsController::Sources &subjectDialogSources()
{
    static SelectUserSubjectsController::Sources sources;
    return sources;
}

// The subjects that the chooser offers by default: the exam content's reader's list.
QCoro::Task<std::vector<Course>> readerCourses(qint64 examContentId)
{
    // The reader lives in this coroutine's frame, so it outlasts the listing that is awaited from
    // it.
    const std::unique_ptr<FileReader> reader = FileReader::make(examContentId);
    QCoro::Task<std::vector<Course>> listing = reader->listCourses();
    std::vector<Course> courses = co_await std::move(listing);
    co_return courses;
}

bool subjectChoiceHas(const SubjectChoices &choices, const QString &id)
{
    return std::any_of(choices.begin(), choices.end(), [&id](const auto &entry) { return entry.first == id; });
}

} // namespace

int SubjectChoiceModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has to give 0.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SubjectChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_rows.size()))
        return {};
    const auto &row = _rows[std::size_t(index.row())];
    switch (role) {
    case SubjectIdRole:
        return row.first;
    case CourseCodeRole:
        return row.second;
    case SelectedRole:
        return bool(_selected[std::size_t(index.row())]);
    default:
        return {};
    }
}

QHash<int, QByteArray> SubjectChoiceModel::roleNames() const
{
    return { { SubjectIdRole, "subjectId" }, { CourseCodeRole, "courseCode" }, { SelectedRole, "selected" } };
}

void SubjectChoiceModel::setRows(std::vector<std::pair<QString, QString>> rows, const SubjectChoices &selection)
{
    // Both vectors change inside the reset, so a view never reads a row that has no matching flag.
    beginResetModel();
    _rows = std::move(rows);
    _selected.assign(_rows.size(), false);
    for (std::size_t i = 0; i < _rows.size(); ++i)
        _selected[i] = subjectChoiceHas(selection, _rows[i].first);
    endResetModel();
    // loadedChanged() is sent for the first fill only; later fills leave loaded true. An empty
    // list also counts as loaded.
    if (!_loaded) {
        _loaded = true;
        emit loadedChanged();
    }
}

// Recomputes the flags without a reset and reports only rows whose flag changed: toggling one of
// ten rows sends one dataChanged(), limited to SelectedRole.
void SubjectChoiceModel::refreshSelection(const SubjectChoices &selection)
{
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        const bool selected = subjectChoiceHas(selection, _rows[i].first);
        if (selected != _selected[i]) {
            _selected[i] = selected;
            const QModelIndex at = index(int(i));
            emit dataChanged(at, at, { SelectedRole });
        }
    }
}

void SelectUserSubjectsController::setDefaultSources(Sources sources)
{
    subjectDialogSources() = std::move(sources);
}

SelectUserSubjectsController::SelectUserSubjectsController(QObject *parent)
    : PageController(parent)
    , _courses(new SubjectChoiceModel(this))
{
}

SelectUserSubjectsController::~SelectUserSubjectsController() = default;

void SelectUserSubjectsController::setSubjectsList(const QVariantList &subjects)
{
    setSelection(fromList(subjects));
}

void SelectUserSubjectsController::setSelection(SubjectChoices selection)
{
    _selection = std::move(selection);
    _courses->refreshSelection(_selection);
    emit selectionChanged();
}

void SelectUserSubjectsController::setExamContentId(qint64 id)
{
    // An equal id is ignored, so no signal is sent for it. This setter starts no read itself;
    // loadPage() takes the id as it stands when a load begins.
    if (_examContentId == id)
        return;
    _examContentId = id;
    emit examContentIdChanged();
}

void SelectUserSubjectsController::toggle(int row)
{
    // Checked here because the row comes from QML and the model's row() uses at(), which throws
    // when out of range.
    if (row < 0 || row >= _courses->size())
        return;
    const auto [id, code] = _courses->row(row);
    const auto found =
        std::find_if(_selection.begin(), _selection.end(), [&id](const auto &entry) { return entry.first == id; });
    // The match is by subject id alone. Adding appends, so switching a subject off and on moves it
    // to the end: ids 1, 2, 3 with 1 toggled twice become 2, 3, 1.
    if (found != _selection.end())
        _selection.erase(found);
    else
        _selection.emplace_back(id, code);
    _courses->refreshSelection(_selection);
    emit selectionChanged();
}

QCoro::Task<void> SelectUserSubjectsController::loadPage()
{
    // Load number and id are taken before the wait, since both may change during it. If the number
    // differs afterwards, a newer load has begun and these rows are dropped, so a slow read cannot
    // overwrite a later one.
    const int load = currentLoad();
    const qint64 examContentId = _examContentId;
    std::vector<std::pair<QString, QString>> rows;
    const Sources &installed = subjectDialogSources();
    try {
        QCoro::Task<std::vector<Course>> reading =
            installed.courses ? installed.courses(examContentId) : readerCourses(examContentId);
        const std::vector<Course> courses = co_await guarded(this, std::move(reading));
        for (const Course &course : courses)
            rows.emplace_back(QString::number(course.id), course.course_code);
    } catch (const OwnerGone &) {
        // Passed on without a warning, unlike the read failures handled below.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcContent) << "The subjects of exam content" << examContentId << "could not be read:" << error.what();
        // Rethrown after logging so that the load counts as failed; setRows() is not reached and
        // the model keeps its earlier rows.
        throw;
    }
    if (load != currentLoad())
        co_return;
    // Uses the selection as it is now, including changes made while the read was waiting.
    _courses->setRows(std::move(rows), _selection);
}

QVariantList SelectUserSubjectsController::toList(const SubjectChoices &choices)
{
    QVariantList list;
    for (const auto &[id, code] : choices)
        list.append(QVariantMap { { QStringLiteral("id"), id }, { QStringLiteral("code"), code } });
    return list;
}

SubjectChoices SelectUserSubjectsController::fromList(const QVariantList &list)
{
    SubjectChoices choices;
    for (const QVariant &entry : list) {
        // An entry that is not a map, or lacks a key, gives empty strings rather than being
        // skipped, so the result has as many entries as the list.
        const QVariantMap map = entry.toMap();
        choices.emplace_back(map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("code")).toString());
    }
    return choices;
}

QCoro::Task<std::optional<SubjectChoices>> showSelectUserSubjectsDialog(SubjectChoices subjects, qint64 examContentId)
{
    QVariantMap properties { { QStringLiteral("subjects"), SelectUserSubjectsController::toList(subjects) },
                             { QStringLiteral("examContentId"), examContentId } };
    QCoro::Task<QVariant> shown = DialogService::instance().showForValue(
        QStringLiteral("qrc:/BrightPath/Content/chooser/SelectUserSubjectsDialog.qml"), std::move(properties));
    const QVariant result = co_await std::move(shown);
    // No value or a bool means the dialog was dismissed. An empty list is a real answer: it gives
    // a choice with no subjects, not nullopt.
    if (!result.isValid() || result.typeId() == QMetaType::Bool)
        co_return std::nullopt;
    QVariantList list = result.toList();
    // An array from QML can arrive wrapped in a QJSValue, which must become a plain variant before
    // it can be read as a list.
    if (result.typeId() == qMetaTypeId<QJSValue>())
        list = result.value<QJSValue>().toVariant().toList();
    co_return SelectUserSubjectsController::fromList(list);
}
