#pragma once

#include "support/replaceable.h"

#include <QString>

#include <memory>

class FileReader;
class Package;

// The app-wide state's active package, or none.
std::shared_ptr<Package> activePackageOfState();
// The candidate name of a new exam: the learner's username, or "User" without one.
QString candidateName();

// How the preparation pages get the content reader of an exam content: FileReader::make, unless
// tests install readers over fixtures.
class PrepareReaders : public Replaceable<PrepareReaders>
{
public:
    virtual ~PrepareReaders() = default;

    // The reader as the installed PrepareReaders makes it.
    static std::unique_ptr<FileReader> make(qint64 examContentId) { return instance().makeReader(examContentId); }

    virtual std::unique_ptr<FileReader> makeReader(qint64 examContentId);

private:
    friend Replaceable<PrepareReaders>;
    static PrepareReaders &processDefault();
};
