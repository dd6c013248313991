#pragma once

#include <QtGlobal>

// The values stand for the draw that gives each side.
enum class CoinSide { Face = 1, Pile = 2 };

// One toss as the player made it: kept in the toss history, read back by the
// law-of-large-numbers window.
struct PlayedToss
{
    qint64 utcSeconds = 0; // seconds since 1970-01-01T00:00:00Z
    CoinSide guess = CoinSide::Pile;
    CoinSide side = CoinSide::Pile;
    bool right = false;

    bool operator==(const PlayedToss &) const = default;
};
