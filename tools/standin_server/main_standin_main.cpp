// main_standin: the stand-in main server for tests and first runs on a fresh machine.
//   main_standin [--port 8767]
// Listens on 127.0.0.1 only, keeps what is posted in memory and logs each request to stdout.
// Point the application at it with BP_MAIN_SERVER=http://127.0.0.1:<port>/ (or the entry option
// --main-server). Never shipped.
#include "main_stand_in.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The centres' logos are drawn with QPainter: a GUI application without a window.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in main server on 127.0.0.1: registration, announcements, forum, "
                       "challenge events, tutorial centres and feedback."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8767)."),
                       QStringLiteral("port"), QStringLiteral("8767") });
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "main_standin: not a port: %s\n", qPrintable(parser.value(QStringLiteral("port"))));
        return 2;
    }
    MainStandIn server;
    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "main_standin: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    QObject::connect(&server, &MainStandIn::served, [&server](const QString &line) {
        server.clearRequests(); // a long-running server keeps no history
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    });
    std::printf("main_standin: serving on %s\nStart the application with BP_MAIN_SERVER=%s\n",
                qPrintable(server.baseUrl().toString()), qPrintable(server.baseUrl().toString()));
    std::fflush(stdout);
    return app.exec();
}
