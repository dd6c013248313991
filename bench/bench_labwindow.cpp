// Figures of the law-of-large-numbers window under a display, with live
// charts: a billion tosses (wall time, the worst gap between two turns of the
// window's event loop, chart refreshes a second, resident memory growth), the
// same on the projector, a continuous run, and how soon a stop takes effect.
// bench/run.sh runs it under Xvfb.
#include "charts/labcharts.h"
#include "lab/labwindow.h"
#include "platform/appfolder.h"
#include "residentmemory.h"
#include "settings/language.h"
#include "ui/application.h"
#include "ui/labopener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QScreen>
#include <QWindow>

#include <ctime>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdio>
#include <vector>

namespace {

// The CPU time this thread has used, in nanoseconds.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The value below which a share of the sorted values lie; 1 gives the largest.
double percentileOf(const std::vector<double> &sorted, double share)
{
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(share * sorted.size()))];
}

// Every turn of the event loop fires this timer; a long gap between two is
// a frame the window could not draw in time. The gap in wall time counts
// whatever else the machine ran meanwhile; the window's own work between two
// turns is the thread's CPU time over the gap.
class LoopWatch : public QObject
{
public:
    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            if (m_last >= 0) {
                m_gapsMs.push_back((now - m_last) / 1e6);
                m_workMs.push_back((cpu - m_lastCpu) / 1e6);
            }
            m_last = now;
            m_lastCpu = cpu;
        });
    }

    void start()
    {
        m_gapsMs.clear();
        m_workMs.clear();
        m_last = -1;
        m_clock.start();
        m_timer.start();
    }
    void stop()
    {
        m_timer.stop();
        std::sort(m_gapsMs.begin(), m_gapsMs.end());
        std::sort(m_workMs.begin(), m_workMs.end());
    }
    double worstMs() const { return percentileOf(m_gapsMs, 1); }
    double percentileMs(double share) const { return percentileOf(m_gapsMs, share); }
    double workPercentileMs(double share) const { return percentileOf(m_workMs, share); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_lastCpu = 0;
    std::vector<double> m_gapsMs;
    std::vector<double> m_workMs;
};

// Runs the event loop as the game does, idle between events, until the
// condition fails.
void waitWhile(const std::function<bool()> &condition)
{
    if (!condition())
        return;
    QEventLoop loop;
    QTimer check;
    check.setInterval(2);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!condition())
            loop.quit();
    });
    check.start();
    loop.exec();
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    waitWhile([&] { return timer.elapsed() < ms; });
}

struct RunFigures
{
    double seconds = 0;
    double worstGapMs = 0;
    double gap999Ms = 0;
    double medianWorkMs = 0;
    double work999Ms = 0;
    double worstWorkMs = 0;
    double refreshesPerSecond = 0;
    double memoryGrowthMiB = 0;
    quint64 n = 0;
};

// Runs what start() begins until the window is idle again, or for at most
// limitMs, then stops it.
RunFigures measure(LabWindow &window, const std::function<void()> &start, int limitMs = 60000)
{
    settle(300);
    const long before = residentKiB();
    long peak = before;
    const quint64 drawnBefore = window.charts()->drawnViews();
    // Read from /proc now and then rather than at every view: the reading
    // takes milliseconds of the window's thread.
    QTimer sampling;
    sampling.setInterval(250);
    QObject::connect(&sampling, &QTimer::timeout, [&peak] { peak = std::max(peak, residentKiB()); });
    sampling.start();
    LoopWatch watch;
    QElapsedTimer clock;
    watch.start();
    clock.start();
    start();
    waitWhile([&] { return window.isBusy() && clock.elapsed() < limitMs; });
    if (window.isBusy()) {
        window.runOrStop();
        waitWhile([&] { return window.isBusy(); });
    }
    waitWhile([&] { return window.isDrawing(); });
    RunFigures figures;
    figures.seconds = clock.nsecsElapsed() / 1e9;
    watch.stop();
    figures.worstGapMs = watch.worstMs();
    figures.gap999Ms = watch.percentileMs(0.999);
    figures.medianWorkMs = watch.workPercentileMs(0.5);
    figures.work999Ms = watch.workPercentileMs(0.999);
    figures.worstWorkMs = watch.workPercentileMs(1);
    figures.refreshesPerSecond = (window.charts()->drawnViews() - drawnBefore) / figures.seconds;
    sampling.stop();
    figures.memoryGrowthMiB = (std::max(peak, residentKiB()) - before) / 1024.0;
    figures.n = window.lastView().run.n();
    return figures;
}

