/*
 * Checks the toss history CSV in four parts. tossHistoryLine writes one toss as a UTC time to the
 * second, guess, side and right flag. parseTossHistoryLine and readTossHistory read lines back,
 * skipping bad, torn or zero-filled ones. appendLineDurably adds lines and writes the header into
 * a new file. TossHistoryFollower reads a growing file piece by piece, reporting to a TossSink
 * that the Heard struct records.
 */
#include "engine/durablefile.h"
#include "engine/splitmix64.h"
#include "engine/tosshistory.h"
#include "testfiles.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/time.h>

// PlayedToss must be a registered metatype for QList<PlayedToss> to serve as a QTest column.
Q_DECLARE_METATYPE(PlayedToss)

namespace {

constexpr qint64 Dec13 = 1797129005; // 2026-12-13T02:30:05Z

PlayedToss played(qint64 utcSeconds, CoinSide guess, CoinSide side)
{
    // The right flag is derived as guess == side, matching what a valid line must hold; the bad
    // lines "Pile,Face,1" and "Face,Face,0" are refused for disagreeing.
    return PlayedToss{utcSeconds, guess, side, guess == side};
}

// Builds count lines at consecutive seconds, each with side Face and a guess alternating Pile then
// Face, each ending in a newline.
QByteArray linesOf(int count, qint64 from = Dec13)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += tossHistoryLine(played(from + i, i % 2 ? CoinSide::Face : CoinSide::Pile, CoinSide::Face));
    return lines;
}

// What a follower told; a stop flag set after so many tosses.
struct Heard : TossSink
{
    // The counts are zeroed on restart, so tosses and badLines reflect only the latest full read
    // while restarts accumulates; that lets a reread file's toss count be compared directly.
    void restart() override
    {
        ++restarts;
        tosses = 0;
        badLines = 0;
    }
    void toss(const PlayedToss &) override
    {
        // The default of -1 never equals a count, so no stop is raised unless a test sets
        // stopAfter.
        if (++tosses == stopAfter)
            stop = true;
    }
    void badLine() override { ++badLines; }

    int restarts = 0;
    qint64 tosses = 0;
    int badLines = 0;
    qint64 stopAfter = -1;
    // It is handed to follow as a pointer, and follow reads it while toss sets it.
    std::atomic_bool stop{false};
};

// Sets both access and modification times, so a same-size rewrite can be made to differ only in
// its time; a failing QVERIFY here returns from this helper only.
void setModifiedTime(const QString &path, qint64 seconds)
{
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

} // namespace

class TestTossHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Virolo v2 tosses.csv")); }

