// Maths Sprint's play page under a real window (run under Xvfb): the time from a keypad key press
// to the frame that shows the new digit, and from Enter on "Submit" to the frame that shows the
// next question (the deliberate 650 ms wait after an answer is taken out: single-shot waits fire at
// once here), against the time from changing one plain label to its frame in the same window.
#include "core/routes/router.h"
#include "games/maths_sprint/maths_sprint_controller.h"
#include "support/timers.h"

#include "bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Real timers, except that one-shot waits complete at once.
class BenchTimer final : public Timer
{
public:
    explicit BenchTimer(QObject *parent)
        : Timer(parent)
    {
        // Passes each timeout of the inner QTimer on as this class's own signal, so code that
        // listens to Timer gets it unchanged.
        connect(&_timer, &QTimer::timeout, this, &Timer::timeout);
    }
    void start(std::chrono::milliseconds interval) override
    {
        // The mode is read here, so setSingleShot() has to come before start() to have an effect
        // on the wait. A one-shot wait of 650 ms becomes 0 ms and fires from the event loop, not
        // inside this call; a repeating timer keeps its interval.
        _timer.start(_timer.isSingleShot() ? std::chrono::milliseconds(0) : interval);
    }
    void stop() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }
    void setSingleShot(bool singleShot) override { _timer.setSingleShot(singleShot); }

private:
    QTimer _timer;
};

class BenchTimers final : public TimerFactory
{
public:
    Timer *createTimer(QObject *parent) override { return new BenchTimer(parent); }
};

// Searches depth first through the visual children and returns the first match, or null when
// nothing has that name or the start item is null.
QQuickItem *findItem(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Runs the event loop until done() holds. The condition is tested before the clock, so one that
// already holds returns true without handling events.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Milliseconds from the action to the first frame presented after it (and after ready()).
double timeToFrame(QQuickWindow &window, const std::function<void()> &action, const std::function<bool()> &ready = {})
{
    bool swapped = false;
    // Without a ready() the first frame handled counts. With one, frames are ignored until the
    // polling below has seen it hold.
    bool readySeen = !ready;
    // frameSwapped can be emitted on the render thread. The queued connection runs the lambda on
    // the window's thread, where the flags are also read.
    auto connection = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [&] {
            if (readySeen)
                swapped = true;
        },
        Qt::QueuedConnection);
    QElapsedTimer clock;
    // Started before the action, so the work the action does synchronously is part of the result.
    clock.start();
    action();
    waitUntil([&] {
        if (!readySeen && ready())
            readySeen = true;
        return swapped;
    });
    const double elapsed = clock.nsecsElapsed() / 1e6;
    // The lambda refers to locals of this call, so the connection must not outlive it.
    QObject::disconnect(connection);
    return elapsed;
}

// sendEvent() delivers at once and the window passes the key to its focused item, so the target
// needs active focus first.
void pressKey(QQuickWindow &window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QCoreApplication::sendEvent(&window, &release);
}

// Forces a frame and waits for it, so that changes still to be drawn do not fall into the next
// sample.
void settle(QQuickWindow &window)
{
    timeToFrame(window, [&] { window.update(); });
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // With 60 samples and p = 0.9 the index is 54, the 55th smallest value. The cap keeps p = 1 on
    // the last element.
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    BenchTimers timers;
    // Installed before any page is created, so that timers requested from the factory afterwards
    // are BenchTimers.
    TimerFactory::setInstance(&timers);
    // Text that is not a number gives 0 and is raised to 5, as is "3"; no argument means 60.
    const int samples = argc > 1 ? std::max(5, atoi(argv[1])) : 60;

    QQuickWindow window;
    window.resize(1280, 720);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent rootComponent(&engine, QUrl(QStringLiteral("qrc:/BrightPath/Core/routes/AppRoot.qml")));
    QObject *created = rootComponent.createWithInitialProperties({ { QStringLiteral("initialRoute"), QString() } });
    auto *root = qobject_cast<QQuickItem *>(created);
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(rootComponent.errorString()));
        return 1;
    }
    // An item is drawn only once it sits under the window's content item, which does not size it,
    // hence the explicit size.
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    window.show();

    Router::instance().push(QStringLiteral("/maths-sprint-intro"));
    QQuickItem *intro = Router::instance().currentItem();
    auto *controller = qobject_cast<MathsSprintController *>(intro->property("controller").value<QObject *>());
    // The mode is chosen before the sprint is started from the intro page.
    controller->selectMode(QStringLiteral("exam_power_sprint"));
    QMetaObject::invokeMethod(intro, "startSprint");
    if (!waitUntil(
            [] { return Router::instance().currentItem()->objectName() == QLatin1String("mathsSprintPlayScreen"); })) {
        std::fprintf(stderr, "the play page did not open\n");
        return 1;
    }
    QQuickItem *page = Router::instance().currentItem();
    QQuickItem *seven = findItem(page, QStringLiteral("keypadKey_7"));
    QQuickItem *submit = findItem(page, QStringLiteral("keypadSubmit"));

    QQmlComponent labelComponent(&engine);
    labelComponent.setData(
        "import QtQuick\nimport QtQuick.Controls\nLabel { x: 8; y: 8; text: \"0\"; font.pixelSize: 20 }", QUrl());
    auto *label = qobject_cast<QQuickItem *>(labelComponent.create());
    label->setParentItem(window.contentItem());
    settle(window);

    std::vector<double> digit, next, plain;
    for (int i = 0; i < samples; ++i) {
        // A digit key.
        controller->clearInput();
        // Focus and the emptied input are drawn by settle() before the clock starts, leaving only
        // the key press in the sample.
        seven->forceActiveFocus(Qt::TabFocusReason);
        settle(window);
        digit.push_back(timeToFrame(window, [&] { pressKey(window, Qt::Key_Space); }));

        // Enter on Submit with the right answer, to the next question's frame.
        controller->clearInput();
        // The answer goes straight into the controller, untimed, so the sample covers only the
        // submission.
        for (const QChar ch : controller->currentQuestion()->answer)
            controller->appendInput(QString(ch));
        submit->forceActiveFocus(Qt::TabFocusReason);
        settle(window);
        // Copied before the key press, because ready() compares it with the current id to reject
        // frames drawn before the question changes.
        const QString question = controller->currentQuestion()->id;
        next.push_back(timeToFrame(
            window, [&] { pressKey(window, Qt::Key_Return); },
            [&] { return controller->currentQuestion()->id != question; }));

        // One plain label.
        settle(window);
        // The text differs in every round, from "0" to "1" in the first; setting an equal text
        // would cause no repaint.
        plain.push_back(timeToFrame(window, [&] { label->setProperty("text", QString::number(i + 1)); }));
    }
    std::printf("maths sprint play page, %d samples each (median / 90th percentile, ms)\n", samples);
    std::printf("  keypad digit to its frame:           %6.2f / %6.2f\n", bench::median(digit), percentile(digit, 0.9));
    std::printf("  Enter to the next question's frame:  %6.2f / %6.2f\n", bench::median(next), percentile(next, 0.9));
    std::printf("  one label changed to its frame:      %6.2f / %6.2f\n", bench::median(plain), percentile(plain, 0.9));
    // setParentItem() sets only the visual parent, not ownership, so both items are deleted here
    // while the engine and window still exist.
    delete label;
    delete root;
    return 0;
}
