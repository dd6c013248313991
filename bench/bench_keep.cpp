// Prints what keeping every toss costs: the game's toss path, history line and
// settings save included (fsync and all), and the peak memory that an
// oversized settings or language file can cost.
//   bench_keep            all figures (the memory ones each in a fresh process)
//   bench_keep saves      the per-toss times only
#include "residentmemory.h"
#include "core/failure.h"
#include "services/dialogs.h"
#include "services/tossplay.h"
#include "settings/language.h"
#include "settings/profile.h"
#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void printTimes(const char *label, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double share) { return ms[std::min(ms.size() - 1, size_t(share * double(ms.size())))]; };
    std::printf("%s: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms over %zu tosses\n", label, at(0.5),
                at(0.99), ms.back(), ms.size());
}

// The game's own toss, message closed at once. The folder is on the disk of
// /tmp (or TMPDIR): a tmpfs there would make fsync free.
void benchSaves()
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    Dialogs::setBackend(std::make_unique<Dialogs::ClosedAtOnce>());
    LoadSettings();
    constexpr int tosses = 200;
    std::vector<double> times;
    for (int i = 0; i < tosses; ++i) {
        QElapsedTimer timer;
        timer.start();
        playToss(i % 2 ? CoinSide::Face : CoinSide::Pile);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    printTimes("keep a toss: draw, count, history line (append + fdatasync), settings save (lock, merge, write,"
               " fdatasync, rename, folder fsync) (target: median under 5 ms)",
               times);
}

void writeFile(const QString &path, const QByteArray &head, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(head);
    const QByteArray block(1 << 20, ';');
    for (qint64 left = size - head.size(); left > 0; left -= block.size())
        file.write(block.constData(), std::min<qint64>(left, block.size()));
}

void benchHugeSettings()
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    writeFile(settingsFilePath(), "[Kasto - Virolo v2.0 - Config]\r\nLangue=English\r\n", 100 << 20);
    const long before = peakResidentKiB();
    setFailurePresenter([](const FailureInfo &, qint16) {}); // the refusal is expected here
    guard(FailureId::StartUp, [] { LoadSettings(); });
    std::printf("start-up with a 100 MB settings file: peak memory %ld KiB (%ld KiB before the load)\n",
                peakResidentKiB(), before);
}

void benchHugeLanguage()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Huge.lng"));
    writeFile(path, "[Kasto - Virolo - Main]\r\nBravo=Bravo !\r\n", 50 << 20);
    const long before = peakResidentKiB();
    constexpr int lookups = 10;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < lookups; ++i)
        ReadProfileText(path, QStringLiteral("Kasto - Virolo - Main"), QStringLiteral("Bravo"));
    std::printf("a 50 MB language file: %.1f us per text, peak memory %ld KiB (%ld KiB before)\n",
                timer.nsecsElapsed() / 1e3 / lookups, peakResidentKiB(), before);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("saves")) {
        benchSaves();
    } else if (mode == QLatin1String("huge-settings")) {
        benchHugeSettings();
    } else if (mode == QLatin1String("huge-language")) {
        benchHugeLanguage();
    } else {
        benchSaves();
        std::fflush(stdout);
        for (const char *each : {"huge-settings", "huge-language"})
            QProcess::execute(QCoreApplication::applicationFilePath(), {QString::fromLatin1(each)});
    }
    return 0;
}
