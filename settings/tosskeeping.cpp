#include "settings/tosskeeping.h"

#include "core/failure.h"
#include "engine/durablefile.h"
#include "settings/settingsfile.h"
#include "engine/tosshistory.h"

#include <QFileInfo>

#include <utility>

namespace {
bool historyFailureReported = false;
bool saveFailureReported = false;
} // namespace

void appendToTossHistory(CoinSide guess, const TossOutcome &outcome, const QDateTime &when)
{
    const PlayedToss toss{when.toSecsSinceEpoch(), guess, outcome.side, outcome.right};
    const QString path = tossHistoryPath();
    // The first toss of a first run comes before any settings save made the folder.
    if (!makeFolderDurably(QFileInfo(path).absolutePath())
        || !appendLineDurably(path, TossHistoryHeader, tossHistoryLine(toss)))
        raiseFailure(FailureNumber::DeviceIO);
}

void keepToss(CoinSide guess, const TossOutcome &outcome, const QDateTime &when)
{
    try {
        appendToTossHistory(guess, outcome, when);
    } catch (...) {
        // A player whose history cannot be written hears of it once, not at every toss.
        if (!std::exchange(historyFailureReported, true))
            reportCurrentException(FailureId::TossHistory);
    }
    try {
        SaveSettings();
        saveFailureReported = false;
    } catch (...) {
        // A folder that cannot be written would put the same report after every
        // outcome: it is reported once, then again only after a save has worked.
        // The save at exit reports as always.
        if (!std::exchange(saveFailureReported, true))
            reportCurrentException(FailureId::Shutdown);
    }
}
