/*
 * Keeps a table from test name to the factories registered under it, and runs one name per call.
 * add() fills the table during static initialisation; runNamed() then looks up its first argument
 * and hands the rest to runEntry(), which creates the application object before any test object.
 */
#include "test_registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace testregistry {
namespace {

struct Entry
{
    std::string sourceFile;
    AppKind kind = AppKind::Widgets;
    std::vector<Factory> factories;
};

// Filled by static initialisers, so it is built on first use rather than being a global.
std::map<std::string, Entry> &entries()
{
    static std::map<std::string, Entry> all;
    return all;
}

// Cuts at the first dot after the last slash: "tests/core/test_a.extra.cpp" becomes "test_a".
std::string baseName(const char *path)
{
    std::string name(path);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

void printNames(FILE *to)
{
    for (const auto &[name, entry] : entries())
        std::fprintf(to, "  %s\n", name.c_str());
}

int runEntry(const Entry &entry, int argc, char **argv)
{
    int status = 0;
    // Captures argc by reference: the application constructors may remove options they recognise,
    // and Qt Test must get the count that is left.
    const auto runAll = [&] {
        for (const auto &factory : entry.factories) {
            const std::unique_ptr<QObject> test = factory();
            QTest::setMainSourcePath(entry.sourceFile.c_str());
            // The results are combined bitwise, so one failing class keeps the status nonzero
            // whatever follows; 1 and 2 failures give 3, and 1 and 1 give 1.
            status |= QTest::qExec(test.get(), argc, argv);
        }
    };
    switch (entry.kind) {
    case AppKind::Widgets: {
        // Lives in the scope of its case, so it outlasts every test object that runAll() creates
        // and destroys.
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        runAll();
        break;
    }
    case AppKind::Gui: {
        QGuiApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        runAll();
        break;
    }
    case AppKind::Core: {
        QCoreApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        runAll();
        break;
    }
    case AppKind::None:
        runAll();
        break;
    }
    return status;
}

} // namespace

bool add(const char *sourceFile, AppKind kind, Factory factory)
{
    Entry &entry = entries()[baseName(sourceFile)];
    // The classes of a name share one application object, so the first one registered fixes the
    // kind.
    if (!entry.factories.empty() && entry.kind != kind) {
        std::fprintf(stderr, "%s registers test classes that need different applications\n", sourceFile);
        std::abort();
    }
    entry.sourceFile = sourceFile;
    entry.kind = kind;
    entry.factories.push_back(std::move(factory));
    return true;
}

int runNamed(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s <test> [Qt Test options]\nthe tests of this program:\n", argv[0]);
        printNames(stderr);
        return 2;
    }
    const auto found = entries().find(argv[1]);
    if (found == entries().end()) {
        std::fprintf(stderr, "%s holds no test named %s; it holds:\n", argv[0], argv[1]);
        printNames(stderr);
        return 2;
    }
    // Qt Test sees the program and the options, as if the test were a program of its own.
    std::vector<char *> arguments { argv[0] };
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    // Counted before the closing null: "tests_core test_a -v2" passes 2 arguments, "tests_core"
    // and "-v2", with the null after them as in main's argv.
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    return runEntry(found->second, count, arguments.data());
}

} // namespace testregistry
