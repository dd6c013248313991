#pragma once

#include "interfaces/networkmodule.h"

// The process-wide network settings (the system's proxy configuration), made
// once; returns the download. The module's entry calls it, and so do the
// tests and tools that link this code directly.
StartDownload setUpNetwork();

// The download that setUpNetwork gives; see StartDownload.
QObject *startHttpDownload(const QString &url, const QString &destination, const DownloadLimits &limits,
                           std::function<void(bool ok)> finished);
