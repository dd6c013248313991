#pragma once

#include "engine/labgenerator.h"
#include "engine/labrun.h"
#include "engine/playedtoss.h"

#include <QList>

// The last sides of a run, for a strip of the latest outcomes. A run keeps no
// tosses: the simulated coin's are found again by running its generator
// backwards from where it stands, so that tossing pays nothing for them.

// The generator's state one output earlier: xoshiro256**'s step undone.
Xoshiro256StarStar::State previousState(const Xoshiro256StarStar::State &state);

// The last count sides of the run, oldest first: all of them while n < count.
// At most 64 for a run of sides given from outside.
QList<CoinSide> recentSides(const LabRun &run, int count);
