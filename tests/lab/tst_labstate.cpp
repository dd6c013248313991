/*
 * Checks how the lab's state is saved to and read from a small INI-style text file: defaults for a
 * missing file, a round trip of written values, the exact text written, bad hand-edited values,
 * lenient parsing, an oversized file and a failed write. readLabState fills a list with the names
 * of keys whose values it could not use, and the tests expect that list to be empty or to name
 * exactly the bad key. All files live in one temporary directory held for the object's lifetime,
 * and init removes the state file before each test so none sees another's file.
 */
#include "lab/labstate.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

// Registered so a LabState can be a QTest data column.
Q_DECLARE_METATYPE(LabState)

class TestLabState : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // The file sits in a subfolder of the temporary directory, so a first write must create that
    // folder.
    QString path() const { return dir.filePath(QStringLiteral("Kasto Interactives/Virolo v2 lab.ini")); }

private slots:
    void init() { QFile::remove(path()); }

    void aMissingFileGivesTheDefaults()
    {
        QStringList bad;
        // A missing file is not a bad value: defaults come back and no key is named.
        QCOMPARE(readLabState(path(), &bad), LabState());
        QVERIFY(bad.isEmpty());
    }

    void writtenStateReadsBack_data()
    {
        QTest::addColumn<LabState>("state");
        QTest::newRow("defaults") << LabState();
        // Every field at an extreme: the largest quint64 for the seed and the tosses, a billion
        // for the batch, and the most and largest samples. The length 15 is given so the geometry
        // keeps its bytes past the embedded zero byte.
        QTest::newRow("everything set") << LabState{18446744073709551615ULL, 1, 1000000000, 18446744073709551615ULL,
                                                    QByteArray("\x01\xd9\xd0\xcb\x00geometry\n=", 15), true,
                                                    MostSamples, LargestSampleSize};
        // Seed 0 must round-trip as a set value rather than be taken for an absent one.
        QTest::newRow("seed zero, p 0.99, the fewest and smallest samples")
            << LabState{0, 99, 1, 0, {}, false, FewestSamples, SmallestSampleSize};
    }

    void writtenStateReadsBack()
    {
        QFETCH(LabState, state);
        QString error;
        QVERIFY2(writeLabState(path(), state, &error), qPrintable(error)); // its folder is made too
        QStringList bad;
        QCOMPARE(readLabState(path(), &bad), state);
        QVERIFY(bad.isEmpty());
    }

    void theFileIsPlainText()
    {
        QVERIFY(writeLabState(path(), LabState{42, 37, 10000, 123456, QByteArray("ab"), true}));
        // The probability field holds a percentage written as a fraction (37 becomes 0.37), the
        // geometry is written in base64 ("ab" becomes YWI=), and Samples and SampleSize are
        // written even when left at their defaults.
        QCOMPARE(readBytes(path()),
                 QByteArray("[Virolo v2 - Lab]\nSeed=42\nProbability=0.37\nBatch=10000\nTosses=123456\n"
                            "Projector=true\nGeometry=YWI=\nSamples=100\nSampleSize=1000\n"));
    }

    // A hand-edited file: what can be read is kept, the rest is named.
    void badValuesKeepTheirDefaults_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("key");
        // Each row puts one bad value alone in an otherwise empty section; the rows sit just
        // outside a limit, such as 0 and 10001 samples or sizes of 9 and 1000001 tosses.
        QTest::newRow("negative seed") << QByteArray("Seed=-1") << QStringLiteral("Seed");
        QTest::newRow("seed past 64 bits") << QByteArray("Seed=18446744073709551616") << QStringLiteral("Seed");
        QTest::newRow("seed in hexadecimal") << QByteArray("Seed=0x10") << QStringLiteral("Seed");
        QTest::newRow("p of 1.5") << QByteArray("Probability=1.5") << QStringLiteral("Probability");
        QTest::newRow("p of 0") << QByteArray("Probability=0") << QStringLiteral("Probability");
        QTest::newRow("p finer than a hundredth") << QByteArray("Probability=0.505") << QStringLiteral("Probability");
        QTest::newRow("p with a comma") << QByteArray("Probability=0,5") << QStringLiteral("Probability");
        QTest::newRow("batch not offered") << QByteArray("Batch=7") << QStringLiteral("Batch");
        QTest::newRow("no sample") << QByteArray("Samples=0") << QStringLiteral("Samples");
        QTest::newRow("more samples than drawn") << QByteArray("Samples=10001") << QStringLiteral("Samples");
        QTest::newRow("samples of 9 tosses") << QByteArray("SampleSize=9") << QStringLiteral("SampleSize");
        QTest::newRow("samples past a million") << QByteArray("SampleSize=1000001") << QStringLiteral("SampleSize");
        QTest::newRow("projector yes") << QByteArray("Projector=yes") << QStringLiteral("Projector");
        QTest::newRow("geometry not base64") << QByteArray("Geometry=%%%") << QStringLiteral("Geometry");
        QTest::newRow("a line without a value") << QByteArray("Seed") << QStringLiteral("Seed");
    }

    void badValuesKeepTheirDefaults()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        // The file holds only the section header and the one line under test.
        writeBytes(path(), "[Virolo v2 - Lab]\n" + line + "\n");
        QStringList bad;
        // The bad value must leave the whole state at its defaults and be the only key named.
        QCOMPARE(readLabState(path(), &bad), LabState());
        QCOMPARE(bad, QStringList{key});
    }

    void goodValuesSurviveABadOne()
    {
        // Batch=7 is rejected while the seed and the projector around it are still read.
        writeBytes(path(), "[Virolo v2 - Lab]\nSeed=3\nBatch=7\nProjector=true\n");
        QStringList bad;
        const LabState state = readLabState(path(), &bad);
        QCOMPARE(bad, QStringList{QStringLiteral("Batch")});
        QCOMPARE(state.seed, std::optional<quint64>(3));
        QCOMPARE(state.batchSize, LabState().batchSize);
        QVERIFY(state.projector);
    }

    void blanksCaseAndUnknownKeys()
    {
        // A comment line, CRLF endings, blanks around key and value and TRUE in capitals are all
        // accepted; the unknown key Colour is skipped without being named as bad.
        writeBytes(path(), "; written by hand\r\n[Virolo v2 - Lab]\r\n  Seed = 17 \r\nProjector=TRUE\r\nColour=blue\r\n");
        QStringList bad;
        const LabState state = readLabState(path(), &bad);
        QVERIFY(bad.isEmpty());
        QCOMPARE(state.seed, std::optional<quint64>(17));
        QVERIFY(state.projector);
    }

    void anOversizedFileIsNotRead()
    {
        // A valid seed followed by 100 KiB of semicolons: the file is refused as a whole, so even
        // the seed keeps its default and is named.
        writeBytes(path(), "Seed=5\n" + QByteArray(100 * 1024, ';'));
        QStringList bad;
        QCOMPARE(readLabState(path(), &bad), LabState());
        QVERIFY(bad.contains(QStringLiteral("Seed")));
    }

    void anUnwritableFileSaysWhy()
    {
        // A plain file named "file" stands where the folder would have to be, so the write cannot
        // succeed and must return false with a message.
        writeBytes(dir.filePath(QStringLiteral("file")), "x");
        QString error;
        QVERIFY(!writeLabState(dir.filePath(QStringLiteral("file/lab.ini")), LabState(), &error));
        QVERIFY(!error.isEmpty());
    }
};

// A test runner without a GUI application; only files are touched.
QTEST_GUILESS_MAIN(TestLabState)
#include "tst_labstate.moc"
