#pragma once

#include <QtGlobal>

#include <algorithm>
#include <bit>

// Bit tricks on a word of 64 tosses, the first toss in the highest bit and 1
// for Face, with which the lab's engine keeps up with its generator.

inline int faceCount(quint64 bits)
{
    // std::popcount is a library call on the baseline x86-64; this is not.
    bits -= (bits >> 1) & 0x5555555555555555ULL;
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return int((bits * 0x0101010101010101ULL) >> 56);
}

// Whether word holds length or more 1 bits in a row (length 1 to 64).
inline bool hasOnesInARow(quint64 word, int length)
{
    for (int done = 1; done < length && word != 0;) {
        const int step = std::min(done, length - done);
        word &= word << step;
        done += step;
    }
    return word != 0;
}

// Whether some aligned group of bits, of the width whose lanes' top bits
// are in tops, is all zeros or all ones.
inline bool hasEqualLane(quint64 bits, quint64 ones, quint64 tops)
{
    const quint64 zero = (bits - ones) & ~bits & tops;
    const quint64 full = (~bits - ones) & bits & tops;
    return (zero | full) != 0;
}

// Whether the word holds length or more equal tosses in a row. A stretch of
// 2k − 1 holds a whole aligned group of k bits, so for long stretches a test
// of whole bytes or 16-bit lanes answers no for nearly every word at once.
inline bool holdsStretch(quint64 bits, int length)
{
    if (length >= 31 && !hasEqualLane(bits, 0x0001000100010001ULL, 0x8000800080008000ULL))
        return false;
    if (length >= 15 && !hasEqualLane(bits, 0x0101010101010101ULL, 0x8080808080808080ULL))
        return false;
    return hasOnesInARow(bits, length) || hasOnesInARow(~bits, length);
}

// The longest stretch of equal bits in word.
inline quint64 longestStretchIn(quint64 word)
{
    int longest = 0;
    for (int pos = 0; pos < 64;) {
        const quint64 shifted = word << pos;
        const int length = std::min(std::countl_one(shifted >> 63 ? shifted : ~shifted), 64 - pos);
        longest = std::max(longest, length);
        pos += length;
    }
    return quint64(longest);
}

// bits · 2 + (output < bound): the next toss shifted in. On x86-64 it takes
// two instructions, a compare whose borrow an add-with-carry shifts in;
// compilers do not find that form themselves.
inline quint64 withToss(quint64 bits, quint64 output, quint64 bound)
{
#if defined(__GNUC__) && defined(__x86_64__)
    asm("cmpq %[bound], %[output]\n\tadcq %[bits], %[bits]"
        : [bits] "+r"(bits)
        : [output] "r"(output), [bound] "r"(bound)
        : "cc");
    return bits;
#else
    return bits + bits + quint64(output < bound);
#endif
}

// Ones where a toss of the word lies on the given side (1 for Face).
inline quint64 onSide(quint64 bits, quint64 face)
{
    return bits ^ (face - 1);
}
