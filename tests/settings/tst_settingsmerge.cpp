/*
 * Tests how a save merges this copy's settings into what the file holds at that moment.
 * mergedSettings takes the file's values, the baseline this copy loaded, and this copy's current
 * values. Each count must become the file's count plus this copy's change since its baseline.
 * Options come from this copy only where it changed them, and a sum is clipped to the qint16 range
 * with the overflow flag set. The other tests run LoadSettings, toss and SaveSettings in two Copy
 * objects over one settings file in the cleared home folder, then check the file bytes after saves
 * and after a fresh reload.
 */
#include "core/failure.h"
#include "failurerecorder.h"
#include "settings/settingsbackup.h"
#include "settings/settingsfile.h"
#include "settingsfixture.h"
#include "testfiles.h"


// Lets GameConfig be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(GameConfig)

// Two running copies of the game on one settings file: each save adds this
// copy's tosses to what the file holds and keeps the other's choices.
class TestSettingsMerge : public QObject
{
    Q_OBJECT

    SettingsHome home;

private slots:
    // Runs before each test function, so every test starts with an empty settings folder.
    void init() { home.clear(); }

    void mergedSettings_data()
    {
        QTest::addColumn<GameConfig>("file");
        QTest::addColumn<GameConfig>("baseline");
        QTest::addColumn<GameConfig>("mine");
        QTest::addColumn<GameConfig>("merged");
        // True when the call had to clip a count to the qint16 range.
        QTest::addColumn<bool>("overflow");

        const GameConfig loaded{"Francais", FlagFalse, FlagTrue, 100, 50, 40};
        // The file still equals the baseline, so the merge gives mine: 100+3, 50+2, 40+1.
        QTest::newRow("nobody else saved") << loaded << loaded << GameConfig{"Francais", FlagFalse, FlagTrue, 103, 52, 41}
                                           << GameConfig{"Francais", FlagFalse, FlagTrue, 103, 52, 41} << false;
        // Each count is file + (mine − baseline): 110 + (102−100) = 112, 55 + 1 = 56, 45 + 0 = 45.
        QTest::newRow("the other copy's tosses stay")
            << GameConfig{"Francais", FlagFalse, FlagTrue, 110, 55, 45} << loaded
            << GameConfig{"Francais", FlagFalse, FlagTrue, 102, 51, 40}
            << GameConfig{"Francais", FlagFalse, FlagTrue, 112, 56, 45} << false;
        // Language and the first flag are unchanged in mine, so the file's English and True win;
        // mine turned the second flag off, so it stays off.
        QTest::newRow("options: mine where I changed them, the file's elsewhere")
            << GameConfig{"English", FlagTrue, FlagTrue, 100, 50, 40} << loaded
            << GameConfig{"Francais", FlagFalse, FlagFalse, 100, 50, 40}
            << GameConfig{"English", FlagTrue, FlagFalse, 100, 50, 40} << false;
        // An option is a choice, not a count: two copies that made the same
        // change give that choice, whatever the numbers behind the words.
        const GameConfig updatesOn{"Francais", FlagFalse, FlagTrue, 100, 50, 40};
        const GameConfig updatesOff{"Francais", FlagFalse, FlagFalse, 100, 50, 40};
        // The file and mine both hold the new choice and only the baseline differs, so the merge
        // must keep that choice and not flip it back.
        QTest::newRow("option turned off by both copies")
            << updatesOff << updatesOn << updatesOff << updatesOff << false;
        QTest::newRow("option turned on by both copies")
            << updatesOn << updatesOff << updatesOn << updatesOn << false;
        // Total: 32760 + (110−100) = 32770, clipped to 32767. Third count: 32767 + 1, also
        // clipped. The middle count, 50 + 5 = 55, is untouched.
        QTest::newRow("a sum past 32767 stops there")
            << GameConfig{"Francais", FlagFalse, FlagTrue, 32760, 50, 32767} << loaded
            << GameConfig{"Francais", FlagFalse, FlagTrue, 110, 55, 41}
            << GameConfig{"Francais", FlagFalse, FlagTrue, 32767, 55, 32767} << true;
        // −32768 + (99−100) = −32769 is clipped to −32768.
        QTest::newRow("a sum below -32768 stops there")
            << GameConfig{"Francais", FlagFalse, FlagTrue, -32768, 50, 40} << loaded
            << GameConfig{"Francais", FlagFalse, FlagTrue, 99, 50, 40}
            << GameConfig{"Francais", FlagFalse, FlagTrue, -32768, 50, 40} << true;
    }

    void mergedSettings()
    {
        QFETCH(GameConfig, file);
        QFETCH(GameConfig, baseline);
        QFETCH(GameConfig, mine);
        bool overflow = false;
        // The leading :: reaches the free function, which this test slot of the same name would
        // otherwise hide.
        QTEST(::mergedSettings(file, baseline, mine, overflow), "merged");
        QTEST(overflow, "overflow");
    }

