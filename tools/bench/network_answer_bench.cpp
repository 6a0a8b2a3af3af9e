// The server client's reading of large answers from a local stand-in server: the longest time the
// event loop stood still while a 64 MiB answer past the JSON answer limit was refused (length
// announced, and not) and while an answer just within the limit was read and parsed, against a bare
// GET of the same answer through the same network access that only reads the bytes.
//   network_answer_bench [runs]
#include "../../tests/support/stand_in_server.h"
#include "bench_support.h"

#include "core/init/app_settings.h"
#include "core/network/network_request.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A JSON array of numbers of about that size.
QByteArray jsonArray(qint64 size)
{
    QByteArray body;
    body.reserve(size);
    body += '[';
    while (body.size() < size - 9)
        body += "1234567,";
    body += "1]";
    return body;
}

// The longest gap between two turns of the event loop while `run` runs it, in milliseconds.
double longestStall(const std::function<void()> &run)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start();
    run();
    tick.stop();
    return double(std::max(longest, clock.elapsed() - last));
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;

    struct Case
    {
        const char *name;
        qint64 size;
        bool announced;
    };
    const qint64 huge = qint64(64) * 1024 * 1024;
    const std::vector<Case> cases = {
        { "64 MiB, length announced (refused)", huge, true },
        { "64 MiB, no length (refused)", huge, false },
        { "just within the limit (read and parsed)", AppSettings::jsonAnswerLimit() - 1024, false },
    };
    std::printf("longest stall of the event loop over %d runs each\n", runs);
    for (const Case &each : cases) {
        StandInServer server;
        if (!server.start()) {
            std::fprintf(stderr, "no port for the stand-in server\n");
            return 1;
        }
        StandInServer::Reply reply = StandInServer::Reply::json(jsonArray(each.size));
        reply.noLength = !each.announced;
        server.on(QStringLiteral("/api/large"), reply);
        const QString url = server.url(QStringLiteral("/api/large")).toString();

        std::vector<double> client;
        std::vector<double> bare;
        for (int run = 0; run < runs; ++run) {
            client.push_back(longestStall([&] {
                const ServerResult<PlainAnswer> result = bench::wait(NetworkRequest::getFor<PlainAnswer>(url));
                (void)result;
            }));
            bare.push_back(longestStall([&] {
                QNetworkReply *raw = NetworkRequest::accessManager().get(QNetworkRequest(QUrl(url)));
                qint64 taken = 0;
                QObject::connect(raw, &QNetworkReply::readyRead, raw,
                                 [raw, &taken] { taken += raw->readAll().size(); });
                while (!raw->isFinished())
                    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
                taken += raw->readAll().size();
                raw->deleteLater();
            }));
        }
        std::printf("%-42s client %s; bare GET %s\n", each.name, bench::spread(client).constData(),
                    bench::spread(bare).constData());
    }
    return 0;
}
