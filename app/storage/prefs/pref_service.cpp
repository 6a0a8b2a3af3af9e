/*
 * Offers one entry point to the preference box and passes calls to the part that owns each
 * concern. The parts share the single PrefBox made in the constructor, so they see the same open
 * box and the same active profile id. init() is the start-up step: it runs the package upgrade
 * when the stored version differs, then makes sure settings exist. The exam-content order and the
 * package lookup are served by other storage services, the first created here on demand.
 */
#include "pref_service.h"

#include "exam_prefs.h"
#include "learner_option_prefs.h"
#include "learner_prefs.h"
#include "pref_box.h"
#include "settings_prefs.h"
#include "storage/boxes/box.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "storage/packages/package_service.h"

#include <qcoro/qcorotask.h>

// init() compares the stored version with this class's constant, while setPrefVersion() writes the
// one of SettingsPrefs. If they differed, the check in init() would fail at each start and the
// upgrade would run every time.
static_assert(PrefService::CurrentVersion == SettingsPrefs::CurrentVersion);

const QString PrefService::BoxName = PrefBox::Name;

// The box must exist first, because the parts are built with a reference to it. The header
// declares it before them, so it is also destroyed after them; keep that order when adding a part.
PrefService::PrefService()
    : _box(std::make_unique<PrefBox>())
    , _settings(std::make_unique<SettingsPrefs>(*_box))
    , _learners(std::make_unique<LearnerPrefs>(*_box))
    , _options(std::make_unique<LearnerOptionPrefs>(*_box))
    , _exams(std::make_unique<ExamPrefs>(*_box))
{
}

// Defined here because the header only forward-declares the parts, and unique_ptr needs their
// complete types to delete them.
PrefService::~PrefService() = default;

PrefService &PrefService::processDefault()
{
    // Created once on the first call and never deleted, so the reference stays valid until the
    // process ends, even while other static objects are being destroyed.
    static PrefService *const process = new PrefService;
    return *process;
}

void PrefService::setActivePackageSource(std::function<std::optional<qint64>()> source)
{
    _exams->setActivePackageSource(std::move(source));
}

bool PrefService::hasActivePackageSource() const
{
    return _exams->hasActivePackageSource();
}

bool PrefService::hasThemeApplier() const
{
    return _settings->hasThemeApplier();
}

void PrefService::setThemeApplier(std::function<void(ThemeMode)> apply)
{
    _settings->setThemeApplier(std::move(apply));
}

QString PrefService::learnerKey(const QString &userId, const QString &name)
{
    return PrefBox::learnerKey(userId, name);
}

QCoro::Task<std::shared_ptr<Box>> PrefService::getBox()
{
    return _box->get();
}

std::shared_ptr<Box> PrefService::openedBox() const
{
    return _box->opened();
}

ExamContentOrderService &PrefService::examContentOrder()
{
    // The order service gets two ways to the box: one that may open it and has to be awaited, and
    // one that answers at once, with nullptr while the box is closed. Both capture this, which
    // holds because the service is owned here and is destroyed first, as the last member.
    if (!_order)
        _order = std::make_unique<ExamContentOrderService>([this] { return getBox(); }, [this] { return openedBox(); });
    return *_order;
}

// Must finish before setting() is relied on, since that fails while no settings are stored.
QCoro::Task<> PrefService::init()
{
    const qint64 version = co_await prefVersion();
    // Tests for a difference, not for an older version, so a higher stored number also triggers
    // the upgrade. A new box reads as 0: 0 differs from 4, the upgrade runs, 4 is stored, and the
    // next start skips this block.
    if (version != CurrentVersion) {
        co_await PackageService::onUpgrade();
        // Written only after the upgrade has finished. If the upgrade throws, the old version
        // stays stored and the next start tries again.
        co_await setPrefVersion();
    }
    co_await _settings->ensureSettings();
}

// App-wide records.
QCoro::Task<qint64> PrefService::prefVersion()
{
    // Like the other plain forwarders below, this is no coroutine: it hands back the part's own
    // task, and the part's failures reach the caller through it. The service must outlive the
    // task, because the part runs on its own members and on the shared box.
    return _settings->prefVersion();
}
QCoro::Task<> PrefService::setPrefVersion()
{
    return _settings->setPrefVersion();
}
QCoro::Task<std::shared_ptr<Setting>> PrefService::setting()
{
    return _settings->setting();
}
QCoro::Task<> PrefService::saveSettings(std::shared_ptr<Setting> setting)
{
    return _settings->saveSettings(std::move(setting));
}
QCoro::Task<> PrefService::saveCenter(std::shared_ptr<Center> center)
{
    return _settings->saveCenter(std::move(center));
}
QCoro::Task<std::shared_ptr<Center>> PrefService::center()
{
    return _settings->center();
}
QCoro::Task<bool> PrefService::isCenterChecked()
{
    return _settings->isCenterChecked();
}
QCoro::Task<PackageSettingsMap> PrefService::packageSettings()
{
    return _settings->packageSettings();
}
QCoro::Task<> PrefService::savePackageSettings(PackageSettingsMap settings)
{
    return _settings->savePackageSettings(std::move(settings));
}
QCoro::Task<ThemeMode> PrefService::getActiveTheme()
{
    return _settings->getActiveTheme();
}
QCoro::Task<> PrefService::saveActiveTheme(ThemeMode mode)
{
    return _settings->saveActiveTheme(mode);
}
QCoro::Task<> PrefService::setAppState(QString state)
{
    return _settings->setAppState(std::move(state));
}

