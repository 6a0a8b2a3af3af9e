#include "pref_service.h"

#include "model/packages/package.h"
#include "storage/boxes/box_store.h"
#include "storage/boxes/record_adapters.h"
#include "storage/packages/package_service.h"
#include "support/async.h"
#include "support/clock.h"

const QString PrefService::BoxName = QStringLiteral("prefs");

namespace {

PrefService *&installed()
{
    static PrefService *service = nullptr;
    return service;
}

const QString SettingsKey = QStringLiteral("settings");
const QString ActiveUserIdKey = QStringLiteral("active_user_id");
const QString UsersKey = QStringLiteral("users");
const QString UserKey = QStringLiteral("user");
const QString CenterKey = QStringLiteral("center");
const QString PackageSettingsKey = QStringLiteral("package_settings");
const QString ActiveThemeKey = QStringLiteral("active_theme");
const QString AppStateKey = QStringLiteral("app_state");
const QString PrefVersionKey = QStringLiteral("pref_version");

std::optional<QString> textOf(const BoxValue &value)
{
    if (const QString *text = value.as<QString>())
        return *text;
    return std::nullopt;
}

}

PrefService::PrefService() = default;
PrefService::~PrefService()
{
    if (PackageStores::isInstalled() && &PackageStores::instance() == this)
        PackageStores::setInstance(nullptr);
}

PrefService &PrefService::instance()
{
    PrefService *service = installed();
    if (!service) {
        static PrefService *process = new PrefService;
        service = process;
    }
    if (!PackageStores::isInstalled())
        PackageStores::setInstance(service);
    return *service;
}

void PrefService::setInstance(PrefService *service)
{
    installed() = service;
    PackageStores::setInstance(service);
}

QString PrefService::learnerKey(const QString &userId, const QString &name)
{
    return QStringLiteral("user_pref:") + userId + QLatin1Char(':') + name;
}

QCoro::Task<std::shared_ptr<Box>> PrefService::getBox()
{
    if (_box && _box->isOpen())
        co_return _box;
    BoxStore &store = BoxStore::instance();
    if (!store.isAdapterRegistered(2)) {
        registerAdapterOnce<SettingAdapter>(store);
        registerAdapterOnce<CenterAdapter>(store);
        registerAdapterOnce<PackageSettingAdapter>(store);
        registerAdapterOnce<UserAdapter>(store);
    }
    std::shared_ptr<Box> box = co_await store.openBox(BoxName);
    _box = box;
    co_return box;
}

std::shared_ptr<Box> PrefService::openedBox() const
{
    return _box && _box->isOpen() ? _box : nullptr;
}

ExamContentOrderService &PrefService::examContentOrder()
{
    if (!_order)
        _order = std::make_unique<ExamContentOrderService>([this] { return getBox(); }, [this] { return openedBox(); });
    return *_order;
}

QCoro::Task<> PrefService::init()
{
    if (co_await prefVersion() != CurrentVersion) {
        co_await PackageService::onUpgrade();
        co_await setPrefVersion();
    }
    const auto box = co_await getBox();
    if (!box->getRecord<Setting>(SettingsKey)) {
        auto made = co_await Setting::defaultSetting();
        co_await saveSettings(std::move(made));
    }
}

QCoro::Task<qint64> PrefService::prefVersion()
{
    const auto box = co_await getBox();
    const BoxValue value = box->get(PrefVersionKey);
    // Anything but a number counts as no version: the check then runs again.
    const qint64 *version = value.as<qint64>();
    co_return version ? *version : 0;
}

QCoro::Task<> PrefService::setPrefVersion()
{
    const auto box = co_await getBox();
    co_await box->put(PrefVersionKey, CurrentVersion);
}

QCoro::Task<std::shared_ptr<Setting>> PrefService::setting()
{
    const auto box = co_await getBox();
    auto stored = box->getRecord<Setting>(SettingsKey);
    if (!stored)
        throw StateError(QStringLiteral("No settings are stored."));
    co_return stored;
}

QCoro::Task<> PrefService::saveSettings(std::shared_ptr<Setting> setting)
{
    const auto box = co_await getBox();
    box->put(SettingsKey, BoxValue::ofRecord(std::move(setting))); // not awaited; failures are logged
}

QCoro::Task<std::optional<QString>> PrefService::activeUserId()
{
    const auto box = co_await getBox();
    co_return textOf(box->get(ActiveUserIdKey));
}

