/*
 * Keeps the active learner's unfinished exam and subject choices as JSON texts in a box. An exam
 * is one full copy under its key plus numbered changes beside it; getExam parses the copy, checks
 * each change against a short list of permitted paths and applies them in numeric order. Saving a
 * full copy clears the old changes in the same put, and removeExamAt takes copy and changes away
 * together. A damaged exam is deleted when it is read, while damaged subject choices stay stored
 * and read as none.
 */
#include "exam_prefs.h"

#include "pref_box.h"
#include "model/json/json_fields.h"
#include "storage/boxes/box.h"
#include "storage/storage_log.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <QStringList>

#include <algorithm>

namespace {

// The most changes read beside one copy. A change of one answer weighs about 550 characters, so
// the changes beside the copy of an exam of 1 440 questions (380 000 characters) number at most
// about 700.
constexpr std::size_t kMaxPendingChanges = 4096;

// An object member of `parent`, or a JsonFormatError naming the path of a change that does not fit
// the copy.
Json &pendingCopyMember(Json &parent, const char *key, const QString &path)
{
    // The result refers into the copy itself, so writing to it changes the exam. It holds only
    // until a key is added to the parent, because ordered_json keeps its members in a vector.
    if (parent.is_object()) {
        const auto found = parent.find(key);
        if (found != parent.end() && found->is_object())
            return *found;
    }
    throw JsonFormatError(QStringLiteral("the change to %1 does not fit the exam").arg(path));
}

// Whether a path segment is a whole number as the exam writes it (as QString::number does).
bool isPendingPathNumber(const QString &segment)
{
    // Converting back and comparing refuses other spellings of a number: "007" and "+7" both parse
    // as 7 but do not equal "7". A negative such as "-1" passes here, so callers that need an
    // index must check the sign.
    bool isNumber = false;
    const qint64 number = segment.toLongLong(&isNumber);
    return isNumber && QString::number(number) == segment;
}

// The copy's value that one operation of a change sets: the operations the running exam writes
// (ExamController: "add" of the time left, and per changed question of a subject its activity,
// twice, and the subject's answer count), and nothing else. A JsonFormatError for anything else.
Json &pendingChangeTarget(Json &copy, const Json &operation)
{
    if (!operation.is_object())
        throw JsonFormatError(QStringLiteral("an operation that is no object"));
    const auto op = operation.find("op");
    if (op == operation.end() || !op->is_string() || op->get_ref<const std::string &>() != "add")
        throw JsonFormatError(QStringLiteral("an operation other than \"add\""));
    const auto path = operation.find("path");
    // Exactly three members are accepted, op, path and value, so an operation with an extra member
    // is refused.
    if (operation.size() != 3 || path == operation.end() || !path->is_string() || !operation.contains("value"))
        throw JsonFormatError(QStringLiteral("an \"add\" other than the exam writes"));
    const QString text = QString::fromStdString(path->get<std::string>());
    // The path comes from stored text of any length; the cut keeps error messages and the log
    // short.
    const QString shown = text.left(100);
    const Json &value = operation.at("value");
    // "/exam_courses/2/questionActivities/15" splits into five segments, the first of them empty
    // because of the leading slash.
    const QStringList segments = text.split(QLatin1Char('/'));
    const auto refused = [&shown] {
        return JsonFormatError(QStringLiteral("the path %1 is not one the exam writes").arg(shown));
    };
    if (text == QLatin1String("/timeRemaining")) {
        if (!value.is_number_integer())
            throw refused();
        // Without this check, operator[] below would add the member to a copy that never had it.
        if (!copy.contains("timeRemaining"))
            throw JsonFormatError(QStringLiteral("the change to %1 does not fit the exam").arg(shown));
        return copy["timeRemaining"];
    }
    // The size is tested first, so the at() calls after it stay within the list.
    if (segments.size() < 5 || segments.size() > 6 || !segments.at(0).isEmpty()
        || segments.at(1) != QLatin1String("exam_courses") || !isPendingPathNumber(segments.at(2)))
        throw refused();
    const QString &last = segments.last();
    // An activity is stored in two places, told apart by length: five segments for
    // /exam_courses/2/questionActivities/15, six for
    // /exam_courses/2/questionAttemptHandler/questionActivities/15.
    const bool activity = segments.size() == 5 ? segments.at(3) == QLatin1String("questionActivities")
                                               : segments.at(3) == QLatin1String("questionAttemptHandler")
            && segments.at(4) == QLatin1String("questionActivities");
    const bool count = segments.size() == 5 && segments.at(3) == QLatin1String("questionAttemptHandler")
        && last == QLatin1String("attemptCount");
    // An activity must be an object under a numeric key, and an answer count must be an integer.
    // Once this holds, a path that is not a count is surely an activity, which the code below
    // relies on.
    const bool fits = activity ? value.is_object() && isPendingPathNumber(last) : count && value.is_number_integer();
    if (!fits)
        throw refused();

    const auto subjects = copy.find("exam_courses");
    // The sign is tested before the cast to std::size_t, where -1 would turn into a huge index.
    const qint64 index = segments.at(2).toLongLong();
    if (subjects == copy.end() || !subjects->is_array() || index < 0 || std::size_t(index) >= subjects->size())
        throw JsonFormatError(QStringLiteral("the change to %1 does not fit the exam").arg(shown));
    Json &subject = (*subjects)[std::size_t(index)];
    // The handler must exist, but attemptCount itself may be absent: operator[] then adds it as
    // null, and the caller sets its value.
    if (count)
        return pendingCopyMember(subject, "questionAttemptHandler", shown)["attemptCount"];
    Json &activities = segments.size() == 5
        ? pendingCopyMember(subject, "questionActivities", shown)
        : pendingCopyMember(pendingCopyMember(subject, "questionAttemptHandler", shown), "questionActivities", shown);
    // A question not yet in the map gets a new null member here, so the same "add" serves a first
    // answer and a changed one.
    return activities[last.toStdString()];
}

// Applies one stored change to the copy, keeping `values` (the copy's count of values) in step,
// counted without recursion. A change the exam does not write, or one that would make the copy
// larger than any text the program reads, fails with a JsonFormatError before it is applied.
void applyPendingChange(Json &copy, Json change, qint64 &values)
{
    if (!change.is_array())
        throw JsonFormatError(QStringLiteral("not a list of operations"));
    const qint64 limit = jsonValueLimit();
    // Operations take effect one at a time, so a failure at the third leaves the first two in the
    // copy. The caller must then discard the copy, as getExam does.
    for (Json &operation : change) {
        Json &target = pendingChangeTarget(copy, operation);
        Json &value = operation["value"];
        // The new value is counted in and the one it replaces is counted out: with 100 values in
        // the copy, putting 8 in place of 5 gives 103. This has to come before the move below,
        // which takes the contents of value.
        values += jsonValueCount(value, limit) - jsonValueCount(target, limit);
        if (values > limit)
            throw JsonFormatError(QStringLiteral("the exam with its changes holds more than %1 values").arg(limit));
        target = std::move(value);
    }
}

} // namespace

