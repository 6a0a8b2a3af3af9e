#include "content_stand_in.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

const QString kPackagesPath = QStringLiteral("/api/contents/packages");

StandInServer::Reply textReply(int status, const QByteArray &text)
{
    StandInServer::Reply reply;
    reply.status = status;
    reply.body = text;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    return reply;
}

// GET /api/topics/<topic id>/topic-questions?number_of_questions=<n>: n made-up objective
// questions of the topic (at most 50), in the envelope {success, message, data}.
StandInServer::Reply topicQuestionsReply(qint64 topicId, const QUrlQuery &query)
{
    const int asked = query.queryItemValue(QStringLiteral("number_of_questions")).toInt();
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (int i = 1; i <= std::clamp(asked, 0, 50); ++i) {
        const std::string n = std::to_string(i);
        data.push_back({ { "id", topicId * 1000 + i }, { "topic_id", topicId }, { "question", "<p>Practice question " + n + " of this topic.</p>" },
                         { "question_no", i }, { "option_a", "First choice" }, { "option_b", "Second choice" },
                         { "option_c", "Third choice" }, { "option_d", "Fourth choice" }, { "answer", std::string(1, char('A' + i % 4)) },
                         { "created_at", "2026-12-01 09:00:00" } });
    }
    const nlohmann::ordered_json answer { { "success", true }, { "message", "Questions retrieved" }, { "data", data } };
    return StandInServer::Reply::json(QByteArray::fromStdString(answer.dump()));
}

// POST /api/theory-questions/evaluate: marks written answers without any real marking, so the
// theory road can be tried end to end. Each answer of {"theory_questions": [{id, attempt}]} gets
// 10 per cent per word, at most 100, with a comment saying how it was counted. A body that cannot
// be read answers 422.
StandInServer::Reply markTheoryAnswers(const QByteArray &body)
{
    const nlohmann::ordered_json request = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    if (!request.is_object() || !request.contains("theory_questions") || !request["theory_questions"].is_array())
        return StandInServer::Reply::json(R"({"success":false,"message":"theory_questions is required"})", 422);
    nlohmann::ordered_json marks = nlohmann::ordered_json::array();
    for (const auto &answer : request["theory_questions"]) {
        if (!answer.is_object() || !answer.contains("id") || !answer["id"].is_number_integer()
            || !answer.contains("attempt") || !answer["attempt"].is_string())
            return StandInServer::Reply::json(R"({"success":false,"message":"Each answer needs an id and an attempt"})", 422);
        const QString text = QString::fromStdString(answer["attempt"].get<std::string>()).simplified();
        const qsizetype words = text.isEmpty() ? 0 : text.count(QLatin1Char(' ')) + 1;
        nlohmann::ordered_json mark;
        mark["question_id"] = answer["id"];
        mark["score"] = std::min<qsizetype>(100, words * 10);
        mark["comment"] = QStringLiteral("Stand-in marking: %1 word(s), 10 percent each.").arg(words).toStdString();
        marks.push_back(std::move(mark));
    }
    nlohmann::ordered_json reply;
    reply["success"] = true;
    reply["message"] = "Questions evaluated";
    reply["data"] = std::move(marks);
    return StandInServer::Reply::json(QByteArray::fromStdString(reply.dump()));
}

} // namespace

ContentStandIn::ContentStandIn(Options options, QObject *parent)
    : QObject(parent)
    , _options(std::move(options))
{
    // The stand-in answers a path with what was scripted for it when the request has been
    // announced: script each request's answer from the files as they are now.
    connect(&_server, &StandInServer::requestReceived, this, [this](const StandInServer::Request &request) {
        const StandInServer::Reply reply = replyFor(request);
        _server.on(request.path, reply);
        _server.clearRequests(); // a long-running server keeps no history
        emit served(QStringLiteral("%1 %2 -> %3 (%4 bytes)")
                        .arg(QString::fromLatin1(request.method), QString::fromUtf8(request.target))
                        .arg(reply.status)
                        .arg(reply.body.size()));
    });
}

bool ContentStandIn::start(quint16 port)
{
    return _server.start(port);
}

QUrl ContentStandIn::baseUrl() const
{
    return _server.url(QStringLiteral("/"));
}

std::optional<QByteArray> ContentStandIn::catalogue(QString *error) const
{
    const auto fail = [error](const QString &reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QFile file(_options.catalogue);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: cannot be read").arg(_options.catalogue));
    nlohmann::ordered_json packages = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (!packages.is_array())
        return fail(QStringLiteral("%1: not a JSON array").arg(_options.catalogue));
    for (auto &package : packages) {
        if (!package.is_object() || !package.contains("exam_contents") || !package["exam_contents"].is_array())
            continue;
        for (auto &examContent : package["exam_contents"]) {
            if (!examContent.is_object() || !examContent.contains("courses") || !examContent["courses"].is_array())
                continue;
            for (auto &course : examContent["courses"]) {
                if (!course.is_object() || !course.contains("id") || !course["id"].is_number_integer())
                    continue;
                const QString zip = zipFile(course["id"].get<qint64>());
                if (!zip.isEmpty())
                    course["file_size"] = QFileInfo(zip).size();
            }
        }
    }
    return QByteArray::fromStdString(packages.dump(2));
}

QString ContentStandIn::zipFile(qint64 courseId) const
{
    const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    const QDir zips(_options.zips);
    for (const QFileInfo &folder : zips.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!number.match(folder.fileName()).hasMatch())
            continue;
        const QFileInfo zip(folder.absoluteFilePath() + QStringLiteral("/%1.zip").arg(courseId));
        if (zip.isFile())
            return zip.absoluteFilePath();
    }
    return {};
}

StandInServer::Reply ContentStandIn::replyFor(const StandInServer::Request &request) const
{
    if (request.path == QLatin1String("/api/theory-questions/evaluate"))
        return request.method == "POST" ? markTheoryAnswers(request.body) : textReply(405, "Method Not Allowed");
    if (request.method != "GET")
        return textReply(405, "Method Not Allowed");
    if (request.path == kPackagesPath) {
        QString error;
        const std::optional<QByteArray> body = catalogue(&error);
        return body ? StandInServer::Reply::json(*body) : textReply(500, error.toUtf8());
    }
    static const QRegularExpression download(QStringLiteral("^/api/contents/courses/([0-9]+)/download$"));
    if (const auto match = download.match(request.path); match.hasMatch()) {
        QFile zip(zipFile(match.captured(1).toLongLong()));
        if (zip.fileName().isEmpty() || !zip.open(QIODevice::ReadOnly))
            return textReply(404, "No such course");
        StandInServer::Reply reply;
        reply.body = zip.readAll();
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/zip")));
        reply.noLength = _options.zipsWithoutLength;
        reply.cutOffAfter = _options.zipCutOffAfter;
        reply.stallAfter = _options.zipStallAfter;
        return reply;
    }
    static const QRegularExpression topicQuestions(QStringLiteral("^/api/topics/([0-9]+)/topic-questions$"));
    if (const auto match = topicQuestions.match(request.path); match.hasMatch())
        return topicQuestionsReply(match.captured(1).toLongLong(), request.query);
    return textReply(404, "Not Found");
}