QCoro::Task<> PrefService::saveActiveUserId(std::optional<QString> id)
{
    const auto box = co_await getBox();
    co_await box->put(ActiveUserIdKey, BoxValue(id));
}

QCoro::Task<std::vector<std::shared_ptr<User>>> PrefService::userProfiles()
{
    const auto box = co_await getBox();
    std::vector<std::shared_ptr<User>> profiles;
    const BoxValue stored = box->get(UsersKey);
    if (const auto *list = stored.as<BoxValue::List>()) {
        for (const BoxValue &element : *list) {
            if (auto user = element.record<User>())
                profiles.push_back(std::move(user));
        }
    }
    co_return profiles;
}

QCoro::Task<> PrefService::saveUserProfiles(std::vector<std::shared_ptr<User>> profiles)
{
    const auto box = co_await getBox();
    BoxValue::List list;
    for (auto &profile : profiles)
        list.push_back(BoxValue::ofRecord(std::move(profile)));
    co_await box->put(UsersKey, BoxValue(std::move(list)));
}

QCoro::Task<std::shared_ptr<User>> PrefService::user()
{
    const auto profiles = co_await userProfiles();
    const auto id = co_await activeUserId();
    if (id) {
        for (const auto &profile : profiles) {
            if (profile->localUserId == *id)
                co_return profile;
        }
    }
    const auto box = co_await getBox();
    co_return box->getRecord<User>(UserKey);
}

QCoro::Task<> PrefService::saveUser(std::shared_ptr<User> user)
{
    auto profiles = co_await userProfiles();
    const auto id = co_await activeUserId();
    if (id) {
        for (auto &profile : profiles) {
            if (profile->localUserId != *id)
                continue;
            user->localUserId = profile->localUserId;
            user->isBaseUser = profile->isBaseUser;
            user->createdAt = profile->createdAt;
            user->lastActiveAt = profile->lastActiveAt;
            user->updatedAt = Clock::instance().now();
            if (!user->profileColor)
                user->profileColor = profile->profileColor;
            profile = user;
            co_await saveUserProfiles(profiles);
            break;
        }
    }
    const auto box = co_await getBox();
    co_await box->put(UserKey, BoxValue::ofRecord(std::move(user)));
}

QCoro::Task<> PrefService::migrateLegacyUserPreferences(QString profileId)
{
    const auto box = co_await getBox();
    static const QStringList plainNames { QStringLiteral("reminders"), QStringLiteral("show_score_prediction"),
                                          QStringLiteral("practice_theory"), QStringLiteral("login_time"),
                                          QStringLiteral("disallow_app_rating_prompt") };
    std::vector<QString> snapshot;
    for (const BoxKey &key : box->keys()) {
        if (const QString *text = std::get_if<QString>(&key))
            snapshot.push_back(*text);
    }
    for (const QString &key : snapshot) {
        QString newKey;
        if (plainNames.contains(key)) {
            newKey = learnerKey(profileId, key);
        } else {
            for (const QString &prefix : { QStringLiteral("active_exam"), QStringLiteral("subjects") }) {
                if (key.startsWith(prefix) && !key.startsWith(prefix + QLatin1Char(':'))) {
                    const QString rest = key.mid(prefix.size());
                    if (!rest.isEmpty())
                        newKey = prefix + QLatin1Char(':') + profileId + QLatin1Char(':') + rest;
                }
            }
        }
        if (newKey.isEmpty())
            continue;
        if (!box->contains(newKey))
            co_await box->put(newKey, box->get(key));
        co_await box->remove(key);
    }
}

QCoro::Task<> PrefService::startUserSession()
{
    co_await loginTime();
    co_await setLoginTime();
}

QCoro::Task<> PrefService::setLoginTime()
{
    const QString key = co_await userKey(QStringLiteral("login_time"));
    const auto box = co_await getBox();
    co_await box->put(key, Clock::instance().now().toMSecsSinceEpoch());
}

QCoro::Task<std::optional<QDateTime>> PrefService::loginTime()
{
    const QString key = co_await userKey(QStringLiteral("login_time"));
    const auto box = co_await getBox();
    const BoxValue stored = box->get(key);
    if (const qint64 *ms = stored.as<qint64>())
        co_return QDateTime::fromMSecsSinceEpoch(*ms);
    co_return std::nullopt;
}

