#include "engine/labcsv.h"
#include "engine/wholefile.h"

#include "product.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray programLine()
{
    return QByteArray("# ") + Product::Title + ' ' + Product::versionText().toUtf8() + '\n';
}

const QByteArray FormulaLine =
    "# share = faces / n; funnel = p +- 1.96 * sqrt(p * (1 - p) / n), clipped to [0, 1];"
    " face_minus_np = faces - n * p; runs count either side\n";
const QByteArray Header = "n,faces,share,funnel_low,funnel_high,face_minus_np,longest_run\n";

} // namespace

class TestLabCsv : public QObject
{
    Q_OBJECT

private slots:
    // Seed 1 on the fair coin: Pile, Pile, Pile, Face, Pile.
    void smallRun()
    {
        LabRun run(1, 50);
        run.toss(5);
        const QByteArray expected = programLine()
            + "# seed: 1\n"
              "# p: 0.5 (probability of Face)\n"
              "# generator: xoshiro256** (64-bit); its four state words are four successive SplitMix64"
              " outputs from the seed\n"
              "# toss: x = the next output; u = (x >> 11) * 2^-53; Face when u < p, else Pile\n"
            + FormulaLine + Header
            + "1,0,0,0,1,-0.5,1\n"
              "2,0,0,0,1,-1,2\n"
              "3,0,0,0,1,-1.5,3\n"
              "4,1,0.25,0.010000000000000009,0.99,-1,3\n"
              "5,1,0.2,0.06173067641004126,0.9382693235899587,-1.5,3\n";
        QCOMPARE(labCsvText(run), expected);
    }

    void numbersStayLocaleFree()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        LabRun run(9, 37);
        run.toss(2000);
        const QByteArray text = labCsvText(run);
        QLocale::setDefault(before);

        QVERIFY(text.contains("# p: 0.37 (probability of Face)\n"));
        const QList<QByteArray> lines = text.split('\n');
        const qsizetype header = lines.indexOf(Header.chopped(1));
        QVERIFY(header > 0);
        QCOMPARE(lines.constLast(), QByteArray()); // LF after the last row, nothing after it
        QCOMPARE(lines.size() - header - 2, run.checkpoints().size());
        for (qsizetype i = header + 1; i < lines.size() - 1; ++i)
            QVERIFY2(lines.at(i).count(',') == 6 && !lines.at(i).contains(' '), lines.at(i).constData());
        QVERIFY(lines.at(header + 1000).startsWith("1000,"));
        QVERIFY(lines.at(header + 1001).startsWith("1010,"));
        QVERIFY(!text.contains('\r'));
    }

    void thePlayersOwnTosses()
    {
        LabRun run = LabRun::ofGivenSides();
        run.addSides({CoinSide::Face, CoinSide::Face});
        const QByteArray expected = programLine()
            + "# tosses: the player's own, in the order played\n"
              "# p: 0.5 (the fair coin, for the funnel)\n"
            + FormulaLine + Header + "1,1,1,0,1,0.5,1\n2,2,1,0,1,1,2\n";
        QCOMPARE(labCsvText(run), expected);
    }

    void writesTheWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.csv"));
        writeBytes(path, "an older file, longer than the new one\n" + QByteArray(100000, 'x'));
        LabRun run(3, 50);
        run.toss(100);
        QVERIFY(canWriteWholeFile(path));
        QVERIFY(writeLabCsv(path, run));
        QCOMPARE(readBytes(path), labCsvText(run));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("run.csv")});
    }

    void unwritablePlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("folder that does not exist") << "missing/run.csv";
        QTest::newRow("a folder") << "";
    }

    void unwritablePlaces()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
        LabRun run(3, 50);
        run.toss(10);

        QString error;
        QVERIFY(!canWriteWholeFile(path, &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!writeLabCsv(path, run, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    void askingLeavesNoFile()
    {
        QTemporaryDir dir;
        QVERIFY(canWriteWholeFile(dir.filePath(QStringLiteral("run.csv"))));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLabCsv)
#include "tst_labcsv.moc"
