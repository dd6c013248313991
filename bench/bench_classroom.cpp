// The classroom at full pace: scripted pupils on loopback toss a simulated
// coin, each at a steady rate, while the teacher's window shows the class on
// the projector. Two processes, so that the game's own CPU is measured apart
// from the pupils':
//
//   bench_classroom teacher            the window, full screen on the projector;
//                                      prints its joining address, then its
//                                      figures once the pupils have gone quiet
//   bench_classroom pupils URL N R S   N pupils, each R tosses a second for S
//                                      seconds; prints the round trips
//
// bench/run.sh runs both under Xvfb, for 200 pupils and for 500.
#include "classroom/liveclass.h"
#include "classroom/classwindow.h"
#include "platform/appfolder.h"
#include "residentmemory.h"
#include "scriptedpupils.h"
#include "settings/language.h"
#include "ui/application.h"
#include "ui/classroomopener.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Runs the event loop until done() holds, looking every few milliseconds:
// the loop sleeps in between, as the game's does.
void runUntil(const std::function<bool()> &done, int everyMs = 20)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(everyMs);
    if (!done())
        loop.exec();
}

// This process's CPU time, user and system, in nanoseconds.
qint64 processCpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval &time) { return qint64(time.tv_sec) * 1'000'000'000 + qint64(time.tv_usec) * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

int teacher()
{
    setApplicationFolder(QStringLiteral(VIROLO_APP_DIR));
    setUpApplication();
    LangFile = languageFilePath(QStringLiteral("English"));
    QTemporaryDir folder;
    ClassroomHost host = gameClassroomHost({0, MostPupils});
    host.loopbackOnly = true;
    // The class's files where the script says (BENCH_CLASS_FOLDER), else in a temporary folder.
    host.configFolder = qEnvironmentVariable("BENCH_CLASS_FOLDER", folder.path());
    host.inform = [](const QString &, const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };

    ClassWindow window(host);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    runUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5);
    window.setProjector(true);
    // Full screen, as a desktop's window manager makes it; Xvfb has none.
    window.setGeometry(window.screen()->geometry());
    window.setJoinBoxShown(false);
    QElapsedTimer settle;
    settle.start();
    runUntil([&] { return settle.hasExpired(500); });
    const long memoryBefore = residentKiB();

    // The refreshes while the class tosses, and the time between them.
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> refreshes;
    qint64 firstToss = -1;
    qint64 lastToss = -1;
    qint64 cpuAtFirst = 0;
    qint64 cpuAtLast = 0;
    quint64 seen = 0;
    QObject::connect(&window, &ClassWindow::refreshed, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        const quint64 total = window.shownView().pooled.n();
        if (total != seen) {
            if (firstToss < 0) {
                firstToss = now;
                cpuAtFirst = processCpuNs();
            }
            seen = total;
            lastToss = now;
            cpuAtLast = processCpuNs();
        }
        if (firstToss >= 0)
            refreshes.push_back(now);
    });
    std::printf("%s\n", qPrintable(window.joinUrl()));
    std::fflush(stdout);
    // Until the pupils have been quiet for two seconds after they began.
    // Or, should the pupils never come, after two minutes.
    runUntil([&] {
        return (firstToss >= 0 && clock.nsecsElapsed() - lastToss >= 2'000'000'000LL)
            || (firstToss < 0 && clock.nsecsElapsed() > 120'000'000'000LL);
    }, 50);

    const double seconds = double(lastToss - firstToss) / 1e9;
    refreshes.erase(std::upper_bound(refreshes.begin(), refreshes.end(), lastToss), refreshes.end());
    std::vector<double> gaps;
    for (size_t i = 1; i < refreshes.size(); ++i)
        gaps.push_back(double(refreshes[i] - refreshes[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    std::printf("teacher: %llu tosses counted in %.1f s; the game's CPU %.0f %% of one core; resident memory %+.1f MB;"
                " projector refreshes %.1f a second, the longest gap between two %.0f ms (targets: 50 %% at most,"
                " +100 MB at most, 10 a second at least)\n",
                static_cast<unsigned long long>(seen), seconds,
                seconds > 0 ? 100.0 * double(cpuAtLast - cpuAtFirst) / 1e9 / seconds : 0.0,
                double(residentKiB() - memoryBefore) / 1024.0,
                seconds > 0 ? double(refreshes.size()) / seconds : 0.0, gaps.empty() ? 0.0 : gaps.back());
    return 0;
}

int pupils(const QUrl &joining, int count, double perSecond, int seconds)
{
    ScriptedPupils pupils(ScriptedPupils::webSocketUrl(joining), joining.query().section(u'=', 1));
    QStringList names;
    for (int k = 0; k < count; ++k)
        names.append(QStringLiteral("Pupil %1").arg(k + 1));
    pupils.join(names);
    QElapsedTimer wait;
    wait.start();
    runUntil([&] { return pupils.joined() == count || wait.hasExpired(30'000); });
    if (pupils.joined() < count) {
        int connected = 0;
        for (int k = 0; k < count; ++k)
            connected += pupils.pupil(k).socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        std::fprintf(stderr, "pupils: only %d of %d joined, %d connected\n", pupils.joined(), count, connected);
        return 1;
    }
    // Each pupil on a timer of their own, started a little after the one before.
    const int everyMs = int(1000 / perSecond);
    std::vector<std::unique_ptr<QTimer>> timers;
    for (int k = 0; k < count; ++k) {
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(everyMs);
        QObject::connect(timer.get(), &QTimer::timeout, [&pupils, k] { pupils.toss(k); });
        QTimer::singleShot(everyMs * k / count, timer.get(), qOverload<>(&QTimer::start));
        timers.push_back(std::move(timer));
    }
    QElapsedTimer run;
    run.start();
    runUntil([&] { return run.hasExpired(qint64(seconds) * 1000); });
    timers.clear();
    const qint64 sent = [&] {
        qint64 all = 0;
        for (int k = 0; k < count; ++k)
            all += pupils.pupil(k).results + pupils.pupil(k).refusals + pupils.pupil(k).sentAt.size();
        return all;
    }();
    wait.restart();
    runUntil([&] { return pupils.results() + pupils.refusals() >= sent || wait.hasExpired(10'000); });

    std::vector<double> trips;
    for (const qint64 ns : pupils.roundTrips())
        trips.push_back(double(ns) / 1e6);
    std::sort(trips.begin(), trips.end());
    const auto at = [&trips](double share) {
        return trips.empty() ? 0.0 : trips[std::min(trips.size() - 1, size_t(share * double(trips.size())))];
    };
    std::printf("pupils: %d, %.0f tosses a second each for %d s: %lld answered (%lld refused, %lld unanswered);"
                " round trip median %.1f ms, 99th percentile %.1f ms, worst %.1f ms (target: 50 ms at the 99th)\n",
                count, perSecond, seconds, static_cast<long long>(pupils.results()),
                static_cast<long long>(pupils.refusals()),
                static_cast<long long>(sent - pupils.results() - pupils.refusals()), at(0.5), at(0.99), at(1.0));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString role = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (role == u"teacher") {
        QApplication app(argc, argv);
        return teacher();
    }
    if (role == u"pupils" && argc == 6) {
        QCoreApplication app(argc, argv);
        return pupils(QUrl(QString::fromLocal8Bit(argv[2])), std::atoi(argv[3]), std::atof(argv[4]),
                      std::atoi(argv[5]));
    }
    std::fprintf(stderr, "usage: %s teacher | pupils URL COUNT TOSSES_A_SECOND SECONDS\n", argv[0]);
    return 2;
}