QCoro::Task<> PrefService::saveCenter(std::shared_ptr<Center> center)
{
    if (!center)
        co_return;
    const auto box = co_await getBox();
    co_await box->put(CenterKey, BoxValue::ofRecord(std::move(center)));
}

QCoro::Task<std::shared_ptr<Center>> PrefService::center()
{
    const auto box = co_await getBox();
    co_return box->getRecord<Center>(CenterKey);
}

QCoro::Task<bool> PrefService::isCenterChecked()
{
    const auto box = co_await getBox();
    co_return box->contains(CenterKey);
}

QCoro::Task<PackageSettingsMap> PrefService::packageSettings()
{
    const auto box = co_await getBox();
    PackageSettingsMap settings;
    const BoxValue stored = box->get(PackageSettingsKey);
    if (const auto *map = stored.as<BoxValue::Map>()) {
        for (const auto &[key, value] : *map) {
            if (auto setting = value.record<PackageSetting>())
                settings[boxKeyText(key)] = std::move(setting);
        }
    }
    co_return settings;
}

QCoro::Task<> PrefService::savePackageSettings(PackageSettingsMap settings)
{
    const auto box = co_await getBox();
    BoxValue::Map map;
    for (auto &[key, setting] : settings)
        map.emplace_back(key, BoxValue::ofRecord(setting));
    co_await box->put(PackageSettingsKey, BoxValue(std::move(map)));
}

QCoro::Task<> PrefService::savePackageSettings()
{
    co_await savePackageSettings(co_await packageSettings());
}

QCoro::Task<ThemeMode> PrefService::getActiveTheme()
{
    const auto box = co_await getBox();
    const auto text = textOf(box->get(ActiveThemeKey));
    co_return (text ? themeModeFromName(*text) : std::nullopt).value_or(ThemeMode::light);
}

QCoro::Task<> PrefService::saveActiveTheme(ThemeMode mode)
{
    const auto box = co_await getBox();
    co_await box->put(ActiveThemeKey, themeModeName(mode));
    if (_applyTheme)
        _applyTheme(mode);
}

QCoro::Task<> PrefService::setAppState(QString state)
{
    const auto box = co_await getBox();
    co_await box->put(AppStateKey, state);
}

QCoro::Task<QString> PrefService::requiredActiveUserId()
{
    const auto id = co_await activeUserId();
    if (!id || id->isEmpty())
        throw StateError(QStringLiteral("An active local user is required for this preference."));
    co_return *id;
}

QCoro::Task<QString> PrefService::userKey(QString name)
{
    co_return learnerKey(co_await requiredActiveUserId(), name);
}

QCoro::Task<QString> PrefService::activeExamKey()
{
    const QString id = co_await requiredActiveUserId();
    const std::optional<qint64> package = _activePackage ? _activePackage() : std::nullopt;
    if (!package)
        throw StateError(QStringLiteral("No active package is available."));
    co_return QStringLiteral("active_exam:") + id + QLatin1Char(':') + QString::number(*package);
}

QCoro::Task<QString> PrefService::subjectsKey(qint64 packageId, qint64 examContentId)
{
    const QString id = co_await requiredActiveUserId();
    co_return QStringLiteral("subjects:") + id + QLatin1Char(':') + QString::number(packageId) + QLatin1Char('-')
        + QString::number(examContentId);
}

QCoro::Task<bool> PrefService::learnerFlag(QString name)
{
    const QString key = co_await userKey(name);
    const auto box = co_await getBox();
    const BoxValue stored = box->get(key);
    const bool *flag = stored.as<bool>();
    co_return flag && *flag;
}

QCoro::Task<bool> PrefService::showScorePrediction()
{
    const bool shown = co_await learnerFlag(QStringLiteral("show_score_prediction"));
    co_return shown;
}

QCoro::Task<> PrefService::setScorePrediction(bool show)
{
    const QString key = co_await userKey(QStringLiteral("show_score_prediction"));
    const auto box = co_await getBox();
    co_await box->put(key, show);
}

QCoro::Task<bool> PrefService::disallowAppRatingPrompt()
{
    const bool disallowed = co_await learnerFlag(QStringLiteral("disallow_app_rating_prompt"));
    co_return disallowed;
}

