#pragma once

#include "model/json/json_fields.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorofwd.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// Loading of content files, shared by the readers. Everything here is synchronous and meant for a
// worker thread; runOffThread() carries a call there and its result or exception back.
class ContentFiles
{
public:
    // The UTF-8 text of a file, deciphered when asked. None for a missing or unreadable file,
    // malformed UTF-8 in a plain file, or text that does not decipher. Never throws.
    static std::optional<QByteArray> load(const QString &path, bool decrypt);

    // load() decoded as JSON. nullptr when load() gives none; a JsonFormatError when the text is
    // not JSON. Decoded files are kept in a small cache keyed by path, size and modification
    // time, so a paper read twice in a row is neither deciphered nor parsed twice.
    // emptyAsList: empty text counts as an empty array (the sessions file).
    static std::shared_ptr<const Json> loadJson(const QString &path, bool decrypt, bool emptyAsList = false);

    // Drops every cached file. Called when content is extracted or imported.
    static void contentChanged();
    // Counts the calls of contentChanged(), so that a holder of texts made from content files can
    // tell that they may be stale.
    static quint64 generation();
};

// A file's array decoded element by element with the record's JSON reader; none when the file
// gives none. A file that is not an array of such records raises the decoding error.
template <typename T>
std::optional<std::vector<T>> decodeListFile(const QString &path, bool decrypt, bool emptyAsList = false)
{
    const std::shared_ptr<const Json> json = ContentFiles::loadJson(path, decrypt, emptyAsList);
    if (!json)
        return std::nullopt;
    return jsonfields::readValue<std::vector<T>>(*json, path.section(QLatin1Char('/'), -1));
}

// A file's one object decoded with the record's JSON reader; none when the file gives none.
template <typename T>
std::optional<T> decodeObjectFile(const QString &path, bool decrypt)
{
    const std::shared_ptr<const Json> json = ContentFiles::loadJson(path, decrypt);
    if (!json)
        return std::nullopt;
    return jsonfields::readValue<T>(*json, path.section(QLatin1Char('/'), -1));
}

namespace contentdetail {

template <typename Result>
struct Outcome
{
    std::shared_ptr<Result> value;
    std::exception_ptr error;
};

template <typename Result>
QCoro::Task<Result> awaitOutcome(QFuture<Outcome<Result>> future)
{
    Outcome<Result> outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

} // namespace contentdetail

// Runs fn on the thread pool and awaits it; its exception is rethrown to the awaiting coroutine.
// Not a coroutine itself: fn is handed to the pool at once. A caller inside a coroutine names a
// capturing closure before the co_await that passes it (g++ 12 destroys the captures of a closure
// written inside a co_await expression twice).
template <typename Fn>
QCoro::Task<std::invoke_result_t<Fn>> runOffThread(Fn fn)
{
    using Result = std::invoke_result_t<Fn>;
    using Outcome = contentdetail::Outcome<Result>;
    QFuture<Outcome> future = QtConcurrent::run([fn = std::move(fn)]() mutable -> Outcome {
        try {
            return { std::make_shared<Result>(fn()), nullptr };
        } catch (...) {
            return { nullptr, std::current_exception() };
        }
    });
    return contentdetail::awaitOutcome<Result>(std::move(future));
}

// The tasks the readers await. Plain functions (not coroutines) that hand the work to the pool.
template <typename T>
QCoro::Task<std::optional<std::vector<T>>> readListOrNone(QString path, bool decrypt)
{
    return runOffThread([path = std::move(path), decrypt] { return decodeListFile<T>(path, decrypt); });
}

// none reads as an empty list; emptyAsList: empty text too.
template <typename T>
QCoro::Task<std::vector<T>> readList(QString path, bool decrypt, bool emptyAsList = false)
{
    return runOffThread([path = std::move(path), decrypt, emptyAsList] {
        return decodeListFile<T>(path, decrypt, emptyAsList).value_or(std::vector<T>());
    });
}

template <typename T>
QCoro::Task<std::optional<T>> readObject(QString path, bool decrypt)
{
    return runOffThread([path = std::move(path), decrypt] { return decodeObjectFile<T>(path, decrypt); });
}
