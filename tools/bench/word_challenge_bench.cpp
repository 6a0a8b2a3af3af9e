// tools/bench/word_challenge_bench: the Word Challenge's figures.
//
//   word_challenge_bench                 the dictionary load (read, validate, build) against parsing
//                                        the two word list files alone (goal: within 2x)
//   word_challenge_bench --frames        under Xvfb: a letter key to the frame that shows its tile,
//                                        against a frame changing one label in the same window
//                                        (goal: 16 ms)
//   word_challenge_bench --screenshots <folder>
//                                        under Xvfb: the page's views in the light and dark themes
//
// It uses the built word lists (build/data/assets/word_challenge) and a throw-away preference store.
#include "bench_support.h"
#include "core/theme/app_theme.h"
#include "core/routes/router.h"
#include "games/word_challenge/word_board_models.h"
#include "games/word_challenge/word_dictionary_repository.h"
#include "games/word_challenge/word_game_controller.h"
#include "games/word_challenge/word_game_engine.h"
#include "model/json/json_fields.h"
#include "storage/boxes/box_store.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"
#include "support/asset_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Keeps the event loop turning for the given time, so that timers, bindings and rendering go on
// while the caller waits. A plain sleep would freeze the page. The 5 is the longest one pass may
// spend on events, so the end overshoots by little.
void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Polls the condition between passes of the event loop. A condition that already holds returns
// without handling any event, and it is asked once more at the end, so one that comes true in the
// last pass still counts. False means the limit ran out.
bool spinUntil(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Times both jobs in turn within each of the 30 rounds, so a slow spell of the machine touches
// both figures, and the medians drop outliers such as a first read from a cold disk cache.
void dictionaryFigures()
{
    const WordDictionaryValidation validation;
    std::vector<double> load, parse;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto dictionary = WordDictionaryRepository::read(validation);
        load.push_back(timer.nsecsElapsed() / 1e6);
        // Starting the timer anew keeps the dictionary load out of the parse figure. Opening and
        // reading the files is part of both figures.
        timer.start();
        for (const QString &asset :
             { WordDictionaryRepository::AnswersAsset, WordDictionaryRepository::AcceptedGuessesAsset }) {
            QFile file(AssetFolder::filePath(asset));
            file.open(QIODevice::ReadOnly);
            const Json json = parseJson(file.readAll());
            // An empty list would make the parse figure meaningless, so it shows up in the output.
            if (json.empty())
                std::printf("empty list\n");
        }
        parse.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double l = bench::median(load), p = bench::median(parse);
    std::printf("dictionary load (read, validate, build): %.2f ms median of 30\n", l);
    std::printf("parsing the two files alone:             %.2f ms median of 30\n", p);
    // A load of 6 ms against a parse of 4 ms prints 1.50x. The goal is only printed, and missing
    // it does not change the exit code.
    std::printf("ratio: %.2fx (goal: at most 2x)\n", l / p);
}

// Walks the visual tree (childItems, not QObject children) depth first and returns the first
// visible item of that name. The root itself is never tested. A null root gives null, as does a
// name that is not found.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Runs the app's root item in a real window over a store in a temporary folder. The stores are
// installed as process-wide instances and cleared again by the destructor, so only one rig may
// live at a time.
class PageRig
{
public:
    PageRig()
    {
        store.init(dir.path());
        BoxStore::setInstance(&store);
        PrefService::setInstance(&prefs);
        installStorage();
        bench::wait(prefs.init());
        // The settings key in seeInstructions() is built from this id, so a user has to be set
        // before that method is called.
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_00000000-0000-4000-8000-000000000001"));
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(1280, 720);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/BrightPath/Core/routes/AppRoot.qml")));
        // The initial route is passed as the item is created, so it is in place before the first
        // bindings run. It is empty here because open() chooses the page.
        root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { QStringLiteral("initialRoute"), QString() } }));
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::exit(1);
        }
        // The visual parent is what makes the item render in this window. It does not take
        // ownership, which is why the destructor deletes root.
        root->setParentItem(window.contentItem());
        // The size is copied once, not bound: whoever resizes the window later must resize root as
        // well.
        root->setSize(window.size());
        window.show();
        QObject *stack = root->findChild<QObject *>(QStringLiteral("appStack"));
        // Removes the page stack's transitions, so a page change is complete at once and no
        // half-moved page is timed or pictured. The expression runs with the stack as its scope,
        // so the bare names are its properties.
        QQmlExpression clear(qmlContext(stack), stack,
                             QStringLiteral("pushEnter = null; pushExit = null; popEnter = null; popExit = null;"
                                            " replaceEnter = null; replaceExit = null"));
        clear.evaluate();
    }
    // The item tree goes first, while the engine and window still exist. The instances are cleared
    // next, because the stores they point to are members that die right after this body.
    ~PageRig()
    {
        delete root;
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);
    }

    // Writes the page's settings straight into the preference box. Call it before open(), and set
    // highContrast before calling it, since the value is copied here.
    void seeInstructions(bool seen)
    {
        WordGameSettings settings;
        settings.instructionsSeen = seen;
        settings.highContrast = highContrast;
        const QString key = QStringLiteral("word_challenge_v1:") + ActiveUserService::instance().requiredLocalUserId()
            + QStringLiteral(":settings");
        bench::wait(prefs.getBox())->put(key, QString::fromUtf8(jsonText(settings.toJson())));
    }
    // Replaces the whole route stack and waits until the page is visible and its controller has
    // finished loading. The controller is looked up afresh on each poll. If no page with a
    // controller is there after 5 s the result is null, while one still loading at that point is
    // returned as it is.
    WordGameController *open()
    {
        Router::instance().clearAndPush(QStringLiteral("/word-challenge"));
        WordGameController *controller = nullptr;
        spinUntil([&] {
            QQuickItem *page = findItem(window.contentItem(), QStringLiteral("wordChallengeScreen"));
            controller = page ? page->findChild<WordGameController *>(QStringLiteral("wordGameController")) : nullptr;
            return controller && !controller->loading();
        });
        spin(300);
        return controller;
    }
    // sendEvent delivers at once, so the key handlers have run when this returns. It takes no
    // ownership, which allows the events to live on the stack.
    void key(int key, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &press);
        QCoreApplication::sendEvent(&window, &release);
    }
    // Takes lower-case a to z only, because the key code is the distance from 'a': 'c' gives
    // Qt::Key_A + 2, which is Qt::Key_C.
    void type(const QString &word)
    {
        for (const QChar c : word)
            key(Qt::Key_A + (c.unicode() - 'a'), QString(c));
        spin(100);
    }
    void grab(const QString &path)
    {
        spin(400);
        window.grabWindow().save(path, "PNG");
        std::printf("saved %s\n", qPrintable(path));
    }

    // Declared first and so destroyed last, after the store that keeps its files in this folder.
    QTemporaryDir dir;
    BoxStore store;
    PrefService prefs;
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *root = nullptr;
    bool highContrast = false;
};