QCoro::Task<> PrefService::setDisallowAppRatingPrompt(bool disallow)
{
    const QString key = co_await userKey(QStringLiteral("disallow_app_rating_prompt"));
    const auto box = co_await getBox();
    co_await box->put(key, disallow);
}

QCoro::Task<std::map<QString, std::vector<ReminderDto>>> PrefService::reminders()
{
    const QString key = co_await userKey(QStringLiteral("reminders"));
    const auto box = co_await getBox();
    std::map<QString, std::vector<ReminderDto>> result;
    const auto text = textOf(box->get(key));
    if (!text)
        co_return result;
    try {
        const Json json = parseJson(*text);
        if (!json.is_object())
            throw JsonFormatError(QStringLiteral("not a JSON object"));
        for (auto it = json.begin(); it != json.end(); ++it)
            result[QString::fromStdString(it.key())] = jsonfields::readValue<std::vector<ReminderDto>>(it.value(), QString::fromStdString(it.key()));
    } catch (const std::exception &error) {
        ErrorSink::report(QStringLiteral("The stored reminders are unreadable and read as none: %1").arg(QString::fromUtf8(error.what())));
        result.clear();
    }
    co_return result;
}

QCoro::Task<> PrefService::setReminders(std::map<QString, std::vector<ReminderDto>> reminders)
{
    const QString key = co_await userKey(QStringLiteral("reminders"));
    Json json = Json::object();
    for (const auto &[name, list] : reminders)
        json[name.toStdString()] = jsonfields::writeValue(list);
    const auto box = co_await getBox();
    co_await box->put(key, QString::fromUtf8(jsonText(json)));
}

QCoro::Task<> PrefService::saveExam(Json exam)
{
    const QString key = co_await activeExamKey();
    const auto box = co_await getBox();
    co_await box->put(key, QString::fromUtf8(jsonText(exam)));
}

QCoro::Task<std::optional<Json>> PrefService::getExam()
{
    const QString key = co_await activeExamKey();
    const auto box = co_await getBox();
    const BoxValue stored = box->get(key);
    if (stored.isNull())
        co_return std::nullopt;
    std::optional<Json> exam;
    QString problem;
    try {
        const auto text = textOf(stored);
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
        ErrorSink::report(QStringLiteral("The unfinished exam under %1 is unreadable and was removed: %2").arg(key, problem));
        co_await box->remove(key);
    }
    co_return exam;
}

QCoro::Task<bool> PrefService::hasPendingExam()
{
    const QString key = co_await activeExamKey();
    const auto box = co_await getBox();
    const auto text = textOf(box->get(key));
    co_return text && !text->isEmpty();
}

QCoro::Task<> PrefService::removeExam()
{
    const QString key = co_await activeExamKey();
    const auto box = co_await getBox();
    co_await box->remove(key);
}

QCoro::Task<SubjectChoices> PrefService::getSubjects(const Package &package, qint64 examContentId)
{
    const qint64 packageId = package.id;
    const QString key = co_await subjectsKey(packageId, examContentId);
    const auto box = co_await getBox();
    SubjectChoices choices;
    const auto text = textOf(box->get(key));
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
        ErrorSink::report(QStringLiteral("The stored subjects under %1 are unreadable and read as none: %2")
                              .arg(key, QString::fromUtf8(error.what())));
        choices.clear();
    }
    co_return choices;
}

QCoro::Task<> PrefService::setSubjects(const Package &package, qint64 examContentId, SubjectChoices subjects)
{
    const qint64 packageId = package.id;
    const QString key = co_await subjectsKey(packageId, examContentId);
    Json json = Json::object();
    for (const auto &[id, title] : subjects)
        json[id.toStdString()] = title.toStdString();
    const auto box = co_await getBox();
    co_await box->put(key, QString::fromUtf8(jsonText(json)));
}

std::vector<qint64> PrefService::getExamContentOrderSync(const Package &package)
{
    return examContentOrder().getOrderSync(package);
}

QCoro::Task<> PrefService::markExamContentAsSelected(const Package &package, qint64 examContentId)
{
    co_await examContentOrder().markAsSelected(package, examContentId);
}

QCoro::Task<std::shared_ptr<Package>> PrefService::getPackageById(qint64 id)
{
    std::shared_ptr<Package> package = co_await PackageService::instance().getPackageById(id);
    co_return package;
}
