#pragma once

#include <QString>

#include <functional>
#include <memory>

class FileReader;
class Package;

// The app-wide state's active package, or none.
std::shared_ptr<Package> activePackageOfState();
// The candidate name of a new exam: the learner's username, or "User" without one.
QString candidateName();

// How the preparation pages get the content reader of an exam content: FileReader::make unless a
// factory is installed (tests install readers over fixtures).
class PrepareReaders
{
public:
    using Factory = std::function<std::unique_ptr<FileReader>(qint64 examContentId)>;
    static std::unique_ptr<FileReader> make(qint64 examContentId);
    // An empty factory restores FileReader::make.
    static void setFactory(Factory factory);
};
