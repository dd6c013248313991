// Prints the peak memory of a download against servers that would swamp it
// (a huge announced length, a huge chunked body, a fast 100 MB body, a head
// that never ends, header lines without end, one byte every 2 s), next to a
// normal download, and how long each took. The servers run in this process
// and keep at most 256 KiB of their own in flight.
#include "network/httpdownload.h"
#include "services/download.h"
#include "residentmemory.h"
#include "streamingserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Case
{
    const char *name;
    StreamingServer::Plan plan;
    DownloadLimits limits;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    setUpNetwork();
    QTemporaryDir dir;
    const QString destination = dir.filePath(QStringLiteral("out.bin"));
    constexpr qint64 hundredMB = 100'000'000;
    const Case cases[] = {
        {"normal 10-byte version file", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", 10}, {}},
        {"64 KiB body, at the limit", {"HTTP/1.1 200 OK\r\nContent-Length: 65536\r\n", 65536}, {}},
        {"huge Content-Length", {"HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n", hundredMB}, {}},
        {"huge chunked body", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n", hundredMB, true}, {}},
        {"fast 100 MB body", {"HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n", hundredMB}, {}},
        {"100 MB head that never ends", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\nX-Endless: ", hundredMB}, {}},
        {"100 MB of header lines",
         {"HTTP/1.1 200 OK\r\nContent-Length: 10", hundredMB, false, 64 * 1024, 0, "X-Flood: 1\r\n"},
         {}},
        {"one byte every 2 s, 3 s deadline",
         {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", 10, false, 1, 2000},
         {.deadlineMs = 3000}},
    };
    // A first download loads what every later one shares (Qt Network's own set-up).
    {
        StreamingServer warmUp(cases[0].plan);
        waitForDownload(&startHttpDownload, warmUp.url(), destination, {});
    }
    long normalPeak = -1;
    for (const Case &c : cases) {
        StreamingServer server(c.plan);
        resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        const bool ok = waitForDownload(&startHttpDownload, server.url(), destination, c.limits);
        const long peak = peakResidentKiB();
        if (normalPeak < 0)
            normalPeak = peak;
        std::printf("download, %s: %s, %lld body bytes sent, %lld ms, peak memory %ld KiB (%+ld KiB against"
                    " the normal download; target: a few MB at most)\n",
                    c.name, ok ? "stored" : "refused", server.bodyBytesSent(), clock.elapsed(), peak,
                    peak - normalPeak);
        QFile::remove(destination);
    }
    return 0;
}
