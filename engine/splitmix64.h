#pragma once

#include <QtGlobal>

#include <random>

// SplitMix64 (Steele, Lea and Flood): a small, fast generator whose output is
// well mixed from any state. The lab spreads a seed over its generator's
// state with it, and the game's coin draws from it directly.
class SplitMix64
{
public:
    explicit SplitMix64(quint64 state = 0) : m_state(state) {}

    quint64 next()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

private:
    quint64 m_state;
};

// 64 bits from the system's entropy source: a seed that no earlier run is
// likely to have had. A read costs a system call.
inline quint64 freshSeed()
{
    std::random_device device;
    return (quint64(device()) << 32) ^ quint64(device());
}
