// Time to make question HTML ready for Qt's rich text (cleaning, MathML to TeX, table decisions,
// serialising), per question, against the floor of the gumbo parse of the same text in the same
// run. A question is its stem, its options and its explanation, as a page shows them. Sets: the
// shipped papers of content-src/ and a synthetic bank written by tools/bankgen.
//   question_html_bench [runs] [bank questions]
// Also shows what Qt's own rich-text import (QTextDocument::setHtml) of the result costs.
#include "bank_gen.h"
#include "content/html/html_cleaning.h"
#include "content/html/rich_text_serialiser.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gumbo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using Question = std::vector<std::string>; // its HTML texts

std::vector<Question> readPapers(const QString &folder)
{
    std::vector<Question> questions;
    QStringList files;
    QDirIterator it(folder, { "course_session_*_questions.json" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const nlohmann::json paper = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
        if (!paper.is_array())
            continue;
        for (const auto &item : paper) {
            Question question;
            for (const char *key :
                 { "question", "option_a", "option_b", "option_c", "option_d", "option_e", "answer_meta" }) {
                if (item.contains(key) && item[key].is_string() && !item[key].get<std::string>().empty())
                    question.push_back(item[key].get<std::string>());
            }
            questions.push_back(std::move(question));
        }
    }
    return questions;
}

size_t pipeline(const Question &question)
{
    size_t bytes = 0;
    for (const std::string &html : question) {
        const HtmlDocument document = HtmlCleaning::purifyData(html);
        for (const RichTextBlock &block : RichTextSerialiser::serialise(document))
            bytes += block.html.size();
    }
    return bytes;
}

size_t floorParse(const Question &question)
{
    size_t nodes = 0;
    for (const std::string &html : question) {
        GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
        nodes += output->root->v.element.children.length;
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    return nodes;
}

size_t qtImport(const Question &question)
{
    size_t blocks = 0;
    for (const std::string &html : question) {
        for (const RichTextBlock &block : RichTextSerialiser::serialise(HtmlCleaning::purifyData(html))) {
            QTextDocument document;
            document.setHtml(QString::fromStdString(block.html));
            blocks += document.blockCount();
        }
    }
    return blocks;
}

struct Figures
{
    double totalMs = 0;    // the whole set: median over the runs
    double p99Us = 0;      // 99th percentile over the questions of each one's best time over the runs
    double worstUs = 0;    // the slowest question by its best time
    size_t worstIndex = 0; // which question that is
};

// Best times per question keep other processes' time slices out of the percentiles; the totals
// are medians and do include them.
Figures measure(const std::vector<Question> &questions, int runs, const std::function<size_t(const Question &)> &body)
{
    std::vector<double> totals;
    std::vector<double> best(questions.size(), 1e18);
    volatile size_t sink = 0;
    for (const Question &question : questions) // warm-up, not timed
        sink = sink + body(question);
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer all;
        all.start();
        for (size_t i = 0; i < questions.size(); ++i) {
            QElapsedTimer one;
            one.start();
            sink = sink + body(questions[i]);
            best[i] = std::min(best[i], one.nsecsElapsed() / 1e3);
        }
        totals.push_back(all.nsecsElapsed() / 1e6);
    }
    std::sort(totals.begin(), totals.end());
    Figures figures;
    figures.totalMs = totals[totals.size() / 2];
    figures.worstIndex = static_cast<size_t>(std::max_element(best.begin(), best.end()) - best.begin());
    figures.worstUs = best[figures.worstIndex];
    std::sort(best.begin(), best.end());
    figures.p99Us = best[best.size() * 99 / 100];
    return figures;
}

void report(const char *name, const std::vector<Question> &questions, int runs, bool withQt)
{
    size_t bytes = 0;
    for (const Question &question : questions)
        for (const std::string &html : question)
            bytes += html.size();
    const Figures full = measure(questions, runs, pipeline);
    const Figures floor = measure(questions, runs, floorParse);
    const double n = static_cast<double>(questions.size());
    std::printf("%s: %zu questions, %.1f KB of HTML, median of %d runs\n", name, questions.size(), bytes / 1024.0,
                runs);
    std::printf("  clean + convert + serialise: %8.2f ms   %7.1f us a question (p99 %7.1f us, slowest %7.1f us)\n",
                full.totalMs, full.totalMs * 1e3 / n, full.p99Us, full.worstUs);
    std::printf("  floor (gumbo parse):         %8.2f ms   %7.1f us a question (p99 %7.1f us, slowest %7.1f us)\n",
                floor.totalMs, floor.totalMs * 1e3 / n, floor.p99Us, floor.worstUs);
    std::printf("  ratio to the floor:          %8.2f\n", full.totalMs / floor.totalMs);
    size_t worstBytes = 0;
    for (const std::string &html : questions[full.worstIndex])
        worstBytes += html.size();
    std::printf("  slowest question: #%zu of the set, %zu bytes of HTML\n", full.worstIndex, worstBytes);
    if (withQt) {
        const Figures qt = measure(questions, std::max(1, runs / 3), qtImport);
        std::printf("  with Qt's setHtml of the result (not ours): %7.1f us a question (p99 %7.1f us)\n",
                    qt.totalMs * 1e3 / n, qt.p99Us);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const qint64 bankQuestions = argc > 2 ? std::max(1, atoi(argv[2])) : 5000;

    const QString source = QStringLiteral(BP_SOURCE_DIR) + "/content-src";
    const std::vector<Question> shipped = readPapers(source);
    if (shipped.empty()) {
        std::fprintf(stderr, "no papers under %s\n", qPrintable(source));
        return 1;
    }
    report("shipped papers", shipped, runs, true);

    QTemporaryDir dir;
    BankGen::Options options;
    options.output = dir.path();
    options.questions = bankQuestions;
    BankGen bank(options);
    if (!bank.generate()) {
        std::fprintf(stderr, "bankgen: %s\n", qPrintable(bank.errors().join("; ")));
        return 1;
    }
    report("synthetic bank (bankgen)", readPapers(dir.path()), runs, true);
    return 0;
}
