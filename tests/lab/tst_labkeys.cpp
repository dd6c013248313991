/*
 * Checks the pure key and count rules of the lab against fixed tables. The data functions expand
 * each case into QTest rows, and the matching test fetches those rows and calls one function from
 * lab/labkeys.h. batchIndexOfKey turns a key press into the index 0 to 6 of a top-row key, or -1.
 * sampleSizeOfKey turns that index into a sample size. stepSampleCount moves a count along the 1,
 * 2, 5 steps. Only the platform name decides whether the keycode or the character counts.
 */
#include "lab/labkeys.h"

#include <QTest>

namespace {

// What one press of a top-row key sends on X11: the Qt key of the character
// the layout types, and the XKB keycode of the place.
struct Press
{
    int key;
    quint32 keycode;
};

// The keys marked 1 to 7, unshifted then shifted, in each layout.
struct Layout
{
    // Used only in row names, so it must differ between layouts to keep every row name unique.
    const char *name;
    // Index i holds the key marked i + 1, so both lists need at least seven entries, since the
    // data loop reads at(i) for i up to 6.
    QList<int> unshifted;
    QList<int> shifted;
};

// Five layouts, 7 keys each, unshifted and shifted, expand to 70 rows. In every layout the same
// keycode must give the same index whatever character the layout types there.
const QList<Layout> layouts = {
    {"French AZERTY",
     {Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl, Qt::Key_Apostrophe, Qt::Key_ParenLeft, Qt::Key_Minus,
      Qt::Key_Egrave},
     {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7}},
    {"Belgian AZERTY",
     {Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl, Qt::Key_Apostrophe, Qt::Key_ParenLeft, Qt::Key_section,
      Qt::Key_Egrave},
     {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7}},
    {"German QWERTZ",
     {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7},
     {Qt::Key_Exclam, Qt::Key_QuoteDbl, Qt::Key_section, Qt::Key_Dollar, Qt::Key_Percent, Qt::Key_Ampersand,
      Qt::Key_Slash}},
    {"Swiss QWERTZ",
     {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7},
     {Qt::Key_Plus, Qt::Key_QuoteDbl, Qt::Key_Asterisk, Qt::Key_Ccedilla, Qt::Key_Percent, Qt::Key_Ampersand,
      Qt::Key_Slash}},
    {"US QWERTY",
     {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7},
     {Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign, Qt::Key_Dollar, Qt::Key_Percent, Qt::Key_AsciiCircum,
      Qt::Key_Ampersand}},
};

// XKB keycodes of the top row's keys marked 1 to 7.
constexpr quint32 TopRowOne = 10;

} // namespace

