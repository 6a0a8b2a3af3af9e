// contentpack: builds the built-in content assets and the subject zips from content-src/.
//   contentpack --source <content-src> --assets <.../assets/content/main> --zips <.../content-zips>
// Enciphers under the content cipher's settings (the build's key and IV, or BP_CONTENT_KEY and
// BP_CONTENT_IV from the environment).
#include "content/cipher/m_crypt.h"
#include "content_pack.h"

#include <QCommandLineParser>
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
    parser.addOption({ QStringLiteral("assets"), QStringLiteral("Built-in asset tree to write."), QStringLiteral("folder") });
    parser.addOption({ QStringLiteral("zips"), QStringLiteral("Folder of subject zips to write."), QStringLiteral("folder") });
    parser.process(app);
    if (!parser.isSet(QStringLiteral("source")) || !parser.isSet(QStringLiteral("assets")) || !parser.isSet(QStringLiteral("zips")))
        parser.showHelp(2);

    ContentPack pack(MCrypt::instance());
    ContentPack::Options options;
    options.source = parser.value(QStringLiteral("source"));
    options.assets = parser.value(QStringLiteral("assets"));
    options.zips = parser.value(QStringLiteral("zips"));
    const bool ok = pack.build(options);
    for (const QString &error : pack.errors())
        std::fprintf(stderr, "contentpack: %s\n", qPrintable(error));
    std::printf("contentpack: %lld files written\n", static_cast<long long>(pack.written().size()));
    return ok ? 0 : 1;
}
