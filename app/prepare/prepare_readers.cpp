#include "prepare_readers.h"

#include "content/readers/file_reader.h"

namespace {

PrepareReaders::Factory &readerFactory()
{
    static PrepareReaders::Factory factory;
    return factory;
}

}

std::unique_ptr<FileReader> PrepareReaders::make(qint64 examContentId)
{
    if (readerFactory())
        return readerFactory()(examContentId);
    return FileReader::make(examContentId);
}

void PrepareReaders::setFactory(Factory factory)
{
    readerFactory() = std::move(factory);
}
