#include "engine/splitmix64.h"
#include "engine/tossbits.h"

#include <QTest>

namespace {

// The longest stretch of equal bits, one bit at a time.
int longestStretchBitByBit(quint64 word)
{
    int longest = 0;
    int stretch = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool same = bit < 63 && ((word >> bit) & 1) == ((word >> (bit + 1)) & 1);
        stretch = same ? stretch + 1 : 1;
        longest = std::max(longest, stretch);
    }
    return longest;
}

// A word with a stretch of exactly length equal bits starting at bit start
// (counted from the top), the rest random.
quint64 plantedStretch(SplitMix64 &random, int start, int length, bool ones)
{
    quint64 word = random.next();
    for (int i = 0; i < length; ++i) {
        const quint64 bit = quint64(1) << (63 - start - i);
        word = ones ? word | bit : word & ~bit;
    }
    const auto breakAt = [&](int position) {
        if (position >= 0 && position < 64) {
            const quint64 bit = quint64(1) << (63 - position);
            word = ones ? word & ~bit : word | bit;
        }
    };
    breakAt(start - 1);
    breakAt(start + length);
    return word;
}

} // namespace

class TestTossBits : public QObject
{
    Q_OBJECT

private slots:
    void tossesAreShiftedInInOrder()
    {
        const quint64 bound = quint64(1) << 63;
        for (quint64 output : {quint64(0), bound - 1, bound, bound + 1, ~quint64(0)}) {
            for (quint64 bits : {quint64(0), quint64(0x8000000000000001ULL), ~quint64(0)})
                QCOMPARE(withToss(bits, output, bound), bits * 2 + quint64(output < bound));
        }
    }

    void facesAreCounted()
    {
        SplitMix64 random(1);
        for (quint64 word : {quint64(0), ~quint64(0), quint64(1), quint64(1) << 63})
            QCOMPARE(faceCount(word), std::popcount(word));
        for (int i = 0; i < 10000; ++i) {
            const quint64 word = random.next();
            QCOMPARE(faceCount(word), std::popcount(word));
        }
    }

    // A stretch is found at any place in the word and of any length, of
    // Faces or of Piles, also where the quick tests of whole lanes are used.
    void noStretchIsMissed()
    {
        SplitMix64 random(2);
        for (int length = 1; length <= 64; ++length) {
            for (int start = 0; start + length <= 64; ++start) {
                for (bool ones : {true, false}) {
                    const quint64 word = plantedStretch(random, start, length, ones);
                    const int longest = longestStretchBitByBit(word);
                    QVERIFY(longest >= length);
                    QCOMPARE(longestStretchIn(word), quint64(longest));
                    QVERIFY2(holdsStretch(word, length),
                             qPrintable(QStringLiteral("%1 at %2").arg(length).arg(start)));
                }
            }
        }
    }

    void randomWords()
    {
        SplitMix64 random(3);
        for (int i = 0; i < 20000; ++i) {
            const quint64 word = random.next();
            const int longest = longestStretchBitByBit(word);
            QCOMPARE(longestStretchIn(word), quint64(longest));
            for (int length = 1; length <= 64; ++length)
                QCOMPARE(holdsStretch(word, length), length <= longest);
        }
    }
};

QTEST_GUILESS_MAIN(TestTossBits)
#include "tst_tossbits.moc"