// Reads the stored map and writes all of it again through the overload that takes a map. Entries
// that packageSettings() skips, those that are not PackageSetting records, are therefore dropped
// from the box.
QCoro::Task<> PrefService::savePackageSettings()
{
    PackageSettingsMap settings = co_await packageSettings();
    co_await savePackageSettings(std::move(settings));
}

// Local profiles.
QCoro::Task<std::optional<QString>> PrefService::activeUserId()
{
    return _learners->activeUserId();
}
QCoro::Task<> PrefService::saveActiveUserId(std::optional<QString> id)
{
    return _learners->saveActiveUserId(std::move(id));
}
QCoro::Task<std::vector<std::shared_ptr<User>>> PrefService::userProfiles()
{
    return _learners->userProfiles();
}
QCoro::Task<> PrefService::saveUserProfiles(std::vector<std::shared_ptr<User>> profiles)
{
    return _learners->saveUserProfiles(std::move(profiles));
}
QCoro::Task<std::shared_ptr<User>> PrefService::user()
{
    return _learners->user();
}
QCoro::Task<> PrefService::saveUser(std::shared_ptr<User> user)
{
    return _learners->saveUser(std::move(user));
}
QCoro::Task<> PrefService::migrateLegacyUserPreferences(QString profileId)
{
    return _learners->migrateLegacyUserPreferences(std::move(profileId));
}
QCoro::Task<> PrefService::startUserSession()
{
    return _learners->startUserSession();
}
QCoro::Task<> PrefService::setLoginTime()
{
    return _learners->setLoginTime();
}
QCoro::Task<std::optional<QDateTime>> PrefService::loginTime()
{
    return _learners->loginTime();
}

// The learner's options.
QCoro::Task<bool> PrefService::showScorePrediction()
{
    return _options->showScorePrediction();
}
QCoro::Task<> PrefService::setScorePrediction(bool show)
{
    return _options->setScorePrediction(show);
}
QCoro::Task<bool> PrefService::disallowAppRatingPrompt()
{
    return _options->disallowAppRatingPrompt();
}
QCoro::Task<> PrefService::setDisallowAppRatingPrompt(bool disallow)
{
    return _options->setDisallowAppRatingPrompt(disallow);
}
QCoro::Task<std::map<QString, std::vector<ReminderDto>>> PrefService::reminders()
{
    return _options->reminders();
}
QCoro::Task<> PrefService::setReminders(std::map<QString, std::vector<ReminderDto>> reminders)
{
    return _options->setReminders(std::move(reminders));
}

// What the learner keeps per package.
QCoro::Task<> PrefService::saveExam(Json exam)
{
    return _exams->saveExam(std::move(exam));
}
// Static, so an exam can be encoded without a service or an open box and the result passed to
// saveEncodedExam() later.
EncodedBoxText PrefService::encodeExam(const Json &exam)
{
    return ExamPrefs::encodeExam(exam);
}
QCoro::Task<> PrefService::saveEncodedExam(EncodedBoxText exam)
{
    return _exams->saveEncodedExam(std::move(exam));
}
QCoro::Task<> PrefService::saveExamChange(int number, EncodedBoxText change)
{
    return _exams->saveExamChange(number, std::move(change));
}
QCoro::Task<std::optional<Json>> PrefService::getExam()
{
    return _exams->getExam();
}
QCoro::Task<bool> PrefService::hasPendingExam()
{
    return _exams->hasPendingExam();
}
QCoro::Task<> PrefService::removeExam()
{
    return _exams->removeExam();
}

QCoro::Task<SubjectChoices> PrefService::getSubjects(const Package &package, qint64 examContentId)
{
    // Only the package's id is passed on, and it is read before the task is returned, so the
    // package need not outlive this call.
    return _exams->getSubjects(package.id, examContentId);
}

QCoro::Task<> PrefService::setSubjects(const Package &package, qint64 examContentId, SubjectChoices subjects)
{
    return _exams->setSubjects(package.id, examContentId, std::move(subjects));
}

// The exam-content order of a package and the package lookup.
std::vector<qint64> PrefService::getExamContentOrderSync(const Package &package)
{
    return examContentOrder().getOrderSync(package);
}

// Unlike the forwarders this is a coroutine, and it keeps the package by reference. The caller
// must keep the package alive until the task has finished.
QCoro::Task<> PrefService::markExamContentAsSelected(const Package &package, qint64 examContentId)
{
    co_await examContentOrder().markAsSelected(package, examContentId);
}

// Answered by PackageService; the preference box is not touched.
QCoro::Task<std::shared_ptr<Package>> PrefService::getPackageById(qint64 id)
{
    std::shared_ptr<Package> package = co_await PackageService::instance().getPackageById(id);
    co_return package;
}
