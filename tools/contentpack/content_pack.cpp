/*
 * Turns a folder of numbered exam contents, each with questions and images, into enciphered asset
 * files and one zip per course. build() empties the outputs, has the formulas of all contents
 * typeset in one batch and then hands each folder to buildExamContent(), which reads it into
 * memory before it writes. The typeset formulas wait in _typeset between these steps, so
 * typesetFormulas() has to run before formulasJson() looks them up. Problems are gathered in
 * _errors, mostly without stopping the work, and finished paths in _written; a build has succeeded
 * only if _errors stays empty.
 */
#include "content_pack.h"

#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/display/html_display_controller.h"
#include "content/readers/file_reader.h"
#include "model/json/json_fields.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>

#include <zip.h>

#include <list>

namespace {

struct Source
{
    // The maps are sorted by file name, so files are written in the same order on each run.
    QMap<QString, QByteArray> questions; // file name -> plain JSON bytes
    QMap<QString, QByteArray> images;    // file name -> image bytes (SVG already as PNG)
};

// Elements without an integer id are passed over: [{"id":4},{"id":"5"},7] gives just 4. A value
// that is not an array gives no ids, while text that cannot be parsed throws.
QList<qint64> idsOf(const QByteArray &json)
{
    QList<qint64> ids;
    const Json list = parseJson(json);
    if (!list.is_array())
        return ids;
    for (const Json &element : list) {
        if (element.is_object() && element.contains("id") && element["id"].is_number_integer())
            ids << element["id"].get<qint64>();
    }
    return ids;
}

// A short write counts as failure. The flush brings out errors of buffered data here, where they
// can still be returned, and not in the file's destructor.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// Failure is told through *error alone. Success does not clear it, so the caller must pass in an
// empty string.
QByteArray svgToPng(const QString &path, QString *error)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        *error = QStringLiteral("not a valid SVG");
        return {};
    }
    QSize size = renderer.defaultSize();
    // An SVG that states no usable size is drawn at 256 by 256.
    if (size.isEmpty())
        size = QSize(256, 256);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, which would show through wherever the SVG draws
    // nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        *error = QStringLiteral("could not be written as PNG");
    return png;
}

// Every string of a JSON value that holds MathML, in document order.
void mathStrings(const Json &json, QStringList &out)
{
    if (json.is_string()) {
        const std::string &text = json.get_ref<const std::string &>();
        // The whole string is kept, not just its formula, and the test is case-sensitive.
        if (text.find("<math") != std::string::npos)
            out << QString::fromStdString(text);
    } else if (json.is_array() || json.is_object()) {
        // Visits array elements and object values. Keys are not searched, and numbers, booleans
        // and nulls add nothing.
        for (const Json &element : json)
            mathStrings(element, out);
    }
}

// The hash makes a valid file name of 64 hex digits from TeX of any length and characters. It
// covers the TeX alone, so cached results survive a change of typesetter until the folder is
// emptied.
QString formulaCacheFile(const QString &folder, const QString &tex)
{
    return folder + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(tex.toUtf8(), QCryptographicHash::Sha256).toHex())
        + QStringLiteral(".svg");
}

} // namespace

// Keeps just the part after the last slash of the reader's path, so the pack writes the very name
// the reader asks for.
QString ContentPack::formulasFile(qint64 courseId)
{
    return FileReader::formulasFile(courseId).section(QLatin1Char('/'), -1);
}

// Throws on JSON that cannot be parsed, so callers catch AppError around it.
QStringList ContentPack::formulasOf(const QByteArray &json)
{
    QStringList htmls;
    mathStrings(parseJson(json), htmls);
    return HtmlDisplayController::formulasIn(htmls);
}

