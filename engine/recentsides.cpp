#include "engine/recentsides.h"

#include <algorithm>

namespace {

quint64 rotateRight(quint64 x, int k)
{
    return (x >> k) | (x << (64 - k));
}

// The output a step taken from state gives (Xoshiro256StarStar::next).
quint64 outputFrom(const Xoshiro256StarStar::State &state)
{
    Xoshiro256StarStar generator(state);
    return generator.next();
}

} // namespace

// A step maps (s0, s1, s2, s3) to (s0^s1^s3, s0^s1^s2, s0^s2^(s1<<17),
// rotl(s1^s3, 45)). The second and third words give s1^(s1<<17), from
// which s1 comes back by shifting in the same word three more times.
Xoshiro256StarStar::State previousState(const Xoshiro256StarStar::State &state)
{
    const quint64 *next = state.s;
    const quint64 s1xorS3 = rotateRight(next[3], 45);
    const quint64 s0 = next[0] ^ s1xorS3;
    const quint64 mixed = next[1] ^ next[2];
    const quint64 s1 = mixed ^ (mixed << 17) ^ (mixed << 34) ^ (mixed << 51);
    const quint64 s3 = s1xorS3 ^ s1;
    const quint64 s2 = next[2] ^ s0 ^ (s1 << 17);
    return {{s0, s1, s2, s3}};
}

QList<CoinSide> recentSides(const LabRun &run, int count)
{
    count = int(std::min<quint64>(quint64(std::max(count, 0)), run.n()));
    QList<CoinSide> sides;
    sides.reserve(count);
    if (run.isSimulated()) {
        const quint64 threshold = faceThreshold(run.percentFace());
        Xoshiro256StarStar::State state = run.generatorState();
        for (int i = 0; i < count; ++i) {
            state = previousState(state);
            sides.append(isFace(outputFrom(state), threshold) ? CoinSide::Face : CoinSide::Pile);
        }
    } else {
        const quint64 faces = run.recentGivenFaces();
        for (int i = 0; i < std::min(count, 64); ++i)
            sides.append((faces >> i) & 1 ? CoinSide::Face : CoinSide::Pile);
    }
    std::reverse(sides.begin(), sides.end());
    return sides;
}
