#include "core/toss.h"

#include "core/failure.h"
#include "core/gameconfig.h"
#include "engine/splitmix64.h"

#include <chrono>
#include <cstdint>

namespace {

SplitMix64 generator;
UniformSource uniformOverride;

// Re-seeded at every toss, but never from the clock alone: two tosses within
// one clock tick must not repeat the same side. The system's entropy source is
// read once (a read costs a system call, far more than a toss); each seed mixes
// it with the clock and a toss count, so no two seeds of a run are equal.
void reseed()
{
    static const std::uint64_t entropy = freshSeed();
    static std::uint64_t tossCount = 0;
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    SplitMix64 mixer(entropy ^ std::uint64_t(ticks));
    generator = SplitMix64(mixer.next() + ++tossCount * 0xD1B54A32D192ED03ull);
}

double uniform()
{
    if (uniformOverride)
        return uniformOverride();
    // 53 random bits scaled by 2^-53: always strictly below 1.
    return double(generator.next() >> 11) * 0x1.0p-53;
}

void increment(qint16 &counter)
{
    if (counter == 32767)
        raiseFailure(FailureNumber::Overflow);
    ++counter;
}

} // namespace

void setUniformSource(UniformSource source)
{
    uniformOverride = std::move(source);
}

TossOutcome TossCoin(CoinSide guess)
{
    reseed();
    int draw = 0;
    while (draw == 0)
        draw = int(3 * uniform());
    // A replaced generator could still hand out 1.0 or more; never invent a third side.
    const CoinSide side = draw == 1 ? CoinSide::Face : CoinSide::Pile;
    return TossOutcome{side, side == guess};
}

void RecordToss(const TossOutcome &outcome)
{
    if (outcome.right)
        increment(gameConfig.TirageDeBon);
    increment(gameConfig.TirageTotal);
    if (outcome.side == CoinSide::Face)
        increment(gameConfig.TirageDeFace);
}
