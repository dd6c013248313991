#include "failurerecorder.h"
#include "gamefixture.h"
#include "ui/languagewindow.h"

#include <QLabel>
#include <QListWidget>

class TestLanguageWindow : public QObject
{
    Q_OBJECT

    static QStringList lines(LanguageWindow &window)
    {
        QStringList result;
        auto *list = window.findChild<QListWidget *>(QStringLiteral("List1"));
        for (int row = 0; row < list->count(); ++row)
            result.append(list->item(row)->text());
        return result;
    }

private slots:
    void listing_data()
    {
        QTest::addColumn<QStringList>("extraFiles");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("failure");

        const QStringList shipped = {"Deutsch", "English", "Espanol", "Francais", "Italiano", "Portugues"};
        QTest::newRow("the shipped languages") << QStringList() << shipped << 0;
        QTest::newRow("sorted without regard to case, capitals not listed")
            << QStringList{"dansk.lng", "ITALIANO.LNG", "readme.txt", "Zulu.lng"}
            << QStringList{"dansk"} + shipped + QStringList{"Zulu"} << 0;
        QTest::newRow("no dot before lng") << QStringList{"abclng", "xylng"}
                                           << QStringList{"ab"} + shipped + QStringList{"x"} << 0;
        QTest::newRow("four letters give an empty line") << QStringList{"Ylng"} << shipped + QStringList{""} << 0;
        QTest::newRow("a file named lng stops the listing")
            << QStringList{"Klingon.lng", "lng"}
            << QStringList{"Deutsch", "English", "Espanol", "Francais", "Italiano", "Klingon"} << 5;
    }

    void listing()
    {
        QFETCH(QStringList, extraFiles);
        QFETCH(int, failure);
        GameFixture fixture;
        fixture.useLanguage(QStringLiteral("Francais"));
        for (const QString &name : extraFiles)
            writeBytes(fixture.appDir.filePath(QStringLiteral("Langues/") + name), "[x]\r\n");
        FailureRecorder recorder;
        LanguageWindow window;
        QTEST(lines(window), "shown");
        if (failure) {
            QCOMPARE(recorder.ids(), QList<qint16>{FailureId::LanguageChooserLoad});
            QCOMPARE(recorder.reports.first().info.number, failure);
        } else {
            QVERIFY(recorder.reports.isEmpty());
        }
        QCOMPARE(window.windowTitle(), QStringLiteral("Langue"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Choisissez votre langue :"));
    }

    void missingFolderIsReported()
    {
        GameFixture fixture;
        QDir(fixture.appDir.filePath(QStringLiteral("Langues"))).removeRecursively();
        FailureRecorder recorder;
        LanguageWindow window;
        QVERIFY(lines(window).isEmpty());
        QCOMPARE(recorder.ids(), QList<qint16>{FailureId::LanguageChooserLoad});
        QCOMPARE(recorder.reports.first().info.number, FailureNumber::PathNotFound);
    }

    void escapeCloses()
    {
        GameFixture fixture;
        fixture.useLanguage(QStringLiteral("Francais"));
        QPointer<LanguageWindow> window = new LanguageWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->findChild<QListWidget *>(QStringLiteral("List1")), Qt::Key_Escape);
        QTRY_VERIFY(!window);
        QCOMPARE(gameConfig.Langue, QStringLiteral("Francais")); // nothing chosen
    }

    void clickSwitchesAndCloses()
    {
        GameFixture fixture;
        fixture.useLanguage(QStringLiteral("Francais"));
        QPointer<LanguageWindow> window = new LanguageWindow;
        window->show();
        int changes = 0;
        connect(window, &LanguageWindow::languageChanged, this, [&] {
            ++changes;
            QCOMPARE(gameConfig.Langue, QStringLiteral("English")); // already switched for the captions
        });
        auto *list = window->findChild<QListWidget *>(QStringLiteral("List1"));
        QListWidgetItem *english = list->findItems(QStringLiteral("English"), Qt::MatchExactly).first();
        emit list->itemClicked(english);
        emit list->itemActivated(english); // the same click seen as an activation
        QCOMPARE(changes, 1);
        QCOMPARE(LangFile, fixture.appDir.filePath(QStringLiteral("Langues/English.lng")));
        QTRY_VERIFY(!window);
    }
};

QTEST_MAIN(TestLanguageWindow)
#include "tst_languagewindow.moc"
