#pragma once

#include "core/toss.h"

#include <functional>

// The game's toss, as the toss button plays it, and the only way any caller
// (the main window, the kill-test driver, the benchmarks) tosses: the draw,
// the outcome message ("Bravo" or "Perdu") that the player closes, the count,
// keeping it (the history line, then the save), and last refresh (the
// statistics window's figures). It runs under the toss command's guard;
// returns whether the toss was counted.
bool playToss(CoinSide guess, const std::function<void()> &refresh = {});
