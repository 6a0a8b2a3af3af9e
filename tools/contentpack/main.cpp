// contentpack: builds the built-in content assets and the subject zips from content-src/.
//   contentpack --source <content-src> --assets <.../assets/content/main> --zips <.../content-zips>
//               [--node <node> --tex-driver <typeset_batch.js> --tex-script <tex_svg.js> --tex-cache <folder>]
// With the typesetter options each subject ships its formulas typeset by the bundled script under
// node; typeset formulas are kept in the cache folder (one subfolder per script) across builds.
// Enciphers under the content cipher's settings (the build's key and IV, or BP_CONTENT_KEY and
// BP_CONTENT_IV from the environment).
#include "content/cipher/m_crypt.h"
#include "content_pack.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds content packages from plain content sources."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("source"), QStringLiteral("Plain content sources."), QStringLiteral("folder") });
    parser.addOption(
        { QStringLiteral("assets"), QStringLiteral("Built-in asset tree to write."), QStringLiteral("folder") });
    parser.addOption(
        { QStringLiteral("zips"), QStringLiteral("Folder of subject zips to write."), QStringLiteral("folder") });
    parser.addOption(
        { QStringLiteral("node"), QStringLiteral("Node.js, to typeset formulas."), QStringLiteral("program") });
    parser.addOption(
        { QStringLiteral("tex-driver"), QStringLiteral("The build-time typesetting script."), QStringLiteral("file") });
    parser.addOption(
        { QStringLiteral("tex-script"), QStringLiteral("The bundled typesetter script."), QStringLiteral("file") });
    parser.addOption({ QStringLiteral("tex-cache"), QStringLiteral("Where typeset formulas are kept between builds."),
                       QStringLiteral("folder") });
    parser.process(app);
    if (!parser.isSet(QStringLiteral("source")) || !parser.isSet(QStringLiteral("assets"))
        || !parser.isSet(QStringLiteral("zips")))
        parser.showHelp(2);

    ContentPack pack(MCrypt::instance());
    ContentPack::Options options;
    options.source = parser.value(QStringLiteral("source"));
    options.assets = parser.value(QStringLiteral("assets"));
    options.zips = parser.value(QStringLiteral("zips"));
    if (parser.isSet(QStringLiteral("tex-script"))) {
        const QString script = parser.value(QStringLiteral("tex-script"));
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "contentpack: %s cannot be read\n", qPrintable(script));
            return 1;
        }
        options.typesetter = ContentPack::nodeTypesetter(parser.value(QStringLiteral("node")),
                                                         parser.value(QStringLiteral("tex-driver")), script);
        if (parser.isSet(QStringLiteral("tex-cache"))) {
            // Formulas of another script are not taken.
            const QByteArray hash =
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().left(16);
            options.formulaCache =
                parser.value(QStringLiteral("tex-cache")) + QLatin1Char('/') + QString::fromLatin1(hash);
        }
    }
    QElapsedTimer clock;
    clock.start();
    const bool ok = pack.build(options);
    for (const QString &error : pack.errors())
        std::fprintf(stderr, "contentpack: %s\n", qPrintable(error));
    std::printf("contentpack: %lld files written, %d formulas typeset, in %lld ms\n",
                static_cast<long long>(pack.written().size()), pack.typesetCount(),
                static_cast<long long>(clock.elapsed()));
    return ok ? 0 : 1;
}
