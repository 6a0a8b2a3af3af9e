// bankgen: writes a large synthetic question bank in the content-src layout, for benchmarks and
// load tests only; never shipped and never run by the normal build.
//   bankgen --output <folder> [--questions 20000] [--exam-contents 4] [--subjects 5] [--papers 10]
//           [--topics 8] [--first-id 101] [--seed 12]
// Then: contentpack --source <folder> --assets <folder>/assets --zips <folder>/zips
//       content_standin --catalogue <folder>/all_packages.json --zips <folder>/zips
#include "bank_gen.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

// Turns the command line into one BankGen::Options, runs a single generation and reports what was
// written. A default-built Options supplies the default of each numeric option, so the help text
// and the generator cannot drift apart. Values are then read back through one lambda that notes a
// bad number in a shared flag, so several bad options are reported in one go before the run stops.
// Exit codes are 0 for a written bank, 1 when the generator fails and 2 for a bad command line.
int main(int argc, char *argv[])
{
    // Must come before the QGuiApplication, whose constructor picks the platform plugin. With
    // "offscreen" the tool runs on a machine without a display; a value already in the environment
    // wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a synthetic question bank in the content-src layout (benchmarks and load tests only)."));
    parser.addHelpOption();
    BankGen::Options defaults;
    const auto option = [&parser](const char *name, const char *text, const QString &value) {
        parser.addOption({ QString::fromLatin1(name), QString::fromLatin1(text), QStringLiteral("n"), value });
    };
    parser.addOption({ QStringLiteral("output"),
                       QStringLiteral("Folder to write (its exam content folders of the same ids are replaced)."),
                       QStringLiteral("folder") });
    option("questions", "Questions in all, spread evenly over the papers.", QString::number(defaults.questions));
    option("exam-contents", "Exam contents (one package each).", QString::number(defaults.examContents));
    option("subjects", "Subjects per exam content.", QString::number(defaults.subjects));
    option("papers", "Papers per subject.", QString::number(defaults.papers));
    option("topics", "Topics per subject.", QString::number(defaults.topics));
    option("first-id", "Id of the first exam content (ids 1 to 5 are the shipped content's).",
           QString::number(defaults.firstExamContentId));
    option("seed", "Seed of the random source; the same seed writes the same files.", QString::number(defaults.seed));
    parser.process(app);
    // showHelp ends the process with code 2, so the code below runs only when --output was given.
    if (!parser.isSet(QStringLiteral("output")))
        parser.showHelp(2);

    bool ok = true;
    // "abc" fails the conversion and "-5" fails the sign test; both print a message and clear ok.
    // Nothing sets ok back to true, so one bad option is enough to stop the run.
    const auto number = [&parser, &ok](const char *name) {
        bool good = false;
        const qint64 value = parser.value(QString::fromLatin1(name)).toLongLong(&good);
        if (!good || value < 0) {
            std::fprintf(stderr, "bankgen: --%s: not a number\n", name);
            ok = false;
        }
        return value;
    };
    BankGen::Options options;
    options.output = parser.value(QStringLiteral("output"));
    options.questions = number("questions");
    options.examContents = int(number("exam-contents"));
    options.subjects = int(number("subjects"));
    options.papers = int(number("papers"));
    options.topics = int(number("topics"));
    options.firstExamContentId = number("first-id");
    options.seed = quint32(number("seed"));
    if (!ok)
        return 2;

    BankGen generator(options);
    const bool generated = generator.generate();
    for (const QString &error : generator.errors())
        std::fprintf(stderr, "bankgen: %s\n", qPrintable(error));
    // Printed after a failure too, with the counts the generator holds at that point.
    std::printf("bankgen: %lld questions, %lld files in %s\n", static_cast<long long>(generator.questionsWritten()),
                static_cast<long long>(generator.filesWritten()), qPrintable(options.output));
    return generated ? 0 : 1;
}
