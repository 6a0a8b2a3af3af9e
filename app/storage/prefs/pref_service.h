#pragma once

#include "model/json/json_types.h"
#include "model/learner/center.h"
#include "model/learner/setting.h"
#include "model/learner/theme_mode.h"
#include "model/learner/user.h"
#include "model/packages/package_setting.h"
#include "model/packages/package_stores.h"
#include "model/practice/reminder_dto.h"
#include "storage/boxes/box.h"
#include "storage/packages/exam_content_order_service.h"
#include "support/replaceable.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class EncodedBoxText;
class ExamPrefs;
class LearnerOptionPrefs;
class LearnerPrefs;
class PrefBox;
class SettingsPrefs;

// The front of the preference box "prefs": settings, local profiles, per-learner preferences,
// the unfinished exam and subject choices. Per-learner keys are formed from the stored active
// profile id ("active_user_id"). One instance serves the process (tests install their own); the
// package and settings records reach the installed one as their PackageStores (installStorage).
//
// Each concern lives in its own class over the one box (pref_box.h): the app-wide records
// (settings_prefs.h), the local profiles (learner_prefs.h), the learner's options
// (learner_option_prefs.h) and what a learner keeps per package (exam_prefs.h). This front
// delegates to them.
class PrefService : public Replaceable<PrefService>
{
    friend Replaceable<PrefService>;
    // What instance() gives while nothing is installed: the process's service, made on first use.
    static PrefService &processDefault();

public:
    static constexpr qint64 CurrentVersion = 4;
    static const QString BoxName; // "prefs"

    PrefService();
    ~PrefService();

    // The id of the active package (App.appState.package); the app core installs it.
    void setActivePackageSource(std::function<std::optional<qint64>()> source);
    // Switches the running application to a theme mode; the app core installs it.
    void setThemeApplier(std::function<void(ThemeMode)> apply);
    bool hasActivePackageSource() const;
    bool hasThemeApplier() const;

    QCoro::Task<std::shared_ptr<Box>> getBox();
    // The box when it is open already, else nullptr.
    std::shared_ptr<Box> openedBox() const;
    QCoro::Task<void> init();

    QCoro::Task<qint64> prefVersion();
    QCoro::Task<void> setPrefVersion();

    // Fails with StateError when no settings are stored.
    QCoro::Task<std::shared_ptr<Setting>> setting();
    // Does not wait for the disk (a failed write is logged).
    QCoro::Task<void> saveSettings(std::shared_ptr<Setting> setting);

    QCoro::Task<std::optional<QString>> activeUserId();
    QCoro::Task<void> saveActiveUserId(std::optional<QString> id);
    QCoro::Task<std::vector<std::shared_ptr<User>>> userProfiles();
    QCoro::Task<void> saveUserProfiles(std::vector<std::shared_ptr<User>> profiles);
    QCoro::Task<std::shared_ptr<User>> user();
    QCoro::Task<void> saveUser(std::shared_ptr<User> user);
    QCoro::Task<void> migrateLegacyUserPreferences(QString profileId);

    QCoro::Task<void> startUserSession();
    QCoro::Task<void> setLoginTime();
    QCoro::Task<std::optional<QDateTime>> loginTime();

    QCoro::Task<void> saveCenter(std::shared_ptr<Center> center);
    QCoro::Task<std::shared_ptr<Center>> center();
    QCoro::Task<bool> isCenterChecked();

    QCoro::Task<PackageSettingsMap> packageSettings();
    QCoro::Task<void> savePackageSettings(PackageSettingsMap settings);
    // Writes the stored map back, with changes made in memory to its records.
    QCoro::Task<void> savePackageSettings();

    QCoro::Task<ThemeMode> getActiveTheme();
    QCoro::Task<void> saveActiveTheme(ThemeMode mode);
    QCoro::Task<void> setAppState(QString state);

    QCoro::Task<bool> showScorePrediction();
    QCoro::Task<void> setScorePrediction(bool show);
    QCoro::Task<bool> disallowAppRatingPrompt();
    QCoro::Task<void> setDisallowAppRatingPrompt(bool disallow);
    QCoro::Task<std::map<QString, std::vector<ReminderDto>>> reminders();
    QCoro::Task<void> setReminders(std::map<QString, std::vector<ReminderDto>> reminders);

    // The unfinished exam of the active learner and package, as the exam's JSON.
    QCoro::Task<void> saveExam(Json exam);
    // See ExamPrefs::encodeExam, saveEncodedExam and saveExamChange.
    static EncodedBoxText encodeExam(const Json &exam);
    QCoro::Task<void> saveEncodedExam(EncodedBoxText exam);
    QCoro::Task<void> saveExamChange(int number, EncodedBoxText change);
    // Nothing when absent; an unreadable exam is logged, removed and reads as nothing.
    QCoro::Task<std::optional<Json>> getExam();
    QCoro::Task<bool> hasPendingExam();
    QCoro::Task<void> removeExam();

    QCoro::Task<SubjectChoices> getSubjects(const Package &package, qint64 examContentId);
    QCoro::Task<void> setSubjects(const Package &package, qint64 examContentId, SubjectChoices subjects);

    std::vector<qint64> getExamContentOrderSync(const Package &package);
    QCoro::Task<void> markExamContentAsSelected(const Package &package, qint64 examContentId);
    QCoro::Task<std::shared_ptr<Package>> getPackageById(qint64 id);

    ExamContentOrderService &examContentOrder();

    static QString learnerKey(const QString &userId, const QString &name);

private:
    std::unique_ptr<PrefBox> _box;
    std::unique_ptr<SettingsPrefs> _settings;
    std::unique_ptr<LearnerPrefs> _learners;
    std::unique_ptr<LearnerOptionPrefs> _options;
    std::unique_ptr<ExamPrefs> _exams;
    std::unique_ptr<ExamContentOrderService> _order;
};
