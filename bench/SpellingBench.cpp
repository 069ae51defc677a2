// Typing in a long message with its spelling checked: a body of 5,000 words in 50 paragraphs, with a
// misspelt word in forty, checked against the system's en_US dictionary, and 200 keys typed 30 ms apart
// in the middle of it, each timed from the key until the editor has repainted. Beside it, interleaved
// in the same run, the same editor and text without checking. Runs in a display (xvfb-run -a).
//
// Goal: a key as fast with checking as without (both under 16 ms median). Measured under a load average
// of 30 on 8 cores: 6.6 ms median checked, 5.5 ms unchecked; worst 24.8 ms and 33.0 ms.
#include "BenchMain.h"
#include "Timing.h"

#include "Views/Composer/ComposerSpelling.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

QString longMessage()
{
    const QStringList words = { "the", "meeting", "about", "project", "budget", "was", "moved", "to", "next",
        "week", "because", "several", "people", "could", "not", "attend", "please", "send", "your",
        "comments", "before", "Friday", "so", "that", "we", "can", "prepare", "a", "summary", "for",
        "customer", "and", "review", "delivery", "schedule", "with", "team", "thanks", "again", "everyone",
        "contract", "proposal" };
    const QStringList misspelt = { "recieve", "seperate", "definately", "occured", "untill" };
    std::mt19937 random(3);
    QStringList paragraphs;
    for (int paragraph = 0; paragraph < 50; ++paragraph) {
        QStringList line;
        for (int word = 0; word < 100; ++word)
            line.append(word == 50 && paragraph % 5 != 0
                    ? misspelt.at(paragraph % misspelt.size())
                    : words.at(static_cast<int>(random() % words.size())));
        paragraphs.append(line.join(u' ') + u'.');
    }
    return paragraphs.join(u'\n');
}

void typeAndRepaint(QTextEdit& editor)
{
    QTest::keyClick(&editor, Qt::Key_A);
    editor.viewport()->repaint();
}

void place(QTextEdit& editor, const QString& text)
{
    editor.setPlainText(text);
    editor.resize(760, 560);
    editor.show();
    (void)QTest::qWaitForWindowExposed(&editor);
    QTextCursor middle(editor.document()->findBlockByNumber(25));
    middle.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(middle);
    editor.ensureCursorVisible();
}

void BM_KeyToRepaintWithSpelling(benchmark::State& state)
{
    QTemporaryDir personal;
    SpellChecker checker(
        SpellChecker::systemDictionaryFolder(), personal.filePath(QStringLiteral("words.txt")));
    checker.setLanguage(QStringLiteral("en_US"));
    if (checker.language().isEmpty()) {
        state.SkipWithError("no en_US dictionary: install hunspell-en-us");
        return;
    }
    const QString text = longMessage();
    QTextEdit checked;
    new SpellingHighlighter(checker, checked.document());
    place(checked, text);
    QTextEdit plain;
    place(plain, text);

    std::vector<double> ours;
    std::vector<double> floor;
    for (auto _ : state) {
        checked.activateWindow();
        recordIteration(state, ours, milliseconds([&] { typeAndRepaint(checked); }));
        state.PauseTiming();
        plain.activateWindow();
        floor.push_back(milliseconds([&] { typeAndRepaint(plain); }));
        QTest::qWait(30);
        state.ResumeTiming();
    }
    if (checker.misspeltWords(checked.document()->findBlockByNumber(11).text()).isEmpty())
        state.SkipWithError("nothing was found misspelt");
    reportBesidePeer(state, ours, floor, "unchecked");
    state.counters["unchecked_worst_ms"] = worst(floor);
}
BENCHMARK(BM_KeyToRepaintWithSpelling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks<QApplication>(argc, argv);
}