class TestLabKeys : public QObject
{
    Q_OBJECT

private slots:
    // Modifiers go in as int and are turned back into Qt::KeyboardModifiers in the test. The
    // keycode column is quint32, and each value streamed into it must be exactly that type, or
    // QTest rejects the row.
    void topRowKeysByTheirPlace_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("keycode");
        QTest::addColumn<int>("index");
        for (const Layout &layout : layouts) {
            for (int i = 0; i < 7; ++i) {
                QTest::addRow("%s, key %d", layout.name, i + 1)
                    << layout.unshifted.at(i) << int(Qt::NoModifier) << TopRowOne + quint32(i) << i;
                QTest::addRow("%s, Shift and key %d", layout.name, i + 1)
                    << layout.shifted.at(i) << int(Qt::ShiftModifier) << TopRowOne + quint32(i) << i;
            }
        }
    }

    void topRowKeysByTheirPlace()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, keycode);
        QFETCH(int, index);
        for (const char *platform : {"xcb", "wayland"})
            QCOMPARE(batchIndexOfKey(key, Qt::KeyboardModifiers(modifiers), keycode, QLatin1String(platform)), index);
        // Windows numbers the same places from 2.
        QCOMPARE(batchIndexOfKey(key, Qt::KeyboardModifiers(modifiers), keycode - 8, QStringLiteral("windows")), index);
    }

    void otherKeysChooseNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("keycode");
        QTest::addColumn<int>("index");
        // Despite the slot's name, keypad 1 and keypad 7 still give 0 and 6. From keypad 8 on, and
        // for top-row 8 and 0, the result is -1. Each keycode is cast to quint32 to match the
        // column type.
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << quint32(87) << 0;
        QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << quint32(79) << 6;
        QTest::newRow("keypad 8") << int(Qt::Key_8) << int(Qt::KeypadModifier) << quint32(80) << -1;
        QTest::newRow("keypad minus") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << quint32(82) << -1;
        QTest::newRow("top-row 8") << int(Qt::Key_8) << int(Qt::NoModifier) << quint32(17) << -1;
        QTest::newRow("top-row 0") << int(Qt::Key_0) << int(Qt::NoModifier) << quint32(19) << -1;
        QTest::newRow("minus right of 0, US") << int(Qt::Key_Minus) << int(Qt::NoModifier) << quint32(20) << -1;
        // Ctrl and AltGr with a top-row keycode give -1, so only no modifier, Shift, or keypad
        // pick a batch.
        QTest::newRow("Ctrl and key 1") << int(Qt::Key_1) << int(Qt::ControlModifier) << quint32(10) << -1;
        QTest::newRow("AltGr and key 6, French") << int(Qt::Key_Bar) << int(Qt::GroupSwitchModifier)
                                                 << quint32(15) << -1;
        QTest::newRow("a letter") << int(Qt::Key_R) << int(Qt::NoModifier) << quint32(27) << -1;
        // Keycode 0 falls back to the character. Key_3 gives 2, Shift with Key_5 gives 4, and a
        // minus, being no digit, gives -1.
        QTest::newRow("no keycode: the digit's key") << int(Qt::Key_3) << int(Qt::NoModifier) << quint32(0) << 2;
        QTest::newRow("no keycode, shifted digit") << int(Qt::Key_5) << int(Qt::ShiftModifier) << quint32(0) << 4;
        QTest::newRow("no keycode, a minus") << int(Qt::Key_Minus) << int(Qt::NoModifier) << quint32(0) << -1;
    }

    void otherKeysChooseNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, keycode);
        QFETCH(int, index);
        QCOMPARE(batchIndexOfKey(key, Qt::KeyboardModifiers(modifiers), keycode, QStringLiteral("xcb")), index);
    }

    // In the samples' source the same keys choose n, 10 to the power of the key.
    void tossesPerPressKeysChooseTheSampleSize_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<quint64>("size");
        QTest::newRow("key 1") << 0 << quint64(10);
        QTest::newRow("key 3") << 2 << quint64(1000);
        QTest::newRow("key 6") << 5 << quint64(1000000);
        // Index 6 would be 10 to the 7th, but the size stops at 1,000,000, the same as index 5.
        QTest::newRow("key 7, as large as a sample goes") << 6 << quint64(1000000);
    }

    void tossesPerPressKeysChooseTheSampleSize()
    {
        QFETCH(int, index);
        QFETCH(quint64, size);
        QCOMPARE(sampleSizeOfKey(index), size);
    }

    // K and Shift+K go along 1, 2, 5, 10…, from a typed count to the next step that way.
    void kStepsTheNumberOfSamples_data()
    {
        QTest::addColumn<quint64>("count");
        QTest::addColumn<int>("steps");
        QTest::addColumn<quint64>("stepped");
        // The result is clamped to 1 to 10,000. A typed 70 lies between steps, so up goes to 100
        // and down to 50. Two steps down from 1000 go through 500 to 200.
        QTest::newRow("100 up") << quint64(100) << 1 << quint64(200);
        QTest::newRow("100 down") << quint64(100) << -1 << quint64(50);
        QTest::newRow("200 up") << quint64(200) << 1 << quint64(500);
        QTest::newRow("typed 70 up") << quint64(70) << 1 << quint64(100);
        QTest::newRow("typed 70 down") << quint64(70) << -1 << quint64(50);
        QTest::newRow("1 down stays") << quint64(1) << -1 << quint64(1);
        QTest::newRow("10 000 up stays") << quint64(10000) << 1 << quint64(10000);
        QTest::newRow("typed 9 999 up") << quint64(9999) << 1 << quint64(10000);
        QTest::newRow("two steps down") << quint64(1000) << -2 << quint64(200);
    }

    void kStepsTheNumberOfSamples()
    {
        QFETCH(quint64, count);
        QFETCH(int, steps);
        QFETCH(quint64, stepped);
        QCOMPARE(stepSampleCount(count, steps), stepped);
    }

    // A platform whose codes mean nothing here goes by the character.
    void unknownPlatformsGoByTheCharacter()
    {
        // With "cocoa", keycode 19, which is top-row 0 on xcb, is ignored, and Key_2 alone gives
        // index 1. Likewise Key_Minus gives -1 whatever the code.
        QCOMPARE(batchIndexOfKey(Qt::Key_Minus, {}, 27, QStringLiteral("cocoa")), -1);
        QCOMPARE(batchIndexOfKey(Qt::Key_2, {}, 19, QStringLiteral("cocoa")), 1);
    }
};

QTEST_GUILESS_MAIN(TestLabKeys)
#include "tst_labkeys.moc"