// Three words of the list that are not today's answer.
QStringList wrongWords(const QString &answer)
{
    QStringList words;
    // At most one candidate can be the answer, so three are always left: for "plant" the result is
    // crane, shout, money.
    for (const QString word : { "crane", "shout", "plant", "money", "voice" }) {
        if (word != answer && words.size() < 3)
            words.append(word);
    }
    return words;
}

// Takes 40 samples of each kind, 8 rounds of 5. Return is never pressed, so no guess is submitted
// and each round types into the same empty row.
void frameFigures()
{
    PageRig rig;
    rig.seeInstructions(true);
    WordGameController *controller = rig.open();
    QQmlComponent labelComponent(&rig.engine);
    labelComponent.setData("import QtQuick\nText { x: 8; y: 8; text: \"0\" }", QUrl());
    auto *label = qobject_cast<QQuickItem *>(labelComponent.create());
    label->setParentItem(rig.window.contentItem());
    spin(300);

    bool framed = false;
    // Each measurement clears the flag first, then waits for the next swap to set it again.
    QObject::connect(&rig.window, &QQuickWindow::frameSwapped, [&framed] { framed = true; });
    std::vector<double> keyToFrame, labelToFrame;
    QElapsedTimer timer;
    for (int round = 0; round < 8; ++round) {
        for (int i = 0; i < 5; ++i) {
            framed = false;
            timer.start();
            rig.key(Qt::Key_A + i, QString(QChar('a' + i)));
            // Needs both a swapped frame and the letter in tile i of the model. Tiles 0 to 4 are
            // the first row, which a to e fill.
            spinUntil([&] { return framed && controller->tilesModel()->tiles()[std::size_t(i)].letter.size() == 1; });
            keyToFrame.push_back(timer.nsecsElapsed() / 1e6);
            spin(20);
        }
        // Empties the row again. With the letters left in, the tile test of the next round would
        // hold before its key was handled.
        for (int i = 0; i < 5; ++i) {
            rig.key(Qt::Key_Backspace);
            spin(20);
        }
        for (int i = 0; i < 5; ++i) {
            framed = false;
            timer.start();
            // Counts from 1 to 40 over the rounds, so the text differs from the one before each
            // time and the change forces a new frame.
            label->setProperty("text", QString::number(round * 5 + i + 1));
            spinUntil([&] { return framed; });
            labelToFrame.push_back(timer.nsecsElapsed() / 1e6);
            spin(20);
        }
    }
    std::printf("letter key to the frame showing its tile: %.2f ms median of %zu\n", bench::median(keyToFrame),
                keyToFrame.size());
    std::printf("one label changed to its frame:           %.2f ms median of %zu\n", bench::median(labelToFrame),
                labelToFrame.size());
    std::printf("goal: 16 ms\n");
}

