// What a class keeps on disk: its file of tosses, the state beside it, which
// class is taken up again, and the exports made from the file.
#include "classroom/classexport.h"
#include "classroom/classfile.h"
#include "classroom/classstate.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr qint64 Start = 1'800'000'000'000; // 2027-01-15T08:00:00Z

using Files = QList<QPair<QString, QByteArray>>;

ClassTossLine toss(qint64 ms, const QString &pupil, CoinSide guess, CoinSide side, ClassMode coin = ClassMode::Virtual)
{
    return {Start + ms, pupil, guess, side, coin};
}

QByteArray classText(const QString &code, qint64 started, const QList<QByteArray> &more = {})
{
    QByteArray text = classFileOpening({code, 42, ClassMode::Virtual, started});
    for (const QByteArray &line : more)
        text += line;
    return text;
}

} // namespace

class TestClassFiles : public QObject
{
    Q_OBJECT

private slots:
    void theFileOpensWithWhatRepeatsTheClass()
    {
        const QByteArray opening = classFileOpening({QStringLiteral("K7PQ2M"), 123, ClassMode::Real, Start});
        QVERIFY(opening.contains("# code: K7PQ2M\n"));
        QVERIFY(opening.contains("# seed: 123\n"));
        QVERIFY(opening.contains("# mode: real\n"));
        QVERIFY(opening.contains("# started: 2027-01-15T08:00:00.000Z\n"));
        QVERIFY(opening.endsWith("\ntime,pupil,guess,side,right,coin\n"));
        for (const QByteArray &line : opening.split('\n')) {
            if (line.startsWith('#'))
                QVERIFY2(!line.contains(',') && !line.contains(';'), line.constData());
        }
        QCOMPARE(classFileName(QDateTime(QDate(2027, 1, 15), QTime(9, 5, 7))),
                 QStringLiteral("Virolo v2 class 2027-01-15 090507.csv"));
    }

    void tossLines_data()
    {
        QTest::addColumn<QString>("pupil");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << "Léa" << QByteArray("2027-01-15T08:00:01.250Z,Léa,Face,Face,1,virtual\n");
        QTest::newRow("a comma") << "Lou, 2" << QByteArray("2027-01-15T08:00:01.250Z,\"Lou, 2\",Face,Face,1,virtual\n");
        QTest::newRow("quotes") << "Jo \"Jo\"" << QByteArray("2027-01-15T08:00:01.250Z,\"Jo \"\"Jo\"\"\",Face,Face,1,virtual\n");
        QTest::newRow("markup") << "<b>x</b>" << QByteArray("2027-01-15T08:00:01.250Z,<b>x</b>,Face,Face,1,virtual\n");
    }

