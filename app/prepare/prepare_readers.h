#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class FileReader;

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
