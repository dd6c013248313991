#include "engine/labcsv.h"
#include "engine/wholefile.h"

#include "product.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(CsvStyle)

namespace {

QByteArray programLine()
{
    return QByteArray("# ") + Product::Title + ' ' + Product::versionText().toUtf8() + '\n';
}

const QByteArray FormulaLines =
    "# share = faces / n\n"
    "# funnel = p +- 1.96 * sqrt(p * (1 - p) / n) clipped to 0 and 1: it holds 95% of runs at each n\n"
    "# face_minus_np = faces - n * p\n"
    "# longest_run counts runs of either side\n";
const QByteArray Header = "n,faces,share,funnel_low,funnel_high,face_minus_np,longest_run\n";

// A CSV read back as a spreadsheet would: its comment lines, and its cells
// as numbers where they are numbers in the file's decimal separator.
struct ReadBack
{
    QStringList comments;
    QStringList header;
    QList<QList<double>> rows;
    bool allNumbers = true;
};

ReadBack readBack(QByteArray text, const CsvStyle &style)
{
    ReadBack back;
    const QByteArray mark = "\xEF\xBB\xBF";
    if (style.byteOrderMark) {
        if (!text.startsWith(mark))
            back.allNumbers = false;
        text.remove(0, mark.size());
    }
    const QStringList lines = QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(u'#')) {
            back.comments << line;
        } else if (back.header.isEmpty()) {
            back.header = line.split(QLatin1Char(style.separator));
        } else {
            QList<double> row;
            for (QString cell : line.split(QLatin1Char(style.separator))) {
                if (style.decimal != u".") {
                    if (cell.contains(u'.'))
                        back.allNumbers = false; // a spreadsheet in that language reads it as text
                    cell.replace(style.decimal, QStringLiteral("."));
                }
                bool number = false;
                row << cell.toDouble(&number);
                back.allNumbers = back.allNumbers && number;
            }
            back.rows << row;
        }
    }
    return back;
}

const CsvStyle FrenchSpreadsheet{QStringLiteral(","), ';', true};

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
                "# generator: xoshiro256** (64-bit) whose four state words are four successive SplitMix64"
              " outputs from the seed\n"
              "# toss: x = the next output and u = (x >> 11) * 2^-53: Face when u < p and Pile otherwise\n"
            + FormulaLines + Header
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
            + "# tosses: the player's own in the order played\n"
              "# p: 0.5 (the fair coin for the funnel)\n"
            + FormulaLines + Header + "1,1,1,0,1,0.5,1\n2,2,1,0,1,1,2\n";
        QCOMPARE(labCsvText(run), expected);
    }

    void formsForLocales_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<char>("separator");
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << int(CsvForm::Spreadsheet) << ","
                                << ';';
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << int(CsvForm::Spreadsheet) << ","
                                << ';';
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << int(CsvForm::Plain) << "."
                                 << ',';
        QTest::newRow("C") << QLocale::c() << int(CsvForm::Plain) << "." << ',';
    }

    void formsForLocales()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, form);
        QFETCH(QString, decimal);
        QFETCH(char, separator);
        QCOMPARE(int(defaultCsvForm(locale)), form);
        const CsvStyle style = csvStyle(defaultCsvForm(locale), locale);
        QCOMPARE(style.decimal, decimal);
        QCOMPARE(style.separator, separator);
        QCOMPARE(style.byteOrderMark, form == int(CsvForm::Spreadsheet));
        QCOMPARE(csvStyle(CsvForm::Plain, locale), CsvStyle());
    }

    // Both forms read back as the same numbers, every cell a number, and no
    // comment line holds a separator of its form.
    void bothFormsReadBack_data()
    {
        QTest::addColumn<CsvStyle>("style");
        QTest::newRow("plain") << CsvStyle();
        QTest::newRow("for spreadsheets in French") << FrenchSpreadsheet;
    }

    void bothFormsReadBack()
    {
        QFETCH(CsvStyle, style);
        LabRun run(9, 37);
        run.toss(20000);
        const ReadBack back = readBack(labCsvText(run, style, {QStringLiteral("stopped at n = 20000 of 30000")}), style);
        QVERIFY(back.allNumbers);
        QCOMPARE(back.header.join(u','), QString::fromLatin1(Header.chopped(1)));
        for (const QString &comment : back.comments) {
            QVERIFY2(!comment.contains(u',') && !comment.contains(u';'), qPrintable(comment));
        }
        QVERIFY(back.comments.contains(QStringLiteral("# stopped at n = 20000 of 30000")));
        const QList<LabCheckpoint> rows = run.checkpoints();
        QCOMPARE(back.rows.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); i += 97) {
            const QList<double> &cells = back.rows[i];
            const ShareFunnel funnel = shareFunnel(0.37, rows[i].n);
            QCOMPARE(cells[0], double(rows[i].n));
            QCOMPARE(cells[1], double(rows[i].faces));
            QCOMPARE(cells[2], double(rows[i].faces) / double(rows[i].n));
            QCOMPARE(cells[3], funnel.low);
            QCOMPARE(cells[4], funnel.high);
            QCOMPARE(cells[5], faceMinusNp(rows[i].faces, rows[i].n, 37).value());
            QCOMPARE(cells[6], double(rows[i].longestRun));
        }

        LabSamples samples(9, 37, 1000);
        samples.draw(300);
        const ReadBack sampleRows = readBack(samplesCsvText(samples, style), style);
        QVERIFY(sampleRows.allNumbers);
        QCOMPARE(sampleRows.header, (QStringList{"sample", "faces", "share", "inside"}));
        QCOMPARE(sampleRows.rows.size(), 300);
        for (qsizetype i = 0; i < 300; ++i) {
            QCOMPARE(sampleRows.rows[i], (QList<double>{double(i + 1), double(samples.faces()[i]), samples.share(i),
                                                         samples.isInside(i) ? 1.0 : 0.0}));
        }
        for (const QString &comment : sampleRows.comments)
            QVERIFY2(!comment.contains(u',') && !comment.contains(u';'), qPrintable(comment));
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