// The pictures show settled pages: a desktop that asks for reduced motion.
class StillDesktop final : public DesktopAppearance
{
public:
    bool reducedMotion() const override { return true; }
};

// Saves ten pictures per theme. Each block has its own rig and thus a fresh store, and its scope
// ends before the next rig installs its own instances.
void screenshots(const QString &folder)
{
    // Static because the installed pointer is not reset when this function returns.
    static StillDesktop still;
    DesktopAppearance::setInstance(&still);
    for (const bool dark : { false, true }) {
        Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        const auto shot = [&](const QString &name) {
            return folder + QLatin1Char('/') + name + QLatin1Char('_') + theme + QStringLiteral(".png");
        };
        {
            PageRig rig;
            rig.seeInstructions(false);
            rig.open();
            rig.grab(shot(QStringLiteral("01_instructions")));
            rig.key(Qt::Key_Return);
            spin(300);
            // Opens the page anew once Return has gone to the instructions, and takes the
            // controller of this page instead of the first one's.
            WordGameController *controller = rig.open();
            const QString answer = controller->engine().answer();
            for (const QString &word : wrongWords(answer)) {
                rig.type(word);
                rig.key(Qt::Key_Return);
                spinUntil([controller] { return !controller->isSubmitting(); });
            }
            rig.type(QStringLiteral("ab"));
            rig.grab(shot(QStringLiteral("02_daily_three_rows")));
            // Makes the row "abc", too short for a five-letter guess, so Return brings up the
            // rejection.
            rig.type(QStringLiteral("c"));
            rig.key(Qt::Key_Return);
            rig.grab(shot(QStringLiteral("03_rejection")));
            // Takes back a, b and c. Otherwise the answer would be typed behind them and the row
            // would not hold it.
            for (int i = 0; i < 3; ++i)
                rig.key(Qt::Key_Backspace);
            rig.type(answer);
            rig.key(Qt::Key_Return);
            rig.grab(shot(QStringLiteral("04_won_result")));
            rig.key(Qt::Key_Escape);
            spin(300);
            // Invoking the signal by name runs the button's click handler without needing its
            // position on the screen.
            QMetaObject::invokeMethod(findItem(rig.window.contentItem(), QStringLiteral("wordStatisticsButton")),
                                      "clicked");
            rig.grab(shot(QStringLiteral("05_statistics")));
            rig.key(Qt::Key_Escape);
            spin(300);
            QMetaObject::invokeMethod(findItem(rig.window.contentItem(), QStringLiteral("wordSettingsButton")),
                                      "clicked");
            rig.grab(shot(QStringLiteral("06_settings")));
            rig.key(Qt::Key_Escape);
            spin(300);
        }
        {
            PageRig rig;
            rig.highContrast = true;
            rig.seeInstructions(true);
            WordGameController *controller = rig.open();
            for (const QString &word : wrongWords(controller->engine().answer())) {
                rig.type(word);
                rig.key(Qt::Key_Return);
                spinUntil([controller] { return !controller->isSubmitting(); });
            }
            rig.grab(shot(QStringLiteral("07_high_contrast")));
            controller->chooseMode(QStringLiteral("practice"));
            spin(500);
            rig.type(QStringLiteral("sto"));
            rig.grab(shot(QStringLiteral("08_practice")));
            rig.window.resize(420, 720);
            rig.root->setSize(QSizeF(420, 720));
            controller->chooseMode(QStringLiteral("daily"));
            rig.grab(shot(QStringLiteral("10_narrow_420")));
        }
        {
            PageRig rig;
            rig.seeInstructions(true);
            // The lists are taken away only after the rig stands, so just the page's own load
            // meets the missing folder. The former folder must be put back before this local one
            // goes out of scope.
            const AssetFolder missing(QStringLiteral("/nonexistent"));
            const AssetFolder *const before = AssetFolder::installed();
            AssetFolder::setInstance(&missing);
            rig.open();
            rig.grab(shot(QStringLiteral("09_unavailable")));
            AssetFolder::setInstance(before);
        }
    }
}

} // namespace

// Picks one job per run, with --frames winning over --screenshots. The style has to be set before
// any QML loads Qt Quick Controls.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const AssetFolder assets(QStringLiteral(BP_BUILD_DATA));
    AssetFolder::setInstance(&assets);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--frames"))) {
        frameFigures();
        return 0;
    }
    // Index 0 is the program itself. Without a folder after it the option is passed over, and the
    // dictionary figures run instead.
    const qsizetype shots = args.indexOf(QStringLiteral("--screenshots"));
    if (shots > 0 && shots + 1 < args.size()) {
        screenshots(args.at(shots + 1));
        return 0;
    }
    dictionaryFigures();
    return 0;
}
