#pragma once

#include <QString>

// How long a transfer may go without any progress before it is given up.
inline constexpr int DefaultStallLimitMs = 30000;

// Fetches url with an HTTP GET (never from a cache) and stores exactly the
// bytes of the body in destination. Window events keep running while it waits.
// False, with no file left at destination (not even one from an earlier run),
// when the server answers with a status outside 200-299, sends no
// Content-Length, sends fewer bytes than announced, or goes silent for
// stallLimitMs.
bool DownloadToFile(const QString &url, const QString &destination,
                    int stallLimitMs = DefaultStallLimitMs);
