#pragma once

#include <QString>

#include <vector>

// The check of subjects in an extraction's staging folder, before anything moves into the exam
// content folder (run as ExtractZipFile's staging check, on its worker): downloads check the
// subject they fetched, imports every subject the zip holds.
class StagedSubject
{
public:
    // A subject counts as installed only when its sessions file is there and decodes and its
    // course file decodes: the course file's version, else an AppError saying what is wrong.
    static qint64 check(const QString &staging, qint64 courseId);
    // The subjects with a course, sessions or topics file in the staging folder, in ascending id.
    static std::vector<qint64> courseIds(const QString &staging);
};
