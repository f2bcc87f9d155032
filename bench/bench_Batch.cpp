// A batch of small files, from the drop onto the drop list to the last file written on the
// Desktop, through the real main window (offscreen, the Qt services, speech silent), beside a
// shell loop that starts one `openssl enc -bf-ofb -a` per file over the same files in the same
// run (target: the batch takes no longer than the loop, and 4,000 files at most 4.6 times as
// long as 1,000). And the cost of one feedback row on an empty and on a full list (target: the
// same).
// Scratch files live in $TMPDIR (default /tmp) and are removed afterwards.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <stdexcept>

#include "core/CodeBaseGlv.h"
#include "core/CodebaseStd.h"
#include "core/FileTypes.h"
#include "core/GeneralSettings.h"
#include "platform/Services.h"
#include "workbench/DropList.h"
#include "workbench/FeedbackList.h"
#include "workbench/wMain.h"

namespace {

// A 16-character secret, so that openssl's -K takes the same 16-byte key.
const QString kSecret = QStringLiteral("bench-secret-16b");

class SilentSpeech : public platform::Speech {
public:
    void speak(const QString&) override {}
};

// HOME (and so the Desktop and the configuration folder) in a scratch folder, the Qt services
// with silent speech, speech and the update check off, and the main window open.
struct Program {
    QTemporaryDir home;
    wMain* window = nullptr;

    Program() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(name, (home.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8());
        qunsetenv("XDG_DESKTOP_DIR");
        QDir(home.path()).mkpath(QStringLiteral("HOME/Desktop"));
        auto services = platform::makeQtServices();
        services->speech = std::make_unique<SilentSpeech>();
        platform::install(std::move(services));
        FileTypes::_Initialize();
        mCodeBaseGlv::SETpPlatform(QStringLiteral("M"));
        mCodebaseStd::sSetFileNameConstants();
        mGeneralSettings::sSavePrefs(QStringLiteral("FALSE"), QStringLiteral("FALSE"));
        window = wMain::instance();
        window->edtSecret->setText(kSecret);
    }

    QString desktop() const { return platform::services().desktop->desktopFolder(); }
};

Program& program() {
    static Program running;
    return running;
}

// `count` files of 512 to 4,096 pseudo-random bytes, the same for every run.
QStringList makeFiles(const QString& folder, int count) {
    quint64 state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QByteArray bytes(512 + qsizetype(next() % (4096 - 512 + 1)), Qt::Uninitialized);
        for (char& byte : bytes) byte = char(next());
        const QString path = folder + QStringLiteral("/file%1.bin").arg(i, 5, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write a scratch file");
        paths << path;
    }
    return paths;
}

// Drops the files onto the drop list as the window system delivers them.
void drop(DropList* list, const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &event);
}

double opensslLoopSeconds(const QString& input, const QString& output) {
    const QString hexKey = QString::fromLatin1(kSecret.toUtf8().toHex());
    const QString loop =
        QStringLiteral(
            "for f in \"$1\"/*; do openssl enc -bf-ofb -provider legacy -provider default -a "
            "-K %1 -iv fedcba9876543210 -in \"$f\" -out \"$2/${f##*/}.enc\" || exit 1; done")
            .arg(hexKey);
    // Each side starts on a disk with nothing of the other's left to write.
    ::sync();
    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), loop, QStringLiteral("sh"), input, output});
    if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
        shell.exitCode() != 0)
        throw std::runtime_error("the openssl loop failed");
    return timer.nsecsElapsed() / 1e9;
}

void BM_Batch(benchmark::State& state) {
    Program& running = program();
    const int count = int(state.range(0));
    QTemporaryDir input, opensslOutput;
    const QStringList files = makeFiles(input.path(), count);
    double total = 0, loop = 0;
    bool complete = true;
    for (auto _ : state) {
        loop += opensslLoopSeconds(input.path(), opensslOutput.path());

        running.window->lstDrop->clear();
        running.window->lstFeedback->clear();
        ::sync();
        QElapsedTimer timer;
        timer.start();
        drop(running.window->lstDrop, files);
        running.window->sEncryptBatch();
        const double seconds = timer.nsecsElapsed() / 1e9;
        total += seconds;
        state.SetIterationTime(seconds);

        QDir desktop(running.desktop());
        complete = complete && desktop.entryList(QDir::Files).size() == count;
        desktop.removeRecursively();
        QDir().mkpath(desktop.path());
        QDir(opensslOutput.path()).removeRecursively();
        QDir().mkpath(opensslOutput.path());
    }
    state.counters["per_file_ms"] = 1000.0 * total / state.iterations() / count;
    state.counters["openssl_loop_s"] = loop / state.iterations();
    state.counters["ratio_to_openssl"] = total / loop;
    state.counters["all_written"] = complete ? 1 : 0;
}

// Dropping `range(0)` files onto the empty drop list, reported per row.
void BM_DropRows(benchmark::State& state) {
    Program& running = program();
    const int count = int(state.range(0));
    QStringList paths;
    for (int i = 0; i < count; ++i) paths << QStringLiteral("/tmp/dropped/file%1.bin").arg(i);
    for (auto _ : state) {
        running.window->lstDrop->clear();
        QElapsedTimer timer;
        timer.start();
        drop(running.window->lstDrop, paths);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["per_row"] =
        benchmark::Counter(double(count) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    running.window->lstDrop->clear();
}

// One feedback row added to a list that already holds `range(0)` rows.
void BM_FeedbackRow(benchmark::State& state) {
    wMain* window = program().window;
    window->lstFeedback->clear();
    for (int i = 0; i < state.range(0); ++i)
        window->sUpdateFeedbackList(QStringLiteral("Reading File ..."));
    for (auto _ : state) window->sUpdateFeedbackList(QStringLiteral("Writing File ..."));
    window->lstFeedback->clear();
}

}  // namespace

BENCHMARK(BM_Batch)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_DropRows)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_FeedbackRow)->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond)->Iterations(5000);
