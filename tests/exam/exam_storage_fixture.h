#pragma once

// The stores an exam touches, all in one temporary folder: the user database, the preference box
// (with an active learner and package) and a stand-in main server on 127.0.0.1.

#include "../storage/database/db_test_support.h"

#include "core/init/app_settings.h"
#include "question_bank.h"
#include "stand_in_server.h"
#include "core/state/app_state.h"
#include "storage/boxes/box_store.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"

#include <QTemporaryDir>

namespace examtest {

inline const QString learner = QStringLiteral("usr_exam_learner");

class ExamStores
{
public:
    ExamStores()
    {
        boxes.init(boxDir.path());
        BoxStore::setInstance(&boxes);
        PrefService::setInstance(&prefs);
        installStorage();
        prefs.setActivePackageSource([] { return std::optional<qint64>(12); });
        ActiveUserService::instance().setLocalUserId(learner);
        awaitTask(prefs.saveActiveUserId(learner));
        // Opens the user database, so that its tables exist from the start.
        awaitTask(QuestionAttemptDb().fetchAll());
        server.start();
        qputenv("BP_MAIN_SERVER", server.url(QStringLiteral("/")).toString().toUtf8());
        AppSettings::resetServerOverrides();
    }
    ~ExamStores()
    {
        qunsetenv("BP_MAIN_SERVER");
        AppSettings::resetServerOverrides();
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);
    }

    // Lets every job already asked of the user database end, with what follows it on this
    // thread: the database runs its jobs one at a time, in order, so a read asked now ends after
    // them.
    void awaitQueuedJobs() { awaitTask(QuestionAttemptDb().fetchAll()); }

    qint64 count(const QString &sql, const QVariantList &values = {})
    {
        dbtest::DirectConnection file(db.path());
        return file.scalar(sql, values).toLongLong();
    }

    dbtest::TempUserDb db;
    QTemporaryDir boxDir;
    BoxStore boxes;
    PrefService prefs;
    StandInServer server;
};

// What the review pages stand on while it lives: the exam's stores, an installed AppState and a
// question bank as every exam content's reader.
struct ReviewStage
{
    ReviewStage() { AppState::setInstance(&appState); }
    ~ReviewStage() { AppState::setInstance(nullptr); }
    ReviewStage(const ReviewStage &) = delete;
    ReviewStage &operator=(const ReviewStage &) = delete;

    ExamStores stores;
    AppState appState;
    banktest::QuestionBank<> content;
};

}
