#pragma once

#include <QtGlobal>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class CourseStatus;
class ExamContent;
class Package;

// Recomputes packages' download state from what is on disk, and reads the default catalogue.
class PackageHandler
{
public:
    // The built-in catalogue "assets/json/all_packages.json"; raises when it is missing or not
    // a JSON array of packages.
    static QCoro::Task<std::vector<Package>> getDefaultPackages();

    // Recomputes the package as it was handed over and puts the result into the same object,
    // starts putting it into the package box (not awaited) and returns the same object. The
    // object's records are replaced: nothing may keep a pointer into them across the call (the
    // download queue names its subjects by their ids). Reads that overlapped an extraction are
    // made again.
    QCoro::Task<std::shared_ptr<Package>> processSinglePackage(std::shared_ptr<Package> package);
    // An empty list: every stored package, recomputed, stored again and returned. A fetched
    // list: each package recomputed against the disk, so that storing it keeps the installed
    // state of the subjects on this device; the caller stores it.
    QCoro::Task<std::vector<std::shared_ptr<Package>>> processPackages(std::vector<std::shared_ptr<Package>> packages);

    // Deletes the subject's zip file when present and clears its archived and downloaded flags
    // (in memory; the caller stores the package). The subject must outlive the call.
    static QCoro::Task<void> deleteCourseFile(CourseStatus &course);

    // The recomputation: every exam content but 5, per subject: installed (sessions file in the
    // exam content folder or among the built-in assets), installed version (the course file's
    // version, else 0), archived flag (zip present) of subjects not installed; then downloadStatus.
    // Each works on a copy of what it is given and returns it recomputed, so nothing the caller
    // owns is held across the reads.
    static QCoro::Task<Package> recompute(Package package);
    static QCoro::Task<ExamContent> recomputeExamContent(ExamContent examContent);
    // Whether the subject's sessions file is in its exam content folder or among the built-in
    // assets: what counts as installed.
    static bool isCourseInstalled(qint64 examContentId, qint64 courseId);
};
