#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QObject;

// All that the game knows of its network code. The code itself lives in a
// module that the game loads from its own folder on the first download, so
// that a start-up without one never loads Qt Network and what it brings.

inline constexpr qint64 KiB = 1024;

struct DownloadLimits
{
    // A longer body (announced or sent) is refused.
    qint64 maxBytes = 64 * KiB;
    // Longer headers, all lines together, are refused.
    qint64 maxHeaderBytes = 16 * KiB;
    // How long the transfer may go without any progress.
    int stallMs = 30000;
    // How long the whole exchange may take from the request, headers
    // included, progress or not.
    int deadlineMs = 30000;
};

// Starts an HTTP GET of url (never from a cache) that stores exactly the
// bytes of the body in destination, and returns at once: the transfer runs
// in the calling thread's event loop. finished is called once, from that
// loop, never from within this call: true when the whole body is in the
// file; false, with no file left at destination (not even one from an
// earlier run), when the address is not http or https, the server answers
// with a status outside 200-299 or without a Content-Length, sends headers
// longer than maxHeaderBytes, announces or sends a body longer than
// maxBytes, sends fewer bytes than announced, makes no progress for stallMs,
// or has not finished deadlineMs after the request. The body is written
// beside destination and put in place whole; a destination that is not a
// regular file (a FIFO, a device) is refused and left as it is.
// The returned object is the transfer, owned by the caller: deleting it
// abandons the transfer (finished is then never called) and removes what
// it had written.
using StartDownload = QObject *(*)(const QString &url, const QString &destination, const DownloadLimits &limits,
                                   std::function<void(bool ok)> finished);

// The module's one entry: sets the network up for the process (once) and
// gives the download. Its name carries the interface's version, so that a
// module left from another build is refused rather than called wrongly.
using NetworkEntry = StartDownload (*)();
inline constexpr char NetworkEntryName[] = "viroloNetworkSetUp2";
