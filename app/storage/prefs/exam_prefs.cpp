#include "exam_prefs.h"

#include "pref_box.h"
#include "model/json/json_fields.h"
#include "storage/boxes/box.h"
#include "storage/storage_log.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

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

QCoro::Task<> ExamPrefs::saveExam(Json exam)
{
    const QString key = co_await activeExamKey();
    const auto box = co_await _box.get();
    co_await box->put(key, QString::fromUtf8(jsonText(exam)));
}

EncodedBoxText ExamPrefs::encodeExam(const Json &exam)
{
    return Box::encodeText(QString::fromUtf8(jsonText(exam)));
}

QCoro::Task<> ExamPrefs::saveEncodedExam(EncodedBoxText exam)
{
    const QString key = co_await activeExamKey();
    const auto box = co_await _box.get();
    co_await box->put(key, std::move(exam));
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
    } catch (const std::exception &error) {
        problem = QString::fromUtf8(error.what());
        exam.reset();
    }
    if (!exam) {
        // An unreadable unfinished exam must not stand in the way of every later start.
        qCWarning(lcStorage).noquote()
            << (QStringLiteral("The unfinished exam under %1 is unreadable and was removed: %2").arg(key, problem));
        co_await box->remove(key);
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
    co_await box->remove(key);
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