void print(const char *what, const RunFigures &figures)
{
    std::printf("lab window, %s: %.2f s to n = %llu; the window's work between two turns of its "
                "event loop, in CPU time: median %.1f ms, 99.9th percentile %.1f ms, worst %.1f ms "
                "(target 16 ms); gaps in wall time: 99.9th percentile %.1f ms, worst %.1f ms; %.1f chart "
                "refreshes a second (target 10 at least); resident memory growth %.1f MiB (target 20 at "
                "most)\n",
                what, figures.seconds, static_cast<unsigned long long>(figures.n), figures.medianWorkMs,
                figures.work999Ms, figures.worstWorkMs, figures.gap999Ms, figures.worstGapMs,
                figures.refreshesPerSecond, figures.memoryGrowthMiB);
}

// How much this machine alone spreads the figures above: a fixed computation
// of about 4 ms, timed as the window's work is, beside a thread as busy as the
// lab's worker. On a virtual machine, time the host gives to others can be
// counted as the thread's own CPU time.
void printMachineNoise()
{
    std::atomic<bool> stop{false};
    std::thread busy([&stop] {
        quint64 x = 1;
        while (!stop.load(std::memory_order_relaxed))
            x = x * 6364136223846793005ULL + 1;
        std::fprintf(stderr, "%s", x == 0 ? " " : "");
    });
    std::vector<double> costs;
    volatile double sink = 0;
    auto compute = [&sink](int steps) {
        const qint64 start = threadCpuNs();
        double sum = 0;
        for (int i = 0; i < steps; ++i)
            sum += i * 0.5;
        sink = sink + sum;
        return (threadCpuNs() - start) / 1e6;
    };
    // About 4 ms a round, 2500 rounds: as long as the runs above.
    const int steps = int(1000000 * 4 / std::max(0.01, compute(1000000)));
    for (int round = 0; round < 2500; ++round)
        costs.push_back(compute(steps));
    stop = true;
    busy.join();
    std::sort(costs.begin(), costs.end());
    std::printf("this machine's own spread: a fixed computation beside a busy thread, 2500 times: median "
                "%.1f ms, 99.9th percentile %.1f ms, worst %.1f ms of CPU time\n",
                percentileOf(costs, 0.5), percentileOf(costs, 0.999), percentileOf(costs, 1));
}

// From the stop to the window idle again, with the charts showing where the
// run stopped.
std::vector<double> stopLatencies(LabWindow &window, int count)
{
    std::vector<double> latencies;
    for (int i = 0; i < count; ++i) {
        window.newRun();
        settle(100);
        window.tossOrStop();
        settle(300 + 70 * i); // stops fall at different points of a refresh
        QElapsedTimer clock;
        clock.start();
        window.tossOrStop();
        waitWhile([&] { return window.isBusy(); });
        latencies.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setApplicationFolder(QStringLiteral(VIROLO_APP_DIR));
    setUpApplication();
    LangFile = languageFilePath(QStringLiteral("English"));

    QTemporaryDir dir;
    LabHost host = gameLabHost();
    host.statePath = dir.filePath(QStringLiteral("lab.ini"));
    host.historyPath = dir.filePath(QStringLiteral("tosses.csv"));
    host.inform = [](const QString &, const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    host.askSavePath = [](const QString &, const QString &, const QString &, QString *) { return QString(); };

    LabWindow window(host);
    window.resize(1100, 760);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    window.chooseBatch(6); // a billion

    print("a billion tosses (target 6 s)", measure(window, [&] { window.tossOrStop(); }));
    window.newRun();
    print("continuous run for 20 s", measure(window, [&] { window.runOrStop(); }, 20000));
    window.newRun();
    window.setProjector(true);
    // Full screen, as a desktop's window manager makes it; Xvfb has none.
    window.setGeometry(window.screen()->geometry());
    print("a billion tosses on the projector, full screen (target 6 s)",
          measure(window, [&] { window.tossOrStop(); }));
    window.setProjector(false);

    const std::vector<double> stops = stopLatencies(window, 7);
    std::printf("lab window, stop to idle during a billion tosses: median %.1f ms, worst %.1f ms over %zu stops "
                "(target 50 ms)\n",
                stops[stops.size() / 2], stops.back(), stops.size());
    printMachineNoise();
    return 0;
}
