#include "engine/durablefile.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

class TestDurableFile : public QObject
{
    Q_OBJECT

private slots:
    void aTornLastLineIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("whole lines") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
        QTest::newRow("a torn line") << QByteArray("a\nb\nc,d") << QByteArray("a\nb\n");
        QTest::newRow("only a torn line") << QByteArray("abc") << QByteArray("");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        QTest::newRow("a torn line longer than a block")
            << QByteArray("a\n") + QByteArray(10000, 'x') << QByteArray("a\n");
    }

    void aTornLastLineIsCutOff()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("class.csv"));
        writeBytes(path, before);
        QVERIFY(cutTornLastLine(path));
        QCOMPARE(readBytes(path), after);
        // The next line starts a line of its own, never completing the torn one.
        QVERIFY(appendLineDurably(path, "head\n", "next\n"));
        QVERIFY(readBytes(path).endsWith(after.isEmpty() ? QByteArray("head\nnext\n") : after + "next\n"));
    }

    void aMissingFileHasNothingToCut()
    {
        QTemporaryDir dir;
        QVERIFY(cutTornLastLine(dir.filePath(QStringLiteral("none.csv"))));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("none.csv"))));
    }
};

QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