// Returns a function that owns copies of its settings and so may outlive this call. Each process
// gets a JSON array of TeX strings on its input and must answer with one object from TeX to
// typeset text. A failure of any process yields no result at all, with the reason in *error.
ContentPack::Typesetter ContentPack::nodeTypesetter(QString node, QString driverScript, QString typesetterScript,
                                                    int processes)
{
    return [=](const QStringList &texs, QString *error) -> std::optional<QHash<QString, QString>> {
        QHash<QString, QString> results;
        if (texs.isEmpty())
            return results;
        // The formulas are split between processes, each loading the typesetter once.
        const int count = std::max(1, std::min<int>(processes, int(texs.size() / 50) + 1));
        // With 8 processes allowed, 30 formulas use 1 process, 120 use 120 / 50 + 1 = 3, and 1000
        // would ask for 21 but are held to 8. At least one runs even if the setting is 0.
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < count; ++i) {
            Json batch = Json::array();
            // Deals the formulas out like cards: with 3 processes the first takes numbers 0, 3, 6
            // and so on, so neighbours in the list land in different batches.
            for (qsizetype at = i; at < texs.size(); at += count)
                batch.push_back(texs[at].toStdString());
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::SeparateChannels);
            process->start(node, { driverScript, typesetterScript });
            if (!process->waitForStarted()) {
                *error = QStringLiteral("%1 cannot be started").arg(node);
                return std::nullopt;
            }
            process->write(QByteArray::fromStdString(batch.dump()));
            // Marks the end of the input. A driver that reads to the end would otherwise wait
            // forever.
            process->closeWriteChannel();
            running.push_back(std::move(process));
        }
        for (const auto &process : running) {
            // Waits without a time limit, since a large batch may take long.
            process->waitForFinished(-1);
            // Both tests are needed: after a crash the exit code means nothing. Returning early
            // destroys the other processes, which QProcess kills if they still run.
            if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0) {
                *error = QStringLiteral("the typesetter failed: %1")
                             .arg(QString::fromUtf8(process->readAllStandardError()).trimmed());
                return std::nullopt;
            }
            try {
                const Json json = parseJson(process->readAllStandardOutput());
                for (auto it = json.begin(); it != json.end(); ++it)
                    results.insert(QString::fromStdString(it.key()),
                                   QString::fromStdString(it.value().get<std::string>()));
            } catch (const std::exception &) {
                *error = QStringLiteral("the typesetter's answer cannot be read");
                return std::nullopt;
            }
        }
        return results;
    };
}

// Looks for each formula in _typeset, then in the cache folder, and sends only the rest to the
// typesetter. False means the typesetter failed as a whole. A single formula missing from its
// answer is noted in _errors and the others are still kept.
bool ContentPack::typesetFormulas(const Options &options, const QStringList &texs)
{
    QStringList missing;
    for (const QString &tex : texs) {
        if (_typeset.contains(tex))
            continue;
        if (!options.formulaCache.isEmpty()) {
            QFile cached(formulaCacheFile(options.formulaCache, tex));
            // A cache file that cannot be opened simply counts as a miss.
            if (cached.open(QIODevice::ReadOnly)) {
                _typeset.insert(tex, QString::fromUtf8(cached.readAll()));
                continue;
            }
        }
        missing << tex;
    }
    if (missing.isEmpty())
        return true;
    QString error;
    const std::optional<QHash<QString, QString>> results = options.typesetter(missing, &error);
    if (!results) {
        _errors << QStringLiteral("formulas: %1").arg(error);
        return false;
    }
    if (!options.formulaCache.isEmpty())
        QDir().mkpath(options.formulaCache);
    for (const QString &tex : missing) {
        const auto it = results->constFind(tex);
        if (it == results->cend()) {
            _errors << QStringLiteral("formulas: %1 was not typeset").arg(tex);
            continue;
        }
        _typeset.insert(tex, *it);
        // Counts fresh results only, not those taken from the cache.
        ++_typesetCount;
        if (!options.formulaCache.isEmpty()) {
            // QSaveFile puts the file in place only on commit, so an interrupted run leaves no
            // half-written formula for a later run to take as cached. A failed write is noted, yet
            // the formula stays usable in this build.
            QSaveFile cached(formulaCacheFile(options.formulaCache, tex));
            if (!cached.open(QIODevice::WriteOnly) || cached.write(it->toUtf8()) < 0 || !cached.commit())
                _errors << QStringLiteral("%1: cannot be written").arg(cached.fileName());
        }
    }
    return true;
}