    // Two copies on one file, each step one letter: a or b tosses (a Face,
    // guessed right), A or B saves. Both load first; the last letter of each
    // copy is its shutdown save.
    void twoCopiesOnOneFile_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("A quits first") << "aAbbBaAbB";
        QTest::newRow("B quits first") << "abABbaBA";
        QTest::newRow("many tosses, one save each") << "aaaaabbbABbbAB";
        QTest::newRow("saves without tosses between") << "aAAbBBaABABA";
    }

    void twoCopiesOnOneFile()
    {
        QFETCH(QString, steps);
        // Every step below is measured against this file's start: 1000, 500, 400.
        writeBytes(settingsFilePath(), settingsText({"English", "False", "True", "1000", "500", "400"}));
        Copy a, b;
        a.run([] { LoadSettings(); });
        b.run([] { LoadSettings(); });
        for (const QChar step : steps) {
            // Upper and lower case of a letter pick the same copy; only the case tells a toss from
            // a save.
            Copy &copy = step.toLower() == u'a' ? a : b;
            copy.run([&] {
                if (step.isLower())
                    toss(true, true);
                else
                    SaveSettings();
            });
            // After a save, the file must hold exactly the merged record that copy now has.
            if (step.isUpper())
                QCOMPARE(readBytes(settingsFilePath()), settingsFileText(copy.record));
        }
        // QString::count is case-sensitive, so only the lowercase toss steps are counted. For
        // "aAbbBaAbB" that is 5, and the reload must then give 1005, 505, 405.
        const int tosses = int(steps.count(u'a') + steps.count(u'b'));
        // Clears the in-memory settings so the check reads only what the last save left on disk.
        gameConfig = GameConfig();
        LoadSettings();
        QCOMPARE(gameConfig, (GameConfig{"English", FlagFalse, FlagTrue, qint16(1000 + tosses),
                                         qint16(500 + tosses), qint16(400 + tosses)}));
        // No backup copy may appear, since every save met a readable file.
        QVERIFY(!QFileInfo::exists(settingsBackupName(settingsFilePath(), 1)));
    }

    void optionChangedByEachCopyIsKept()
    {
        writeBytes(settingsFilePath(), settingsText({"Francais", "False", "False", "0", "0", "0"}));
        Copy a, b;
        a.run([] { LoadSettings(); });
        b.run([] { LoadSettings(); });
        a.run([] {
            gameConfig.Langue = QStringLiteral("English");
            SaveSettings();
        });
        b.run([] {
            gameConfig.StatsAtStart = FlagTrue;
            SaveSettings();
        });
        // b's save keeps a's language from the file and adds its own changed flag.
        QCOMPARE(b.record, (GameConfig{"English", FlagTrue, FlagFalse, 0, 0, 0}));
        // a saves with nothing changed since its last save, so it takes b's flag and the file
        // stays as b wrote it.
        a.run([] { SaveSettings(); });
        QCOMPARE(a.record, b.record);
        QCOMPARE(readBytes(settingsFilePath()), settingsFileText(b.record));
    }

    void sumPast32767IsWrittenAs32767AndReported()
    {
        writeBytes(settingsFilePath(), settingsText({"English", "False", "False", "32000", "16000", "16000"}));
        Copy a, b;
        a.run([] { LoadSettings(); });
        b.run([] { LoadSettings(); });
        // The file now holds 32700, that is a's +700 over the loaded 32000.
        a.run([] { gameConfig.TirageTotal = 32700; SaveSettings(); });
        // Constructed before b's save so that the failure report raised there is captured.
        FailureRecorder failures;
        b.run([] {
            // b adds +100 to the file's 32700, giving 32800, which is clipped to 32767. The guard
            // turns the overflow into one Shutdown report.
            gameConfig.TirageTotal = 32100;
            guard(FailureId::Shutdown, [] { SaveSettings(); });
        });
        QCOMPARE(failures.ids(), QList<qint16>{FailureId::Shutdown});
        QCOMPARE(failures.reports[0].info.number, int(FailureNumber::Overflow));
        QCOMPARE(b.record.TirageTotal, 32767);
        gameConfig = GameConfig();
        LoadSettings();
        QCOMPARE(gameConfig.TirageTotal, 32767);
    }

    void fileSpoiledAfterStartUpIsKeptThenReplaced()
    {
        writeBytes(settingsFilePath(), settingsText({"English", "True", "True", "7", "3", "4"}));
        LoadSettings();
        // One toss that raises the total and the Face count but not the right guesses: 7→8, 3→3,
        // 4→5.
        toss(false, true);
        const QByteArray spoiled = settingsText({"English", "True", "True", "x", "3", "4"});
        writeBytes(settingsFilePath(), spoiled);
        // The file's counts cannot be read, so its bytes are kept in the first backup name and the
        // copy's own counts are written.
        SaveSettings();
        QCOMPARE(readBytes(settingsBackupName(settingsFilePath(), 1)), spoiled);
        QCOMPARE(readBytes(settingsFilePath()), settingsFileText({"English", FlagTrue, FlagTrue, 8, 3, 5}));
    }
};

// Runs the test with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSettingsMerge)
#include "tst_settingsmerge.moc"
