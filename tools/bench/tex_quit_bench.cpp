// How long the TeX renderer takes to stop, by wall time (the tests check only what happens and in
// which order):
//   1. a formula that runs past its time limit: from its request to its timed-out answer, against
//      the limit;
//   2. destroying a renderer whose engine is loaded, with 20 slow formulas queued;
//   3. destroying a renderer while its engine loads the typesetter's script (the destructor waits
//      for the script's compile, which cannot be interrupted), against the whole load.
// Each figure is the median with min and max.
//   tex_quit_bench [runs]       (5 runs by default)
#include "bench_support.h"
#include "content/tex/tex_renderer.h"
#include "support/asset_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// An n by n matrix of numbers that differ with the seed: slow to typeset for large n.
QString slowTex(int n, int seed)
{
    QString tex = QStringLiteral("\\begin{matrix}");
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            tex += QString::number((row * n + column + seed) % 10);
            tex += column + 1 < n ? QStringLiteral("&") : QString();
        }
        tex += row + 1 < n ? QStringLiteral("\\\\") : QString();
    }
    return tex + QStringLiteral("\\end{matrix}");
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const AssetFolder assets(QCoreApplication::applicationDirPath() + QStringLiteral("/../data"));
    AssetFolder::setInstance(&assets);
    const QString script = AssetFolder::filePath(QStringLiteral("tex/tex_svg.js"));

    std::vector<double> timedOut, queueDropped, loadStopped, wholeLoad;
    for (int run = 0; run < runs; ++run) {
        {
            TexRenderer renderer(script, QString());
            renderer.request(QStringLiteral("x")).waitForFinished();
            QElapsedTimer timer;
            timer.start();
            const TexSvg result = renderer.request(slowTex(40, run)).result();
            if (result.error == TexRenderer::timedOutMessage())
                timedOut.push_back(msSince(timer));
        }
        {
            auto renderer = std::make_unique<TexRenderer>(script, QString());
            renderer->request(QStringLiteral("x")).waitForFinished();
            for (int i = 0; i < 20; ++i)
                renderer->request(slowTex(14, run * 20 + i));
            QElapsedTimer timer;
            timer.start();
            renderer.reset();
            queueDropped.push_back(msSince(timer));
        }
        {
            QElapsedTimer load;
            load.start();
            {
                TexRenderer renderer(script, QString());
                renderer.request(QStringLiteral("x")).waitForFinished();
            }
            wholeLoad.push_back(msSince(load));
            auto renderer = std::make_unique<TexRenderer>(script, QString());
            renderer->preload();
            QThread::msleep(100); // the load is under way
            QElapsedTimer timer;
            timer.start();
            renderer.reset();
            loadStopped.push_back(msSince(timer));
        }
    }
    std::printf("%d runs; median (min-max)\n", runs);
    std::printf("  formula past its limit (%lld ms), request to answer: %s\n",
                static_cast<long long>(TexRendererLimits().timeLimit.count()), bench::spread(timedOut).constData());
    std::printf("  destroy with 20 slow formulas queued:                %s\n", bench::spread(queueDropped).constData());
    std::printf("  destroy 100 ms into the script's load:               %s\n", bench::spread(loadStopped).constData());
    std::printf("  the whole load and a first formula, for reference:   %s\n", bench::spread(wholeLoad).constData());
    return 0;
}
