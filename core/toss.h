#pragma once

#include "engine/playedtoss.h"

#include <functional>

struct TossOutcome
{
    CoinSide side = CoinSide::Pile;
    bool right = false;
};

// One toss of a fair coin against the player's guess; changes no counter.
TossOutcome TossCoin(CoinSide guess);

// Counts a toss in gameConfig. A counter already at 32767 raises an overflow
// failure; the counters after it are then left as they are.
void RecordToss(const TossOutcome &outcome);

// Uniform numbers in [0, 1). Tests replace the generator to force a side;
// an empty function restores the real one.
using UniformSource = std::function<double()>;
void setUniformSource(UniformSource source);
