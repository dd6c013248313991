#include "services/download.h"

#include "platform/module.h"
#include "services/dialogs.h"
#include "settings/language.h"

#include <QEventLoop>
#include <QFile>

#include <memory>
#include <optional>
#include <utility>

namespace {

struct Network
{
    Module<NetworkEntry> module{QStringLiteral(VIROLO_NETWORK_MODULE), NetworkEntryName};
    bool setUp = false;
    StartDownload start = nullptr;
    QString problem;
    bool told = false;
};

Network &network()
{
    static Network state;
    return state;
}

StartDownload availableDownload()
{
    Network &state = network();
    if (std::exchange(state.setUp, true))
        return state.start;
    if (const NetworkEntry entry = state.module.entry()) {
        state.start = entry();
        if (!state.start)
            state.problem = state.module.path() + QStringLiteral(": the module gave no download");
    } else {
        state.problem = state.module.problem();
    }
    return state.start;
}

// Without its module the game plays on, but it can neither look for updates
// nor send a bug report: the player is told once, and the reason goes to the
// terminal for whoever installed it.
void tellNetworkMissing()
{
    Network &state = network();
    if (std::exchange(state.told, true))
        return;
    qWarning("Virolo: the network module cannot be used: %s", qUtf8Printable(state.problem));
    try {
        Dialogs::inform(Dialogs::Icon::Exclamation,
                        LangTextOrEnglish(MainSection, QStringLiteral("NetworkTitre")),
                        LangTextOrEnglish(MainSection, QStringLiteral("NetworkMess")) + QStringLiteral("\r\n")
                            + networkModulePath());
    } catch (...) {
        // A download never raises a failure: its result is its only outcome.
    }
}

} // namespace

QString networkModulePath()
{
    return network().module.path();
}

StartDownload loadNetworkModule(const QString &path, QString &problem)
{
    const auto entry = reinterpret_cast<NetworkEntry>(loadModuleEntry(path, NetworkEntryName, problem));
    if (!entry)
        return nullptr;
    const StartDownload start = entry();
    if (!start)
        problem = path + QStringLiteral(": the module gave no download");
    return start;
}

void useLinkedNetwork(NetworkEntry entry)
{
    Network &state = network();
    state.module.useLinked(entry);
    state.setUp = false;
    state.start = nullptr;
    state.problem.clear();
    state.told = false;
}

bool waitForDownload(StartDownload start, const QString &url, const QString &destination,
                     const DownloadLimits &limits)
{
    QEventLoop loop;
    std::optional<bool> result;
    const std::unique_ptr<QObject> transfer(start(url, destination, limits, [&](bool ok) {
        result = ok;
        loop.quit();
    }));
    if (!result)
        loop.exec();
    return result.value_or(false);
}

bool DownloadToFile(const QString &url, const QString &destination, const DownloadLimits &limits)
{
    if (const StartDownload start = availableDownload())
        return waitForDownload(start, url, destination, limits);
    QFile::remove(destination);
    tellNetworkMissing();
    return false;
}