// A formula that was not typeset gets an empty text here. typesetFormulas() has noted it as an
// error by then, so the build fails anyway.
QByteArray ContentPack::formulasJson(const QStringList &texs) const
{
    Json formulas = Json::object();
    for (const QString &tex : texs)
        formulas[tex.toStdString()] = _typeset.value(tex).toStdString();
    return QByteArray::fromStdString(formulas.dump());
}

ContentPack::ContentPack(const MCrypt &cipher)
    : _cipher(cipher)
{
}

bool ContentPack::isEnciphered(const QString &questionsFileName)
{
    return !questionsFileName.startsWith(QLatin1String("classes"))
        && !questionsFileName.startsWith(QLatin1String("topic_classes"));
}

bool ContentPack::build(const Options &options)
{
    _errors.clear();
    _written.clear();
    // Checked before the outputs are cleared, so a mistyped source folder does not cost the former
    // results.
    const QDir source(options.source);
    if (!source.exists()) {
        _errors << QStringLiteral("%1: no such folder").arg(options.source);
        return false;
    }
    // The outputs belong to the tool: start from empty folders so that removed sources leave nothing behind.
    for (const QString &output : { options.assets, options.zips }) {
        // Deletes everything below both folders, so neither may contain the source.
        QDir(output).removeRecursively();
        if (!QDir().mkpath(output))
            _errors << QStringLiteral("%1: cannot be created").arg(output);
    }
    _typeset.clear();
    _typesetCount = 0;
    // Only folders named by digits alone are exam contents, and both passes below use the same
    // test. A folder "3" is built, "3_old" is passed over.
    const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    const QFileInfoList folders = source.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Every formula is typeset in one go, before the outputs are written.
    if (options.typesetter) {
        QStringList texs;
        for (const QFileInfo &entry : folders) {
            if (!number.match(entry.fileName()).hasMatch())
                continue;
            for (const QFileInfo &file : QDir(entry.absoluteFilePath() + QStringLiteral("/questions"))
                                             .entryInfoList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
                QFile in(file.absoluteFilePath());
                if (!in.open(QIODevice::ReadOnly))
                    continue; // reported by the build of its exam content
                try {
                    texs << formulasOf(in.readAll());
                } catch (const AppError &) {
                    // likewise
                }
            }
        }
        // Contents can share formulas, so duplicates go before the typesetter is asked.
        texs.removeDuplicates();
        // The outputs are already empty at this point, so a failed typesetter leaves them empty.
        if (!typesetFormulas(options, texs))
            return false;
    }
    for (const QFileInfo &entry : folders) {
        if (!number.match(entry.fileName()).hasMatch())
            continue;
        // The result is not needed: _errors decides below, and one bad folder does not keep the
        // next from being built.
        buildExamContent(options, entry.fileName().toLongLong(), entry.absoluteFilePath());
    }
    return _errors.isEmpty();
}

