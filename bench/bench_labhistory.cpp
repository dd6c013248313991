// Prints what "My tosses" costs: reading a history of a million lines and
// one of a gibibyte, in time and in resident memory, and looking again at a
// history that did not change or gained one line.
#include "engine/durablefile.h"
#include "engine/labhistory.h"
#include "engine/splitmix64.h"
#include "engine/tosshistory.h"
#include "residentmemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>

namespace {

// About 64 KiB of varied lines, written over and over until the file holds
// lines lines, or reaches bytes.
bool writeHistory(const QString &path, qint64 lines, qint64 bytes)
{
    QByteArray block;
    SplitMix64 random(7);
    qint64 perBlock = 0;
    while (block.size() < 64 * 1024) {
        const quint64 bits = random.next();
        const CoinSide guess = bits & 1 ? CoinSide::Face : CoinSide::Pile;
        const CoinSide side = bits & 2 ? CoinSide::Face : CoinSide::Pile;
        block += tossHistoryLine({qint64(1797129005 + perBlock), guess, side, guess == side});
        ++perBlock;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(TossHistoryHeader) < 0)
        return false;
    qint64 written = 0;
    qint64 size = 0;
    while (written < lines && size < bytes) {
        const qint64 take = std::min(perBlock, lines - written);
        QByteArray part = block;
        if (take < perBlock) {
            qsizetype end = 0;
            for (qint64 i = 0; i < take; ++i)
                end = block.indexOf('\n', end) + 1;
            part.truncate(end);
        }
        if (file.write(part) != part.size())
            return false;
        written += take;
        size += part.size();
    }
    return true;
}

struct Reading
{
    double seconds = 0;
    long kibMore = 0; // the most resident memory grew by during the read
    quint64 tosses = 0;
};

Reading readOnce(HistoryScan &scan)
{
    resetPeakResident();
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    scan.update();
    Reading reading;
    reading.seconds = timer.nsecsElapsed() / 1e9;
    reading.kibMore = peakResidentKiB() - before;
    reading.tosses = scan.tally().analysis().all.guesses;
    return reading;
}

void printHistory(const QString &folder, const char *name, qint64 lines, qint64 bytes, const char *targets)
{
    const QString path = folder + QStringLiteral("/history.csv");
    if (!writeHistory(path, lines, bytes)) {
        std::printf("%s: could not write the history\n", name);
        return;
    }
    HistoryScan scan(path);
    const Reading first = readOnce(scan);
    const Reading again = readOnce(scan);
    appendLineDurably(path, TossHistoryHeader, tossHistoryLine({1797129005, CoinSide::Face, CoinSide::Face, true}));
    const Reading oneMore = readOnce(scan);
    std::printf("%s: %llu tosses (%.0f MiB) read in %.3f s, resident memory +%ld KiB (%s); looked at again "
                "unchanged in %.6f s, with one line more in %.6f s (%llu tosses)\n",
                name, static_cast<unsigned long long>(first.tosses), QFile(path).size() / 1048576.0, first.seconds,
                first.kibMore, targets, again.seconds, oneMore.seconds,
                static_cast<unsigned long long>(oneMore.tosses));
    QFile::remove(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    printHistory(folder.path(), "my tosses, 10^6 lines", 1000000, std::numeric_limits<qint64>::max(),
                 "target: under 0.2 s and +10 MB");
    printHistory(folder.path(), "my tosses, 1 GiB", std::numeric_limits<qint64>::max(), qint64(1) << 30,
                 "target: under +20 MB");
    return 0;
}
