#pragma once

#include "interfaces/networkmodule.h"

#include <QString>

// Fetches url into destination and waits for the end; see StartDownload
// (interfaces/networkmodule.h) for what counts as a success. The game's
// windows, timers and servers go on meanwhile.
// The network code is a module beside the executable, loaded on the first
// call. When it is missing or broken every call is false, and the first one
// tells the player in a message (the only report made from here).
bool DownloadToFile(const QString &url, const QString &destination, const DownloadLimits &limits);

// The one place where the game waits for the network: a download started
// with start, waited for in a loop of its own. The wait ends early when the
// application is told to quit; the transfer is then abandoned and false.
bool waitForDownload(StartDownload start, const QString &url, const QString &destination,
                     const DownloadLimits &limits);

// Where the game looks for its network module: beside the running
// executable, whatever folder tests give the program.
QString networkModulePath();

// The download of the network module at path; null, with the reason in
// problem, when it cannot be loaded or is not this game's network module.
StartDownload loadNetworkModule(const QString &path, QString &problem);

// Tests and tools that link the network code give its entry here; the
// module is then never looked for. Null goes back to the module.
void useLinkedNetwork(NetworkEntry entry);