    void tossLines()
    {
        QFETCH(QString, pupil);
        QFETCH(QByteArray, line);
        const ClassTossLine written = toss(1250, pupil, CoinSide::Face, CoinSide::Face);
        QCOMPARE(classTossText(written), line);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("class.csv"));
        writeBytes(path, classText(QStringLiteral("K7PQ2M"), Start, {line}));
        const ClassRecord record = readClassFile(path);
        QCOMPARE(record.tosses, QList<ClassTossLine>{written});
        QCOMPARE(record.unreadLines, 0);
    }

    void readingBackPassesOverWhatItCannotRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("class.csv"));
        writeBytes(path, classText(QStringLiteral("K7PQ2M"), Start,
                                   {classTossText(toss(1, "Léa", CoinSide::Face, CoinSide::Pile)),
                                    classModeText(ClassMode::Real),
                                    "2027-01-15T08:00:02.000Z,Tom,Face,Pile,1,real\n", // right flag lies
                                    "garbage\n",
                                    classTossText(toss(3, "Tom", CoinSide::Pile, CoinSide::Pile, ClassMode::Real)),
                                    classRemovedText(QStringLiteral("Léa"), Start + 4),
                                    "2027-01-15T08:00:05.000Z,Tom,Face,Face,1,rea"})); // torn by a crash
        const ClassRecord record = readClassFile(path);
        QVERIFY(record.found);
        QCOMPARE(record.opening.code, QStringLiteral("K7PQ2M"));
        QCOMPARE(record.opening.seed, 42u);
        QCOMPARE(record.opening.startedUtcMs, Start);
        QCOMPARE(record.mode, ClassMode::Real);
        QCOMPARE(record.tosses.size(), 2);
        QCOMPARE(record.tosses.last().coin, ClassMode::Real);
        QCOMPARE(record.removed, QStringList{QStringLiteral("Léa")});
        QCOMPARE(record.unreadLines, 3);
        QVERIFY(!record.ended);
    }

    void whichClassIsTakenUp_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QString>("takenUp");
        const QByteArray recent = classText(QStringLiteral("AAAAAA"), Start - 3600'000);
        const QByteArray old = classText(QStringLiteral("BBBBBB"), Start - ResumableForMs);
        const QByteArray ended = classText(QStringLiteral("CCCCCC"), Start - 60'000, {classEndedText(Start - 1000)});
        QTest::newRow("none") << Files{} << "";
        QTest::newRow("an hour old") << Files{{"Virolo v2 class 2027-01-15 080000.csv", recent}} << "080000";
        QTest::newRow("twelve hours old") << Files{{"Virolo v2 class 2027-01-14 200000.csv", old}} << "";
        QTest::newRow("ended") << Files{{"Virolo v2 class 2027-01-15 085900.csv", ended}} << "";
        QTest::newRow("the latest decides")
            << Files{{"Virolo v2 class 2027-01-15 070000.csv", recent}, {"Virolo v2 class 2027-01-15 085900.csv", ended}}
            << "";
        QTest::newRow("another name is not a class")
            << Files{{"Virolo v2 class 2027-01-15 070000 (copy).csv", recent}} << "";
    }

    void whichClassIsTakenUp()
    {
        QFETCH(Files, files);
        QFETCH(QString, takenUp);
        QTemporaryDir dir;
        for (const auto &[name, text] : files)
            writeBytes(dir.filePath(name), text);
        const QString found = resumableClassFile(dir.path(), Start);
        QCOMPARE(found.isEmpty(), takenUp.isEmpty());
        QVERIFY2(found.contains(takenUp), qPrintable(found));
    }

    void theStateComesBackAsItWasWritten()
    {
        QTemporaryDir dir;
        const QString path = classStatePath(dir.filePath(QStringLiteral("Virolo v2 class 2027-01-15 080000.csv")));
        QVERIFY(path.endsWith(QStringLiteral("Virolo v2 class 2027-01-15 080000 state.json")));
        const ClassState state{8765, true,
                               {{tokenDigestOf(QStringLiteral("a")), QStringLiteral("Léa"), false},
                                {tokenDigestOf(QStringLiteral("b")), QStringLiteral("<i>Tom</i> 2"), true}}};
        writeBytes(path, classStateText(state));
        QCOMPARE(readClassState(path).value(), state);
        // Only digests are written: the tokens themselves never are.
        QVERIFY(!readBytes(path).contains("\"a\""));
    }

    void aStateThatCannotBeReadIsSaidSo_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not JSON") << QByteArray("{port: 1");
        QTest::newRow("a port too large") << QByteArray("{\"port\":70000,\"paused\":false,\"pupils\":[]}");
        QTest::newRow("a pupil without a name")
            << QByteArray("{\"port\":1,\"paused\":false,\"pupils\":[{\"token\":\"") + QByteArray(64, 'a')
                   + "\",\"removed\":false}]}";
        QTest::newRow("too large") << QByteArray(2 * 1024 * 1024, ' ');
    }

    void aStateThatCannotBeReadIsSaidSo()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        writeBytes(path, text);
        QString error;
        QVERIFY(!readClassState(path, &error));
        QVERIFY(!error.isEmpty());
    }

    void exports_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray notes = "# class K7PQ2M with the seed 42\n";
        const QByteArray plainRows = "n,time,pupil,guess,side,right,coin,faces,share,funnel_low,funnel_high\n"
                                     "1,2027-01-15T08:00:00.001Z,'=1+1,Face,Face,1,virtual,1,1,0,1\n"
                                     "2,2027-01-15T08:00:00.003Z,\"Lou, 2\",Pile,Face,0,real,2,1,0,1\n";
        QTest::newRow("plain") << int(CsvForm::Plain) << QLocale(QLocale::French) << notes + plainRows;
        QTest::newRow("spreadsheet in English") << int(CsvForm::Spreadsheet) << QLocale(QLocale::English)
                                                << QByteArray("\xEF\xBB\xBF") + notes + plainRows;
        QTest::newRow("spreadsheet in French")
            << int(CsvForm::Spreadsheet) << QLocale(QLocale::French)
            << QByteArray("\xEF\xBB\xBF") + notes
                   + "n;time;pupil;guess;side;right;coin;faces;share;funnel_low;funnel_high\n"
                     "1;2027-01-15T08:00:00.001Z;'=1+1;Face;Face;1;virtual;1;1;0;1\n"
                     "2;2027-01-15T08:00:00.003Z;\"Lou, 2\";Pile;Face;0;real;2;1;0;1\n";
    }

    void exports()
    {
        QFETCH(int, form);
        QFETCH(QLocale, locale);
        QFETCH(QByteArray, expected);
        ClassRecord record;
        record.opening = {QStringLiteral("K7PQ2M"), 42, ClassMode::Virtual, Start};
        record.tosses = {toss(1, QStringLiteral("=1+1"), CoinSide::Face, CoinSide::Face),
                         toss(2, QStringLiteral("Gone"), CoinSide::Face, CoinSide::Face),
                         toss(3, QStringLiteral("Lou, 2"), CoinSide::Pile, CoinSide::Face, ClassMode::Real)};
        record.removed = {QStringLiteral("Gone")};
        const QByteArray text = classExportText(record, csvStyle(CsvForm(form), locale));
        QVERIFY2(text.startsWith(expected.left(expected.indexOf('\n') + 1)), text.constData());
        QVERIFY2(text.endsWith(expected.sliced(expected.indexOf("\nn") + 1)), text.constData());
        // No spreadsheet splits the "#" lines into cells.
        for (const QByteArray &line : text.split('\n')) {
            if (line.contains('#'))
                QVERIFY2(!line.contains(',') && !line.contains(';'), line.constData());
        }
    }

    void sharesInTheSpreadsheetFormUseTheLanguagesDecimals()
    {
        ClassRecord record;
        for (int i = 0; i < 30; ++i)
            record.tosses.append(toss(i, QStringLiteral("Léa"), CoinSide::Face, i % 3 ? CoinSide::Face : CoinSide::Pile));
        const QList<QByteArray> lines =
            classExportText(record, csvStyle(CsvForm::Spreadsheet, QLocale(QLocale::French))).split('\n');
        // 20 faces of 30: the share, and the funnel 0.5 ± 1.96·√(0.25/30).
        QVERIFY2(lines.at(32).endsWith(";virtual;20;0,6666666666666666;0,32107729788164574;0,6789227021183543"),
                 lines.at(32).constData());
    }
};

QTEST_GUILESS_MAIN(TestClassFiles)
#include "tst_classfiles.moc"
