// content_standin: the stand-in content server for tests and first runs on a fresh machine.
//   content_standin [--port 8766] [--catalogue <all_packages.json>] [--zips <content-zips>]
//                   [--zips-without-length] [--zip-cut-off <bytes>] [--zip-stall <bytes>]
//                   [--departments <departments.json>] [--catalogue-zeros gzip|deflate]
// Listens on 127.0.0.1 only and logs each request to stdout. Point the application at it with
// BP_CONTENT_SERVER=http://127.0.0.1:<port>/ (or the entry option --content-server). Never shipped.
#include "content_stand_in.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <utility>

// Exit codes tell a calling script what went wrong: 2 for an option value that cannot be used, 1
// when the port cannot be opened, otherwise the result of the event loop.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in content server on 127.0.0.1: the package catalogue, the subject zips and the guidance answers."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8766)."),
                       QStringLiteral("port"), QStringLiteral("8766") });
    parser.addOption({ QStringLiteral("catalogue"), QStringLiteral("Catalogue file, a JSON array of packages."),
                       QStringLiteral("file"), QStringLiteral(BP_DEFAULT_CATALOGUE) });
    parser.addOption({ QStringLiteral("zips"),
                       QStringLiteral("Folder of subject zips, <exam content id>/<course id>.zip."),
                       QStringLiteral("folder"), QStringLiteral(BP_DEFAULT_ZIPS) });
    parser.addOption(
        { QStringLiteral("zips-without-length"), QStringLiteral("Answer subject zips without a Content-Length.") });
    parser.addOption({ QStringLiteral("zip-cut-off"),
                       QStringLiteral("Send only the first <bytes> of each subject zip, then close."),
                       QStringLiteral("bytes") });
    parser.addOption({ QStringLiteral("zip-stall"),
                       QStringLiteral("Send the first <bytes> of each subject zip, then nothing more."),
                       QStringLiteral("bytes") });
    parser.addOption({ QStringLiteral("catalogue-zeros"),
                       QStringLiteral("Answer the catalogue with 1 GiB of zeros compressed for the transfer "
                                      "(gzip or deflate, about 1 MB), 16 KB every 200 ms."),
                       QStringLiteral("encoding") });
    parser.addOption({ QStringLiteral("departments"), QStringLiteral("Department list of the guidance answers."),
                       QStringLiteral("file"), QStringLiteral(BP_DEFAULT_DEPARTMENTS) });
    // On --help or an unknown option, process() prints its text and ends the program itself, so
    // the code below only runs with options that parsed.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&portOk);
    // toUInt accepts far more than 16 bits, so the range has to be checked before the cast to
    // quint16 below, where 65536 would wrap to 0. Port 0 itself passes.
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "content_standin: not a port: %s\n", qPrintable(parser.value(QStringLiteral("port"))));
        return 2;
    }

    // The braces fill the first two members of Options by position, so their order there matters:
    // catalogue, then zips. The other members are set by name.
    ContentStandIn::Options options { parser.value(QStringLiteral("catalogue")), parser.value(QStringLiteral("zips")) };
    options.zipsWithoutLength = parser.isSet(QStringLiteral("zips-without-length"));
    options.departments = parser.value(QStringLiteral("departments"));
    options.catalogueZeros = parser.value(QStringLiteral("catalogue-zeros")).toLatin1();
    // An option that was not given yields an empty value and passes. The comparison is exact, so
    // "GZIP" is refused.
    if (!options.catalogueZeros.isEmpty() && options.catalogueZeros != "gzip" && options.catalogueZeros != "deflate") {
        std::fprintf(stderr, "content_standin: not gzip or deflate: %s\n", options.catalogueZeros.constData());
        return 2;
    }
    // Each pair ties an option name to the member it fills, so both byte counts share one check.
    // An option that is not given leaves the member at its default.
    for (const auto &[name, target] : { std::pair { QStringLiteral("zip-cut-off"), &options.zipCutOffAfter },
                                        std::pair { QStringLiteral("zip-stall"), &options.zipStallAfter } }) {
        if (!parser.isSet(name))
            continue;
        bool ok = false;
        *target = parser.value(name).toLongLong(&ok);
        // "abc" fails to parse and "-1" parses but is negative; both end the program. 0 is
        // accepted as a count.
        if (!ok || *target < 0) {
            std::fprintf(stderr, "content_standin: not a byte count: %s\n", qPrintable(parser.value(name)));
            return 2;
        }
    }
    ContentStandIn server(options);
    QString error;
    // A catalogue that does not load only causes a warning, so the server still starts and can be
    // used for its other answers.
    if (!server.catalogue(&error))
        std::fprintf(stderr, "content_standin: warning: %s\n", qPrintable(error));
    if (!server.start(quint16(port))) {
        std::fprintf(stderr, "content_standin: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // Output to a pipe or file is normally buffered in blocks. The flush after each line lets a
    // test or a log reader see a request as soon as it is reported.
    QObject::connect(&server, &ContentStandIn::served, [](const QString &line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    });
    // Printed only after start() has succeeded, so a script may wait for this text before it
    // launches the application. It is flushed for the same reason as the request lines.
    std::printf("content_standin: serving on %s\n  catalogue %s\n  zips      %s\n"
                "Start the application with BP_CONTENT_SERVER=%s\n",
                qPrintable(server.baseUrl().toString()), qPrintable(parser.value(QStringLiteral("catalogue"))),
                qPrintable(parser.value(QStringLiteral("zips"))), qPrintable(server.baseUrl().toString()));
    std::fflush(stdout);
    return app.exec();
}
