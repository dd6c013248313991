#include "engine/durablefile.h"
#include "engine/tosshistory.h"
#include "testfiles.h"

#include <QTemporaryDir>

Q_DECLARE_METATYPE(PlayedToss)

namespace {

constexpr qint64 Dec13 = 1797129005; // 2026-12-13T02:30:05Z

PlayedToss played(qint64 utcSeconds, CoinSide guess, CoinSide side)
{
    return PlayedToss{utcSeconds, guess, side, guess == side};
}

} // namespace

class TestTossHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Virolo v2 tosses.csv")); }

private slots:
    void init() { QFile::remove(path()); }

    void lineOfAToss()
    {
        QCOMPARE(tossHistoryLine(played(Dec13, CoinSide::Pile, CoinSide::Face)),
                 QByteArray("2026-12-13T02:30:05Z,Pile,Face,0\n"));
        QCOMPARE(tossHistoryLine(played(0, CoinSide::Face, CoinSide::Face)),
                 QByteArray("1970-01-01T00:00:00Z,Face,Face,1\n"));
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<PlayedToss>>("tosses");

        const QByteArray header = TossHistoryHeader;
        const PlayedToss first = played(Dec13, CoinSide::Pile, CoinSide::Face);
        const PlayedToss second = played(Dec13 + 86399, CoinSide::Face, CoinSide::Face);
        const QByteArray lines = "2026-12-13T02:30:05Z,Pile,Face,0\n2026-12-14T02:30:04Z,Face,Face,1\n";

        QTest::newRow("header and two tosses") << header + lines << QList<PlayedToss>{first, second};
        QTest::newRow("empty file") << QByteArray() << QList<PlayedToss>{};
        QTest::newRow("no header") << lines << QList<PlayedToss>{first, second};
        QTest::newRow("CR LF from a spreadsheet")
            << QByteArray("time,guess,side,right\r\n2026-12-13T02:30:05Z,Pile,Face,0\r\n") << QList<PlayedToss>{first};
        QTest::newRow("torn last line") << header + lines + "2026-12-15T02:30:05Z,Pile,Fa"
                                        << QList<PlayedToss>{first, second};
        QTest::newRow("last line without its line end")
            << header + lines.chopped(1) << QList<PlayedToss>{first};
        QTest::newRow("zeros left by a crash") << header + lines + QByteArray(40, '\0') << QList<PlayedToss>{first, second};
        QTest::newRow("zeros, then a toss after them")
            << header + QByteArray(40, '\0') + "\n" + lines << QList<PlayedToss>{first, second};
        QTest::newRow("a toss appended after a torn line")
            << header + "2026-12-13T02:30:05Z,Pi\n" + lines << QList<PlayedToss>{first, second};

        const QList<QByteArray> bad = {
            "",
            "2026-12-13T02:30:05Z,Pile,Face",
            "2026-12-13T02:30:05Z,Pile,Face,0,extra",
            "2026-12-13 02:30:05,Pile,Face,0",
            "2026-12-13T02:30:05+01:00,Pile,Face,0",
            "2026-12-13T02:30:05.000Z,Pile,Face,0",
            "2026-02-30T02:30:05Z,Pile,Face,0",
            "2026-12-13T24:00:00Z,Pile,Face,0",
            "+026-12-13T02:30:05Z,Pile,Face,0",
            "2026-12-13T02:30:05Z,pile,Face,0",
            "2026-12-13T02:30:05Z,Pile,Tranche,0",
            "2026-12-13T02:30:05Z,Pile,Face,2",
            "2026-12-13T02:30:05Z,Pile,Face,1",
            "2026-12-13T02:30:05Z,Face,Face,0",
            " 2026-12-13T02:30:05Z,Pile,Face,0",
        };
        for (const QByteArray &line : bad)
            QTest::addRow("bad line \"%s\"", line.constData())
                << header + "2026-12-13T02:30:05Z,Pile,Face,0\n" + line + "\n2026-12-14T02:30:04Z,Face,Face,1\n"
                << QList<PlayedToss>{first, second};
    }

    void read()
    {
        QFETCH(QByteArray, content);
        writeBytes(path(), content);
        QTEST(readTossHistory(path()), "tosses");
    }

    void lineLongerThanAnyTossIsSkippedWhole()
    {
        // The line holds a valid toss at its end, past the reader's buffer.
        const QByteArray content = "time,guess,side,right\n" + QByteArray(1000000, ' ')
            + "2026-12-13T02:30:05Z,Pile,Face,0\n2026-12-14T02:30:04Z,Face,Face,1\n";
        writeBytes(path(), content);
        QCOMPARE(readTossHistory(path()), QList<PlayedToss>{played(Dec13 + 86399, CoinSide::Face, CoinSide::Face)});
    }

    void missingFileHasNoTosses()
    {
        QCOMPARE(readTossHistory(dir.filePath(QStringLiteral("none.csv"))), QList<PlayedToss>{});
    }

    void appendsReadBackInOrder()
    {
        QList<PlayedToss> tosses;
        for (int i = 0; i < 50; ++i) {
            tosses.append(played(Dec13 + i, i % 3 ? CoinSide::Pile : CoinSide::Face,
                                 i % 2 ? CoinSide::Pile : CoinSide::Face));
            QVERIFY(appendLineDurably(path(), TossHistoryHeader, tossHistoryLine(tosses.last())));
        }
        QVERIFY(readBytes(path()).startsWith("time,guess,side,right\n2026-12-13T02:30:05Z,Face,Face,1\n"));
        QCOMPARE(readTossHistory(path()), tosses);
    }

    void appendAfterATornLineStartsALineOfItsOwn()
    {
        writeBytes(path(), "time,guess,side,right\n2026-12-13T02:30:05Z,Pi");
        const PlayedToss toss = played(Dec13, CoinSide::Face, CoinSide::Pile);
        QVERIFY(appendLineDurably(path(), TossHistoryHeader, tossHistoryLine(toss)));
        QCOMPARE(readBytes(path()), QByteArray("time,guess,side,right\n2026-12-13T02:30:05Z,Pi\n"
                                               "2026-12-13T02:30:05Z,Face,Pile,0\n"));
        QCOMPARE(readTossHistory(path()), QList<PlayedToss>{toss});
    }

    void appendToAFolderFails()
    {
        QVERIFY(QDir().mkpath(path()));
        QVERIFY(!appendLineDurably(path(), TossHistoryHeader, "x\n"));
        QDir(path()).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TestTossHistory)
#include "tst_tosshistory.moc"