private slots:
    // init runs before every test slot, so each starts with no history file; the QTemporaryDir
    // lives as long as the test object.
    void init() { QFile::remove(path()); }

    void lineOfAToss()
    {
        // A Pile guess against a Face side gives right 0, and time 0 prints as the Unix epoch in
        // the same format.
        QCOMPARE(tossHistoryLine(played(Dec13, CoinSide::Pile, CoinSide::Face)),
                 QByteArray("2026-12-13T02:30:05Z,Pile,Face,0\n"));
        QCOMPARE(tossHistoryLine(played(0, CoinSide::Face, CoinSide::Face)),
                 QByteArray("1970-01-01T00:00:00Z,Face,Face,1\n"));
    }

    // The line's time read back to the second, over the years a line can
    // hold, and the calendar's leap days.
    void timesReadBack()
    {
        SplitMix64 random(3);
        const qint64 first = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        const qint64 last = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC).toSecsSinceEpoch();
        for (int i = 0; i < 20000; ++i) {
            // The modulo by last - first + 1 lets both ends of the range be drawn.
            const qint64 seconds = first + qint64(random.next() % quint64(last - first + 1));
            const PlayedToss toss = played(seconds, CoinSide::Face, CoinSide::Pile);
            PlayedToss back;
            // chopped(1) drops the trailing newline, because the parser takes a line without its
            // end.
            QVERIFY(parseTossHistoryLine(tossHistoryLine(toss).chopped(1), back));
            QCOMPARE(back, toss);
        }
        PlayedToss back;
        // Years 2000 and 4 are leap years, while 1900 and 2100 are centuries not divisible by 400;
        // year zero, month 13 and an April 31st are refused too.
        for (const char *day : {"2000-02-29", "2024-02-29", "0004-02-29"})
            QVERIFY2(parseTossHistoryLine(QByteArray(day) + "T00:00:00Z,Face,Face,1", back), day);
        for (const char *day : {"1900-02-29", "2100-02-29", "2023-02-29", "0000-01-01", "2026-13-01", "2026-04-31"})
            QVERIFY2(!parseTossHistoryLine(QByteArray(day) + "T00:00:00Z,Face,Face,1", back), day);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<PlayedToss>>("tosses");

        const QByteArray header = TossHistoryHeader;
        const PlayedToss first = played(Dec13, CoinSide::Pile, CoinSide::Face);
        // Adding 86399 seconds, one short of a day, moves the line to 02:30:04 on the next day.
        const PlayedToss second = played(Dec13 + 86399, CoinSide::Face, CoinSide::Face);
        const QByteArray lines = "2026-12-13T02:30:05Z,Pile,Face,0\n2026-12-14T02:30:04Z,Face,Face,1\n";

        QTest::newRow("header and two tosses") << header + lines << QList<PlayedToss>{first, second};
        QTest::newRow("empty file") << QByteArray() << QList<PlayedToss>{};
        QTest::newRow("no header") << lines << QList<PlayedToss>{first, second};
        // A carriage return before the line feed must not spoil the last field or the header.
        QTest::newRow("CR LF from a spreadsheet")
            << QByteArray("time,guess,side,right\r\n2026-12-13T02:30:05Z,Pile,Face,0\r\n") << QList<PlayedToss>{first};
        QTest::newRow("torn last line") << header + lines + "2026-12-15T02:30:05Z,Pile,Fa"
                                        << QList<PlayedToss>{first, second};
        // Only lines ending in a line feed are read, so even a whole toss without one is dropped,
        // as is the torn text above.
        QTest::newRow("last line without its line end")
            << header + lines.chopped(1) << QList<PlayedToss>{first};
        QTest::newRow("zeros left by a crash") << header + lines + QByteArray(40, '\0') << QList<PlayedToss>{first, second};
        // Zeros left by a crash end at the next line feed, and the lines after them still read.
        QTest::newRow("zeros, then a toss after them")
            << header + QByteArray(40, '\0') + "\n" + lines << QList<PlayedToss>{first, second};
        // A torn line later closed by a line feed becomes one bad line and is not joined with the
        // next toss.
        QTest::newRow("a toss appended after a torn line")
            << header + "2026-12-13T02:30:05Z,Pi\n" + lines << QList<PlayedToss>{first, second};

        // Each bad line sits between two good ones, so a row passes only if the reader skips
        // exactly that line and keeps both neighbours. The bad lines cover a field missing or
        // extra, the wrong time shape, an offset, a fraction, an impossible day or hour, a sign, a
        // lowercase or unknown side, and a right flag out of range or disagreeing.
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

    // The line must be skipped whole; its valid tail is not read as a toss, so only the next
    // line's toss comes back.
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
        // A missing file reads as an empty list, not as an error.
        QCOMPARE(readTossHistory(dir.filePath(QStringLiteral("none.csv"))), QList<PlayedToss>{});
    }

    void appendsReadBackInOrder()
    {
        QList<PlayedToss> tosses;
        for (int i = 0; i < 50; ++i) {
            tosses.append(played(Dec13 + i, i % 3 ? CoinSide::Pile : CoinSide::Face,
                                 i % 2 ? CoinSide::Pile : CoinSide::Face));
            // The header is passed on every append but written only once, when the file is new, as
            // the startsWith check shows.
            QVERIFY(appendLineDurably(path(), TossHistoryHeader, tossHistoryLine(tosses.last())));
        }
        QVERIFY(readBytes(path()).startsWith("time,guess,side,right\n2026-12-13T02:30:05Z,Face,Face,1\n"));
        QCOMPARE(readTossHistory(path()), tosses);
    }

    void appendAfterATornLineStartsALineOfItsOwn()
    {
        // The file ends mid-line, so the append must first end that line; the torn line then reads
        // as bad and only the new toss is returned.
        writeBytes(path(), "time,guess,side,right\n2026-12-13T02:30:05Z,Pi");
        const PlayedToss toss = played(Dec13, CoinSide::Face, CoinSide::Pile);
        QVERIFY(appendLineDurably(path(), TossHistoryHeader, tossHistoryLine(toss)));
        QCOMPARE(readBytes(path()), QByteArray("time,guess,side,right\n2026-12-13T02:30:05Z,Pi\n"
                                               "2026-12-13T02:30:05Z,Face,Pile,0\n"));
        QCOMPARE(readTossHistory(path()), QList<PlayedToss>{toss});
    }

    // A history followed as it grows: each look reads only the new lines.
    void followingReadsOnlyWhatWasAdded()
    {
        writeBytes(path(), TossHistoryHeader + linesOf(3));
        TossHistoryFollower follower(path());
        Heard heard;
        // The first look reads from the top and counts one restart; a look with nothing new
        // returns Unchanged and reports nothing.
        QCOMPARE(follower.follow(heard), TossHistoryFollower::Read::FromTheTop);
        QCOMPARE(heard.tosses, 3);
        QCOMPARE(heard.badLines, 0); // the header is not a bad line
        QCOMPARE(follower.follow(heard), TossHistoryFollower::Read::Unchanged);

        QVERIFY(appendLineDurably(path(), TossHistoryHeader, linesOf(1, Dec13 + 3)));
        QVERIFY(appendLineDurably(path(), TossHistoryHeader, linesOf(1, Dec13 + 4)));
        // Growth is read as Appended without a restart, and only the two new tosses are heard.
        QCOMPARE(follower.follow(heard), TossHistoryFollower::Read::Appended);
        QCOMPARE(heard.tosses, 5);
        QCOMPARE(heard.restarts, 1);

        // A line being written is heard once it is whole.
        const QByteArray next = linesOf(1, Dec13 + 5);
        // The ten bytes of a half-written line stay pending as unfinishedBytes, and no toss is
        // heard until the rest and its line feed arrive.
        QFile file(path());
        QVERIFY(file.open(QIODevice::Append));
        file.write(next.left(10));
        file.flush();
        QCOMPARE(follower.follow(heard), TossHistoryFollower::Read::Appended);
        QCOMPARE(heard.tosses, 5);
        QCOMPARE(follower.unfinishedBytes(), quint64(10));
        file.write(next.mid(10));
        file.close();
        QCOMPARE(follower.follow(heard), TossHistoryFollower::Read::Appended);
        QCOMPARE(heard.tosses, 6);
        QCOMPARE(follower.unfinishedBytes(), quint64(0));
        QCOMPARE(heard.restarts, 1);
    }

    // A file that did anything but grow is read again from its first line.
    void followingReadsAgainWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("tosses");
        QTest::newRow("shrank") << "shrank" << qint64(2);
        QTest::newRow("replaced by another file") << "replaced" << qint64(6);
        QTest::newRow("rewritten at the same size") << "same size" << qint64(4);
        QTest::newRow("grew, but its last lines changed") << "grew changed" << qint64(7);
    }

    void followingReadsAgainWhatChanged()
    {
        QFETCH(QString, change);
        writeBytes(path(), TossHistoryHeader + linesOf(4));
        // A known time is set first, so the same-size rewrite below can be told apart only by its
        // later time.
        setModifiedTime(path(), 1000000000);
        TossHistoryFollower follower(path());
        Heard heard;
        QCOMPARE(follower.follow(heard), TossHistoryFollower::Read::FromTheTop);

        // In the four cases the file shrinks to 2 lines, is replaced by rename with 6, is
        // rewritten at equal length with 4, or grows to 7 with its earlier lines changed. Each
        // must be reread from the top, so growth alone does not make a read Appended.
        if (change == u"shrank") {
            writeBytes(path(), TossHistoryHeader + linesOf(2));
        } else if (change == u"replaced") {
            const QString other = path() + QStringLiteral(".new");
            writeBytes(other, TossHistoryHeader + linesOf(6));
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path()).constData()) == 0);
        } else if (change == u"same size") {
            writeBytes(path(), TossHistoryHeader + linesOf(4, Dec13 + 100));
            setModifiedTime(path(), 1000000001);
        } else {
            writeBytes(path(), TossHistoryHeader + linesOf(7, Dec13 + 100));
        }
        QCOMPARE(follower.follow(heard), TossHistoryFollower::Read::FromTheTop);
        // The two restarts are the first read and the reread.
        QCOMPARE(heard.restarts, 2);
        QTEST(heard.tosses, "tosses");
    }

    // Nothing that is not a regular file is read, and nothing waits on it.
    void unreadableHistories_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a folder") << "folder";
    }

    void unreadableHistories()
    {
        QFETCH(QString, kind);
        writeBytes(path(), TossHistoryHeader + linesOf(4));
        TossHistoryFollower follower(path());
        Heard heard;
        follower.follow(heard);
        // After one good read the path becomes nothing, a FIFO or a folder; follow must return
        // Unreadable, restart the sink with no tosses, and give a reason.
        QFile::remove(path());
        if (kind == u"fifo")
            QVERIFY(::mkfifo(QFile::encodeName(path()).constData(), 0644) == 0);
        else if (kind == u"folder")
            QVERIFY(QDir().mkdir(path()));

        QCOMPARE(follower.follow(heard), TossHistoryFollower::Read::Unreadable);
        QCOMPARE(heard.restarts, 2);
        QCOMPARE(heard.tosses, 0);
        QVERIFY(!follower.errorString().isEmpty());
        // Both removals run for every kind, and the one that does not fit the kind simply fails.
        QFile::remove(path());
        QDir().rmdir(path());
    }

    // A stop ends a long read at a line's end; the next look goes on from
    // there, and every toss is heard once.
    void aStoppedReadGoesOnNextTime()
    {
        writeBytes(path(), TossHistoryHeader + linesOf(100000));
        TossHistoryFollower follower(path());
        Heard heard;
        // Heard raises the stop flag at the tenth toss; follow stops at a line's end, possibly
        // after more tosses, so only a lower bound is checked.
        heard.stopAfter = 10;
        QCOMPARE(follower.follow(heard, &heard.stop), TossHistoryFollower::Read::FromTheTop);
        QVERIFY(!follower.isComplete());
        QVERIFY(heard.tosses >= 10 && heard.tosses < 100000);
        heard.stop = false;
        // The second look returns Appended with one restart in all, so it goes on from where it
        // stopped; a total of exactly 100000 shows that no toss was heard twice.
        QCOMPARE(follower.follow(heard, &heard.stop), TossHistoryFollower::Read::Appended);
        QVERIFY(follower.isComplete());
        QCOMPARE(heard.tosses, 100000);
        QCOMPARE(heard.restarts, 1);
    }

    void badLinesAreCounted()
    {
        // Three lines are bad: "nonsense", the run of x's and the repeated header. The
        // unterminated tail has 20 characters of time plus ",Pi", giving 23 unfinished bytes.
        writeBytes(path(), TossHistoryHeader + linesOf(2) + "nonsense\n" + QByteArray(500, 'x') + "\n"
                               + "time,guess,side,right\n" + linesOf(1) + "2026-12-13T02:30:05Z,Pi");
        TossHistoryFollower follower(path());
        Heard heard;
        follower.follow(heard);
        QCOMPARE(heard.tosses, 3);
        QCOMPARE(heard.badLines, 3); // a header past the first line is not ours either
        QCOMPARE(follower.unfinishedBytes(), quint64(23));
    }

    void appendToAFolderFails()
    {
        // A folder stands at the history path, and appending must fail rather than write into it.
        QVERIFY(QDir().mkpath(path()));
        QVERIFY(!appendLineDurably(path(), TossHistoryHeader, "x\n"));
        QDir(path()).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(TestTossHistory)
#include "tst_tosshistory.moc"