// Only a reference is kept, so the box must outlive this object.
ExamPrefs::ExamPrefs(PrefBox &box)
    : _box(box)
{
}

QCoro::Task<QString> ExamPrefs::activeExamKey()
{
    const QString id = co_await _box.requiredActiveUserId();
    // A source that was never installed is treated like one that reports no package: both end in
    // the StateError below.
    const std::optional<qint64> package = _activePackage ? _activePackage() : std::nullopt;
    if (!package)
        throw StateError(QStringLiteral("No active package is available."));
    co_return QStringLiteral("active_exam:") + id + QLatin1Char(':') + QString::number(*package);
}

QCoro::Task<QString> ExamPrefs::subjectsKey(qint64 packageId, qint64 examContentId)
{
    // For package 12 and exam content 3 the key ends in ":12-3".
    const QString id = co_await _box.requiredActiveUserId();
    co_return QStringLiteral("subjects:") + id + QLatin1Char(':') + QString::number(packageId) + QLatin1Char('-')
        + QString::number(examContentId);
}

std::vector<QString> ExamPrefs::changeKeys(const Box &box, const QString &key)
{
    // The closing colon keeps packages apart: the prefix ending in ":1:" does not match the exam
    // key of package 12.
    const QString prefix = key + QLatin1Char(':');
    std::vector<std::pair<qint64, QString>> numbered;
    for (const QString &changeKey : box.textKeysStartingWith(prefix)) {
        bool isNumber = false;
        const qint64 number = changeKey.mid(prefix.size()).toLongLong(&isNumber);
        // Keys whose ending is not a number are passed over, so they are neither applied nor
        // removed as changes.
        if (isNumber)
            numbered.emplace_back(number, changeKey);
    }
    // Sorted by number, because as text ":10" would come before ":2" and the changes would apply
    // in the wrong order.
    std::sort(numbered.begin(), numbered.end());
    std::vector<QString> keys;
    keys.reserve(numbered.size());
    for (auto &[number, changeKey] : numbered)
        keys.push_back(std::move(changeKey));
    return keys;
}

