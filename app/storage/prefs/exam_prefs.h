#pragma once

#include "model/packages/package_stores.h"

#include <QFuture>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <optional>
#include <vector>

class Box;
class EncodedBoxText;
class PrefBox;

// What the active learner keeps per package: the unfinished exam of the active package and the
// preferred subjects of each exam content. Each fails with StateError when no learner (or, for
// the exam, no package) is active.
//
// The unfinished exam is stored whole under its key, and what changed since under numbered keys
// beside it ("<key>:1", "<key>:2", ...), each a JSON Patch of the exam's JSON: a change costs a
// write of its own size, and reading applies the changes in their order. Storing the exam whole
// drops its changes in the same write, so a stored exam is never read with changes of another.
// Reading takes only what the running exam writes (ExamController): "add" operations of the time
// left, a question's activity and a subject's answer count, in at most 4 096 changes that together
// weigh no more than the exam's own text, building an exam of at most jsonValueLimit() values
// (counted without recursion). Anything else is a damaged exam: logged, removed, read as nothing.
class ExamPrefs
{
public:
    using Json = nlohmann::ordered_json;

    explicit ExamPrefs(PrefBox &box);

    // The id of the active package (App.appState.package); the app core installs it.
    void setActivePackageSource(std::function<std::optional<qint64>()> source) { _activePackage = std::move(source); }
    bool hasActivePackageSource() const { return static_cast<bool>(_activePackage); }

    // The unfinished exam of the active learner and package, as the exam's JSON.
    QCoro::Task<void> saveExam(Json exam);
    // The same in two halves: the exam's text for the box, made on any thread, then stored
    // without encoding it again.
    static EncodedBoxText encodeExam(const Json &exam);
    QCoro::Task<void> saveEncodedExam(EncodedBoxText exam);
    // Change number `number` (counting from 1) since the exam was stored whole: the text of a
    // JSON Patch (RFC 6902) of its JSON.
    QCoro::Task<void> saveExamChange(int number, EncodedBoxText change);
    // Nothing when absent; an unreadable or damaged exam is logged, removed and reads as nothing.
    QCoro::Task<std::optional<Json>> getExam();
    QCoro::Task<bool> hasPendingExam();
    QCoro::Task<void> removeExam();

    // Unreadable stored choices are reported and read as none.
    QCoro::Task<SubjectChoices> getSubjects(qint64 packageId, qint64 examContentId);
    QCoro::Task<void> setSubjects(qint64 packageId, qint64 examContentId, SubjectChoices subjects);

private:
    QCoro::Task<QString> activeExamKey();
    // The keys of the changes stored beside the exam under key, in the order they apply.
    static std::vector<QString> changeKeys(const Box &box, const QString &key);
    // Removes the exam under key with its changes, in one write.
    static QFuture<void> removeExamAt(Box &box, const QString &key);
    QCoro::Task<QString> subjectsKey(qint64 packageId, qint64 examContentId);

    PrefBox &_box;
    std::function<std::optional<qint64>()> _activePackage;
};