bool ContentPack::buildExamContent(const Options &options, qint64 examContentId, const QString &folder)
{
    // _errors also holds what earlier contents reported, so success here means that the count has
    // not grown.
    const int errorsBefore = int(_errors.size());
    Source content;

    const QDir questions(folder + QStringLiteral("/questions"));
    for (const QFileInfo &file : questions.entryInfoList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
        QFile in(file.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly)) {
            _errors << QStringLiteral("%1: cannot be read").arg(file.filePath());
            continue;
        }
        const QByteArray bytes = in.readAll();
        try {
            const Json json = parseJson(bytes);
            // course_12.json must hold one object. The rest, such as course_12_topics.json, must
            // hold an array.
            const bool single = file.fileName().contains(QRegularExpression(QStringLiteral("^course_[0-9]+\\.json$")));
            if (single ? !json.is_object() : !json.is_array())
                throw JsonFormatError(single ? QStringLiteral("expected one object")
                                             : QStringLiteral("expected an array"));
        } catch (const AppError &error) {
            _errors << QStringLiteral("%1: %2").arg(file.filePath(), error.message());
            continue;
        }
        content.questions.insert(file.fileName(), bytes);
    }

    const QDir images(folder + QStringLiteral("/images"));
    for (const QFileInfo &file : images.entryInfoList(QDir::Files, QDir::Name)) {
        QString name = file.fileName();
        QByteArray bytes;
        if (file.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
            QString error;
            bytes = svgToPng(file.absoluteFilePath(), &error);
            if (!error.isEmpty()) {
                _errors << QStringLiteral("%1: %2").arg(file.filePath(), error);
                continue;
            }
            // Only the last suffix is replaced: session3_a.b.svg becomes session3_a.b.png.
            name = file.completeBaseName() + QStringLiteral(".png");
        } else {
            QFile in(file.absoluteFilePath());
            if (!in.open(QIODevice::ReadOnly)) {
                _errors << QStringLiteral("%1: cannot be read").arg(file.filePath());
                continue;
            }
            bytes = in.readAll();
        }
        // Images come in name order and a later one replaces an earlier one of the same name, so
        // with x.png and x.svg both present the drawn SVG wins.
        content.images.insert(name, bytes);
    }

    // Finds the courses by their files: course_7.json, course_7_sessions.json and
    // course_7_topics.json all give 7, and the set keeps it once. course_session_7_questions.json
    // does not match.
    const QRegularExpression courseFile(QStringLiteral("^course_([0-9]+)(_sessions|_topics)?\\.json$"));
    QSet<qint64> courseIds;
    for (const QString &name : content.questions.keys()) {
        const auto match = courseFile.match(name);
        if (match.hasMatch())
            courseIds.insert(match.captured(1).toLongLong());
    }

    // The formulas each subject's files show, typeset.
    if (options.typesetter) {
        for (const qint64 courseId : courseIds) {
            const QString prefix = QStringLiteral("course_%1").arg(courseId);
            QStringList files { prefix + QStringLiteral(".json"), prefix + QStringLiteral("_sessions.json"),
                                prefix + QStringLiteral("_topics.json") };
            try {
                // The session list names the question files that belong to the course. Without
                // such a list the "[]" stands in and gives no sessions.
                for (const qint64 sessionId :
                     idsOf(content.questions.value(prefix + QStringLiteral("_sessions.json"), "[]")))
                    files << QStringLiteral("course_session_%1_questions.json").arg(sessionId)
                          << QStringLiteral("course_session_%1_theory_questions.json").arg(sessionId);
                QStringList texs;
                for (const QString &name : files) {
                    if (content.questions.contains(name))
                        texs << formulasOf(content.questions.value(name));
                }
                texs.removeDuplicates();
                // Added among the questions, so from here on it is enciphered, written and zipped
                // like a source file. A course without formulas gets no such file.
                if (!texs.isEmpty())
                    content.questions.insert(formulasFile(courseId), formulasJson(texs));
            } catch (const AppError &error) {
                _errors << QStringLiteral("%1: %2").arg(prefix, error.message());
            }
        }
    }

    const auto packaged = [this](const QString &name, const QByteArray &plain) {
        return isEnciphered(name) ? _cipher.encryptData(plain) : plain;
    };

    // Built-in contents are also written as loose files. They share one questions and one images
    // folder, so equal file names from two contents overwrite each other.
    if (options.builtIn.contains(examContentId)) {
        for (auto it = content.questions.cbegin(); it != content.questions.cend(); ++it) {
            const QString path = FileHandler::confinedPath(options.assets + QStringLiteral("/questions"), it.key());
            if (path.isEmpty() || !writeFile(path, packaged(it.key(), it.value())))
                _errors << QStringLiteral("%1: cannot be written").arg(path);
            else
                _written << path;
        }
        // Images are written as they are, without the cipher.
        for (auto it = content.images.cbegin(); it != content.images.cend(); ++it) {
            const QString path = FileHandler::confinedPath(options.assets + QStringLiteral("/images"), it.key());
            if (path.isEmpty() || !writeFile(path, it.value()))
                _errors << QStringLiteral("%1: cannot be written").arg(path);
            else
                _written << path;
        }
    }

    // Exam content 5 is never offered for download.
    if (examContentId == 5)
        return int(_errors.size()) == errorsBefore;

    // These lists belong to the exam content as a whole, so each course's zip carries those that
    // exist.
    const QString classes[] = {
        QStringLiteral("classes_%1.json").arg(examContentId),
        QStringLiteral("classes.json"),
        QStringLiteral("topic_classes_%1.json").arg(examContentId),
        QStringLiteral("topic_classes.json"),
    };

    // A QSet has no fixed order. Sorting gives the same order of zips and of _written on each run.
    QList<qint64> sortedIds(courseIds.begin(), courseIds.end());
    std::sort(sortedIds.begin(), sortedIds.end());
    for (const qint64 courseId : sortedIds) {
        const QString prefix = QStringLiteral("course_%1").arg(courseId);
        // Keyed by entry name, so adding a file twice leaves one entry in the zip.
        QMap<QString, QByteArray> entries; // entry name -> packaged bytes
        const auto addQuestionsFile = [&](const QString &name) {
            if (content.questions.contains(name))
                entries.insert(QStringLiteral("questions/") + name, packaged(name, content.questions.value(name)));
        };
        addQuestionsFile(prefix + QStringLiteral(".json"));
        addQuestionsFile(prefix + QStringLiteral("_sessions.json"));
        addQuestionsFile(prefix + QStringLiteral("_topics.json"));
        addQuestionsFile(formulasFile(courseId));
        for (const QString &name : classes)
            addQuestionsFile(name);

        QStringList imagePrefixes;
        try {
            for (const qint64 sessionId :
                 idsOf(content.questions.value(prefix + QStringLiteral("_sessions.json"), "[]"))) {
                addQuestionsFile(QStringLiteral("course_session_%1_questions.json").arg(sessionId));
                addQuestionsFile(QStringLiteral("course_session_%1_theory_questions.json").arg(sessionId));
                // The closing underscore matters: "session1_" does not take in session12_x.png.
                imagePrefixes << QStringLiteral("session%1_").arg(sessionId);
            }
            for (const qint64 topicId : idsOf(content.questions.value(prefix + QStringLiteral("_topics.json"), "[]")))
                imagePrefixes << QStringLiteral("topic%1_").arg(topicId);
        } catch (const AppError &error) {
            // A course whose lists cannot be read gets no zip, and the next course goes on.
            _errors << QStringLiteral("%1: %2").arg(prefix, error.message());
            continue;
        }
        // Packs the images whose name starts with one of the course's sessions or topics. An image
        // that matches none is left out of this zip.
        for (auto it = content.images.cbegin(); it != content.images.cend(); ++it) {
            for (const QString &imagePrefix : imagePrefixes) {
                if (it.key().startsWith(imagePrefix)) {
                    entries.insert(QStringLiteral("images/") + it.key(), it.value());
                    break;
                }
            }
        }

        // Course 17 of exam content 3 goes to 3/17.zip below the zips folder.
        const QString zipPath = QStringLiteral("%1/%2/%3.zip").arg(options.zips).arg(examContentId).arg(courseId);
        QDir().mkpath(QFileInfo(zipPath).absolutePath());
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!archive) {
            _errors << QStringLiteral("%1: cannot be created").arg(zipPath);
            continue;
        }
        bool ok = true;
        std::list<QByteArray> keep; // the bytes must live until zip_close
        for (auto it = entries.cbegin(); it != entries.cend() && ok; ++it) {
            keep.push_back(it.value());
            // The closing 0 tells libzip not to free the buffer. It does not copy it either, so
            // keep holds the bytes.
            zip_source_t *data =
                zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
            if (!data
                || zip_file_add(archive, it.key().toUtf8().constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                    < 0) {
                // libzip takes over the source only when adding succeeds, so after a failure it is
                // still ours to free.
                if (data)
                    zip_source_free(data);
                ok = false;
            }
        }
        if (!ok || zip_close(archive) != 0) {
            if (ok)
                zip_discard(archive);
            _errors << QStringLiteral("%1: cannot be written").arg(zipPath);
            continue;
        }
        _written << zipPath;
    }
    return int(_errors.size()) == errorsBefore;
}