QCoro::Task<> ExamPrefs::saveExam(Json exam)
{
    co_await saveEncodedExam(encodeExam(exam));
}

EncodedBoxText ExamPrefs::encodeExam(const Json &exam)
{
    return Box::encodeText(QString::fromUtf8(jsonText(exam)));
}

QCoro::Task<> ExamPrefs::saveEncodedExam(EncodedBoxText exam)
{
    const QString key = co_await activeExamKey();
    const auto box = co_await _box.get();
    // The old change keys go along with the put. Left behind, they would be applied to the new
    // copy by the next getExam.
    std::vector<BoxKey> changes;
    for (const QString &change : changeKeys(*box, key))
        changes.emplace_back(change);
    co_await box->put(key, std::move(exam), std::move(changes));
}

QCoro::Task<> ExamPrefs::saveExamChange(int number, EncodedBoxText change)
{
    const QString key = co_await activeExamKey();
    const auto box = co_await _box.get();
    // The number becomes the end of the key and thereby sets the order of applying, so each change
    // since the last full save needs its own.
    co_await box->put(key + QLatin1Char(':') + QString::number(number), std::move(change));
}

QCoro::Task<std::optional<ExamPrefs::Json>> ExamPrefs::getExam()
{
    const QString key = co_await activeExamKey();
    const auto box = co_await _box.get();
    // A null value means that no exam is stored and ends here without a warning. A value of
    // another type goes on and is treated as damage.
    const BoxValue stored = box->get(key);
    if (stored.isNull())
        co_return std::nullopt;
    std::optional<Json> exam;
    // Declared outside the try block, because C++ does not allow co_await in a catch handler: the
    // handler only notes the problem, and the removal follows after it.
    QString problem;
    try {
        const auto text = PrefBox::textOf(stored);
        if (!text)
            throw JsonFormatError(QStringLiteral("not a text"));
        exam = parseJson(*text);
        if (!exam->is_object())
            throw JsonFormatError(QStringLiteral("not a JSON object"));
        // The running exam stores its changes beside the copy while together they weigh less
        // than the copy, and writes the copy whole again once they would not.
        const std::vector<QString> keys = changeKeys(*box, key);
        // Tested before any change is parsed, so an excessive number costs no further work.
        if (keys.size() > kMaxPendingChanges)
            throw JsonFormatError(
                QStringLiteral("%1 changes beside it, more than %2").arg(keys.size()).arg(kMaxPendingChanges));
        qsizetype changesSize = 0;
        // The copy is counted once; applyPendingChange then adjusts this total instead of counting
        // the whole exam again for each change.
        qint64 values = jsonValueCount(*exam, jsonValueLimit());
        for (const QString &changeKey : keys) {
            const auto change = PrefBox::textOf(box->get(changeKey));
            if (!change)
                throw JsonFormatError(QStringLiteral("the change %1 is not a text").arg(changeKey));
            // The sum runs over all changes so far. Beside a copy of 1000 characters, changes of
            // 600 and 300 pass at 900, and a further 200 makes 1100 and fails; a sum equal to the
            // copy still passes.
            changesSize += change->size();
            if (changesSize > text->size())
                throw JsonFormatError(QStringLiteral("its changes outweigh it (%1 characters at the change %2, the "
                                                     "exam %3)")
                                          .arg(changesSize)
                                          .arg(changeKey)
                                          .arg(text->size()));
            try {
                // An AppError from parsing or applying is thrown again with the key of the change,
                // so the log tells which one was at fault.
                applyPendingChange(*exam, parseJson(*change), values);
            } catch (const AppError &error) {
                throw JsonFormatError(QStringLiteral("the change %1: %2").arg(changeKey, error.message()));
            }
        }
    } catch (const std::exception &error) {
        problem = QString::fromUtf8(error.what());
        // The copy may already hold some of the changes, so it is dropped whole rather than
        // returned half updated.
        exam.reset();
    }
    if (!exam) {
        // An unreadable unfinished exam must not stand in the way of every later start.
        qCWarning(lcStorage).noquote()
            << (QStringLiteral("The unfinished exam under %1 is unreadable and was removed: %2").arg(key, problem));
        co_await removeExamAt(*box, key);
    }
    co_return exam;
}

