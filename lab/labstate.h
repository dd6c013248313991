#pragma once

#include "engine/labgenerator.h"
#include "interfaces/labmodule.h"
#include "lab/labkeys.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the lab window keeps between two openings, in a file of its own
// (LabStateFileName, labmodule.h).

// The tosses a press of the toss control makes; keys 1 to 7 choose them.
inline const QList<quint64> LabBatchSizes = {1, 10, 100, 1000, 10000, 1000000, 1000000000};

struct LabState
{
    std::optional<quint64> seed; // none: a fresh random one
    int percentFace = FairPercentFace;
    quint64 batchSize = 1000;
    quint64 tosses = 0; // how far the simulated run went: it is tossed again at the next opening
    QByteArray geometry; // QWidget::saveGeometry(); empty: a first opening
    bool projector = false;
    quint64 sampleCount = 100; // the samples' source: how many, of how many tosses each
    quint64 sampleSize = 1000;

    bool operator==(const LabState &) const = default;
};

// Reads the state; a missing file gives the defaults. A value that cannot be
// read keeps its default, and its key is added to badKeys, so that the player
// can be told.
LabState readLabState(const QString &path, QStringList *badKeys = nullptr);

// The keys a message about unreadable values names: at most MaxNamedKeys,
// and how many more there were.
struct NamedKeys
{
    static constexpr int MaxNamedKeys = 5;
    QStringList keys;
    int others = 0;
};
NamedKeys keysToName(const QStringList &badKeys);

// Replaces the file whole; on failure, error says why.
bool writeLabState(const QString &path, const LabState &state, QString *error = nullptr);
