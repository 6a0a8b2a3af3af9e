/*
 * Turns the two word list files into one checked dictionary. load() calls read() when nothing is
 * cached; read() takes both lists through loadWords(), validates them together and only then
 * builds the result. Every failure is thrown before the cache is assigned.
 */
#include "word_dictionary_repository.h"

#include "model/json/json_fields.h"
#include "support/asset_folder.h"

#include <QFile>
#include <qcoro/qcorotask.h>

QStringList WordDictionaryRepository::loadWords(const QString &assetPath)
{
    const QString path = AssetFolder::filePath(assetPath);
    QFile file(path);
    // An asset without a path and a file that does not open give the same error, which names the
    // asset.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Unable to load asset: ") + assetPath);
    const QByteArray bytes = file.readAll();
    Json json;
    try {
        json = parseJson(bytes);
    } catch (const JsonFormatError &) {
        throw WordListFormatError(assetPath + QStringLiteral(" must contain a JSON array."));
    }
    if (!json.is_array())
        throw WordListFormatError(assetPath + QStringLiteral(" must contain a JSON array."));
    QStringList words;
    words.reserve(qsizetype(json.size()));
    for (const Json &entry : json) {
        if (!entry.is_string())
            throw WordListFormatError(assetPath + QStringLiteral(" contains a non-text entry."));
        words.append(QString::fromStdString(entry.get_ref<const std::string &>()));
    }
    return words;
}

std::shared_ptr<const WordDictionary> WordDictionaryRepository::read(const WordDictionaryValidation &validation)
{
    const QStringList answers = loadWords(AnswersAsset);
    const QStringList accepted = loadWords(AcceptedGuessesAsset);
    const QStringList errors = validation.validate(answers, accepted);
    // The validation collects every fault, but only the first reaches the caller.
    if (!errors.isEmpty())
        throw WordListFormatError(errors.first());
    auto dictionary = std::make_shared<WordDictionary>();
    dictionary->answers = answers;
    dictionary->acceptedWords.reserve(accepted.size() + answers.size());
    for (const QString &word : accepted)
        dictionary->acceptedWords.insert(word);
    // Answers are added too, so an answer absent from the accepted list can still be guessed. The
    // set drops words found in both lists.
    for (const QString &word : answers)
        dictionary->acceptedWords.insert(word);
    return dictionary;
}

QCoro::Task<std::shared_ptr<const WordDictionary>> WordDictionaryRepository::load()
{
    // Nothing is awaited, so the first load reads and checks the files before it returns to the
    // caller.
    if (!_cached)
        _cached = read(_validation);
    // A copy: g++ 12 moves from a member named in co_return, which would empty the cache.
    std::shared_ptr<const WordDictionary> dictionary = _cached;
    co_return dictionary;
}
