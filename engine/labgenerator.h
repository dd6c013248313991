#pragma once

#include "engine/splitmix64.h"

#include <QtGlobal>

#include <cmath>

// The lab's coin. Everything here is written down in the CSV export, so that a
// run can be repeated outside the program: change nothing without changing the
// text in labcsv.cpp too.

// xoshiro256** 1.0 (Blackman and Vigna).
class Xoshiro256StarStar
{
public:
    struct State
    {
        quint64 s[4];
    };

    explicit Xoshiro256StarStar(State state) : m_state(state) {}

    // The four state words are four successive SplitMix64 outputs from the seed.
    static Xoshiro256StarStar fromSeed(quint64 seed)
    {
        SplitMix64 spread(seed);
        State state;
        for (quint64 &word : state.s)
            word = spread.next();
        return Xoshiro256StarStar(state);
    }

    quint64 next()
    {
        quint64 *s = m_state.s;
        const quint64 result = rotl(s[1] * 5, 7) * 9;
        const quint64 t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }

    State state() const { return m_state; }

private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }

    State m_state;
};

// A toss takes one output x: u = (x >> 11) * 2^-53 and the toss is Face when
// u < p, p being the double nearest to percentFace / 100. As u is a multiple of
// 2^-53, that is (x >> 11) < ceil(p * 2^53) in integers; p * 2^53 is exact in
// a double, so the two never disagree.
inline double faceProbability(int percentFace)
{
    return percentFace / 100.0;
}

inline quint64 faceThreshold(int percentFace)
{
    return quint64(std::ceil(std::ldexp(faceProbability(percentFace), 53)));
}

inline bool isFace(quint64 output, quint64 threshold)
{
    return (output >> 11) < threshold;
}

// The same test without the shift: (x >> 11) < t exactly when x < t * 2^11,
// which fits in 64 bits for every threshold below 2^53 (p below 1).
inline quint64 faceBound(quint64 threshold)
{
    return threshold << 11;
}

// The probability of Face is given in hundredths: 1 to 99.
inline constexpr int MinPercentFace = 1;
inline constexpr int MaxPercentFace = 99;
inline constexpr int FairPercentFace = 50;
