#include "failurerecorder.h"
#include "platform/filehelpers.h"
#include "platform/filelock.h"
#include "testfiles.h"

#include <QTemporaryDir>

class TestFileHelpers : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }

private slots:
    void presence()
    {
        writeBytes(file("present.txt"), "x");
        QDir().mkpath(file("folder"));
        QVERIFY(FileIsPresent(file("present.txt")));
        QVERIFY(!FileIsPresent(file("folder")));
        QVERIFY(!FileIsPresent(file("missing.txt")));
        QVERIFY(!FileIsPresent(file("missing-folder/file.txt")));
    }

    void lockTest()
    {
        FailureRecorder recorder;
        writeBytes(file("locked.ini"), "x");
        QVERIFY(!FileIsLocked(file("missing.ini")));
        QVERIFY(!FileIsLocked(file("locked.ini")));
        {
            FileLock writer;
            QVERIFY(writer.lock(file("locked.ini"), 0));
            QVERIFY(FileIsLocked(file("locked.ini")));
            // A second writer does not get in while the first one holds the file.
            FileLock second;
            QVERIFY(!second.lock(file("locked.ini"), 50));
        }
        QVERIFY(!FileIsLocked(file("locked.ini")));
        QVERIFY(recorder.reports.isEmpty());
    }

    void wholeFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("version") << QByteArray("Ver=2.0.2") << QStringLiteral("Ver=2.0.2");
        QTest::newRow("several blocks") << QByteArray(3000, 'a') + "\r\nb" << QString(3000, u'a') + "\r\nb";
        QTest::newRow("UTF-8 across a block edge")
            << QByteArray(1023, 'a') + "\xC3\xA9" << QString(1023, u'a') + QChar(0xE9);
    }

    void wholeFile()
    {
        QFETCH(QByteArray, content);
        writeBytes(file("whole.txt"), content);
        QTEST(ReadWholeFile(file("whole.txt")), "text");
    }

    void wholeFileMissing()
    {
        FailureRecorder recorder;
        QCOMPARE(ReadWholeFile(file("missing.txt")), QString());
        QCOMPARE(recorder.ids(), QList<qint16>{FailureId::WholeFileRead});
        QCOMPARE(recorder.reports.first().info.number, FailureNumber::FileNotFound);
    }

    void specialFolder_data()
    {
        QTest::addColumn<QString>("configHome");
        QTest::newRow("without final slash") << dir.filePath(QStringLiteral("config"));
        QTest::newRow("with final slash") << dir.filePath(QStringLiteral("config")) + u'/';
    }

    void specialFolder()
    {
        QFETCH(QString, configHome);
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
        QCOMPARE(SpecialFolderPath(AppDataFolderId), dir.filePath(QStringLiteral("config")) + u'/');
        QCOMPARE(SpecialFolderPath(5), QString());
    }
};

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"
