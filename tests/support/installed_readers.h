#pragma once

#include "content/readers/file_reader.h"
#include "model/packages/package.h"

#include <functional>
#include <memory>

// Readers made by a function: the installed reader service while it lives, FileReaderFactory (what
// FileReader::make gives) or PrepareReaders (what the preparation pages read).
template <typename Readers = FileReaderFactory>
class InstalledReaders final : public Readers
{
public:
    using Make = std::function<std::unique_ptr<FileReader>(qint64 examContentId)>;

    explicit InstalledReaders(Make make)
        : _make(std::move(make))
    {
        Readers::setInstance(this);
    }
    ~InstalledReaders() override { Readers::setInstance(nullptr); }
    InstalledReaders(const InstalledReaders &) = delete;
    InstalledReaders &operator=(const InstalledReaders &) = delete;

    std::unique_ptr<FileReader> makeReader(qint64 examContentId) override { return _make(examContentId); }

private:
    Make _make;
};

// The active package a function gives: the ActivePackageSource while it lives.
class InstalledActivePackage final : public ActivePackageSource
{
public:
    using Give = std::function<std::shared_ptr<Package>()>;

    explicit InstalledActivePackage(Give give)
        : _give(std::move(give))
    {
        setInstance(this);
    }
    ~InstalledActivePackage() override { setInstance(nullptr); }
    InstalledActivePackage(const InstalledActivePackage &) = delete;
    InstalledActivePackage &operator=(const InstalledActivePackage &) = delete;

    std::shared_ptr<Package> package() const override { return _give(); }

private:
    Give _give;
};
