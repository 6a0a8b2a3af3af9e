#pragma once

// Every test class registers itself here under its file's name, so that one program can hold the
// tests of a whole folder and run the one named on its command line:
//     tests_core test_router_view [Qt Test options...]
// Each CTest entry runs one name in a process of its own, as a program per test would.
// A test file ends with the line that registers its class (instead of QTEST_MAIN and friends):
//     BP_TEST_MAIN(TestRouterView)          // QApplication, as QTEST_MAIN with Qt Widgets
//     BP_TEST_GUI_MAIN(TestContentPack)     // QGuiApplication
//     BP_TEST_GUILESS_MAIN(TestJsonFields)  // QCoreApplication, as QTEST_GUILESS_MAIN
//     BP_TEST_APPLESS_MAIN(TestScoring)     // no application object, as QTEST_APPLESS_MAIN
// A file may register several classes of the same kind; its name then runs them in that order.

#include "test_metatypes.h" // before any test file of a unity batch uses them
#include "test_wait.h"

#include <QObject>

#include <functional>
#include <memory>

namespace testregistry {

enum class AppKind { Widgets, Gui, Core, None };

using Factory = std::function<std::unique_ptr<QObject>()>;

// Registers a test class under the base name of sourceFile ("…/test_x.cpp" → "test_x").
bool add(const char *sourceFile, AppKind kind, Factory factory);

// Runs the test named by argv[1] with the remaining arguments; the body of every folder's main.
int runNamed(int argc, char **argv);

} // namespace testregistry

#define BP_TEST_CONCAT_INNER(a, b) a##b
#define BP_TEST_CONCAT(a, b) BP_TEST_CONCAT_INNER(a, b)
#define BP_TEST_REGISTER(TestObject, kind)                                                                             \
    [[maybe_unused]] static const bool BP_TEST_CONCAT(bpTestRegistered_, TestObject) =                                 \
        testregistry::add(__FILE__, kind, [] { return std::unique_ptr<QObject>(new TestObject); });

#define BP_TEST_MAIN(TestObject) BP_TEST_REGISTER(TestObject, testregistry::AppKind::Widgets)
#define BP_TEST_GUI_MAIN(TestObject) BP_TEST_REGISTER(TestObject, testregistry::AppKind::Gui)
#define BP_TEST_GUILESS_MAIN(TestObject) BP_TEST_REGISTER(TestObject, testregistry::AppKind::Core)
#define BP_TEST_APPLESS_MAIN(TestObject) BP_TEST_REGISTER(TestObject, testregistry::AppKind::None)
