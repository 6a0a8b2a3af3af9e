#include "exam_prefs.h"

#include "pref_box.h"
#include "model/json/json_fields.h"
#include "storage/boxes/box.h"
#include "storage/storage_log.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <algorithm>

ExamPrefs::ExamPrefs(PrefBox &box)
    : _box(box)
{
}

QCoro::Task<QString> ExamPrefs::activeExamKey()
{
    const QString id = co_await _box.requiredActiveUserId();
    const std::optional<qint64> package = _activePackage ? _activePackage() : std::nullopt;
    if (!package)
        throw StateError(QStringLiteral("No active package is available."));
    co_return QStringLiteral("active_exam:") + id + QLatin1Char(':') + QString::number(*package);
}

QCoro::Task<QString> ExamPrefs::subjectsKey(qint64 packageId, qint64 examContentId)
{
    const QString id = co_await _box.requiredActiveUserId();
    co_return QStringLiteral("subjects:") + id + QLatin1Char(':') + QString::number(packageId) + QLatin1Char('-')
        + QString::number(examContentId);
}

std::vector<QString> ExamPrefs::changeKeys(const Box &box, const QString &key)
{
    const QString prefix = key + QLatin1Char(':');
    std::vector<std::pair<qint64, QString>> numbered;
    for (const QString &changeKey : box.textKeysStartingWith(prefix)) {
        bool isNumber = false;
        const qint64 number = changeKey.mid(prefix.size()).toLongLong(&isNumber);
        if (isNumber)
            numbered.emplace_back(number, changeKey);
    }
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
    std::vector<BoxKey> changes;
    for (const QString &change : changeKeys(*box, key))
        changes.emplace_back(change);
    co_await box->put(key, std::move(exam), std::move(changes));
}

QCoro::Task<> ExamPrefs::saveExamChange(int number, EncodedBoxText change)
{
    const QString key = co_await activeExamKey();
    const auto box = co_await _box.get();
    co_await box->put(key + QLatin1Char(':') + QString::number(number), std::move(change));
}

QCoro::Task<std::optional<ExamPrefs::Json>> ExamPrefs::getExam()
{
    const QString key = co_await activeExamKey();
    const auto box = co_await _box.get();
    const BoxValue stored = box->get(key);
    if (stored.isNull())
        co_return std::nullopt;
    std::optional<Json> exam;
    QString problem;
    try {
        const auto text = PrefBox::textOf(stored);
        if (!text)
            throw JsonFormatError(QStringLiteral("not a text"));
        exam = parseJson(*text);
        if (!exam->is_object())
            throw JsonFormatError(QStringLiteral("not a JSON object"));
        for (const QString &changeKey : changeKeys(*box, key)) {
            const auto change = PrefBox::textOf(box->get(changeKey));
            if (!change)
                throw JsonFormatError(QStringLiteral("the change %1 is not a text").arg(changeKey));
            exam->patch_inplace(parseJson(*change));
        }
        if (!exam->is_object())
            throw JsonFormatError(QStringLiteral("not a JSON object"));
    } catch (const std::exception &error) {
        problem = QString::fromUtf8(error.what());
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
        choices.clear();
    }
    co_return choices;
}

QCoro::Task<> ExamPrefs::setSubjects(qint64 packageId, qint64 examContentId, SubjectChoices subjects)
{
    const QString key = co_await subjectsKey(packageId, examContentId);
    Json json = Json::object();
    for (const auto &[id, title] : subjects)
        json[id.toStdString()] = title.toStdString();
    const auto box = co_await _box.get();
    co_await box->put(key, QString::fromUtf8(jsonText(json)));
}
