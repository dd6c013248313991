#include "core/toss.h"

#include "core/failure.h"
#include "core/gameconfig.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace {

// splitmix64: a small, fast generator whose output is well mixed from any seed.
class SplitMix64
{
public:
    void seed(std::uint64_t value) { m_state = value; }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t m_state = 0;
};

SplitMix64 generator;
UniformSource uniformOverride;

// Re-seeded at every toss, but never from the clock alone: two tosses within
// one clock tick must not repeat the same side. The system's entropy source is
// read once (a read costs a system call, far more than a toss); each seed mixes
// it with the clock and a toss count, so no two seeds of a run are equal.
void reseed()
{
    static const std::uint64_t entropy = [] {
        std::random_device device;
        return (std::uint64_t(device()) << 32) | device();
    }();
    static std::uint64_t tossCount = 0;
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    SplitMix64 mixer;
    mixer.seed(entropy ^ std::uint64_t(ticks));
    generator.seed(mixer.next() + ++tossCount * 0xD1B54A32D192ED03ull);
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