QCoro::Task<bool> ExamPrefs::hasPendingExam()
{
    const QString key = co_await activeExamKey();
    const auto box = co_await _box.get();
    // Only looks for a text that is not empty and does not parse it, so true does not promise that
    // getExam will return an exam.
    const auto text = PrefBox::textOf(box->get(key));
    co_return text && !text->isEmpty();
}

QCoro::Task<> ExamPrefs::removeExam()
{
    const QString key = co_await activeExamKey();
    const auto box = co_await _box.get();
    co_await removeExamAt(*box, key);
}

QFuture<void> ExamPrefs::removeExamAt(Box &box, const QString &key)
{
    // The exam's key and those of its changes go into a single removeAll, so no change is left to
    // be applied to a later exam.
    std::vector<BoxKey> keys { BoxKey(key) };
    for (const QString &change : changeKeys(box, key))
        keys.emplace_back(change);
    return box.removeAll(keys);
}

QCoro::Task<SubjectChoices> ExamPrefs::getSubjects(qint64 packageId, qint64 examContentId)
{
    const QString key = co_await subjectsKey(packageId, examContentId);
    const auto box = co_await _box.get();
    SubjectChoices choices;
    const auto text = PrefBox::textOf(box->get(key));
    if (!text)
        co_return choices;
    try {
        const Json json = parseJson(*text);
        if (!json.is_object())
            throw JsonFormatError(QStringLiteral("not a JSON object"));
        // Titles that are not strings are turned into text instead of failing: null becomes "null"
        // and the number 5 becomes "5".
        for (auto it = json.begin(); it != json.end(); ++it) {
            const Json &value = it.value();
            QString title;
            if (value.is_string())
                title = QString::fromStdString(value.get<std::string>());
            else if (value.is_null())
                title = QStringLiteral("null");
            else
                title = QString::fromStdString(value.dump());
            putSubjectChoice(choices, QString::fromStdString(it.key()), title);
        }
    } catch (const std::exception &error) {
        qCWarning(lcStorage).noquote() << (QStringLiteral(
                                               "The stored subjects under %1 are unreadable and read as none: %2")
                                               .arg(key, QString::fromUtf8(error.what())));
        // Entries read before the error are dropped too, so the caller gets all choices or none.
        // The stored text is left as it is.
        choices.clear();
    }
    co_return choices;
}

QCoro::Task<> ExamPrefs::setSubjects(qint64 packageId, qint64 examContentId, SubjectChoices subjects)
{
    const QString key = co_await subjectsKey(packageId, examContentId);
    // Starting from an object matters when there are no choices: a default Json is null, which
    // getSubjects would refuse as not an object.
    Json json = Json::object();
    for (const auto &[id, title] : subjects)
        json[id.toStdString()] = title.toStdString();
    const auto box = co_await _box.get();
    co_await box->put(key, QString::fromUtf8(jsonText(json)));
}
