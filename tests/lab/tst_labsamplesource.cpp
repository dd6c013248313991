// The lab's third source, many samples at once: their keys and fields, Ctrl+Z,
// the run of the coin waiting meanwhile, their charts, what the ear hears,
// and the export in both forms of CSV.
#include "labfixture.h"

#include "charts/samplecharts.h"
#include "engine/labcsv.h"
#include "lab/labkeys.h"
#include "lab/labspeech.h"
#include "testfiles.h"

#include <QAccessible>
#include <QChartView>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSpinBox>

namespace {

// The samples the window should show for its state now.
LabSamples expectedSamples(const LabWindow *window)
{
    const LabState &state = window->state();
    LabSamples samples(*state.seed, state.percentFace, state.sampleSize);
    samples.draw(state.sampleCount);
    return samples;
}

QScatterSeries *dots(LabWindow *window, const char *name)
{
    for (QChart *chart : window->sampleCharts()->charts()) {
        for (QAbstractSeries *series : chart->series()) {
            if (series->objectName() == QLatin1String(name))
                return qobject_cast<QScatterSeries *>(series);
        }
    }
    qWarning("no dots %s", name);
    return nullptr;
}

QString stateOf(const LabWindow *window)
{
    const LabState &state = window->state();
    return QStringLiteral("seed %1 p %2 K %3 n %4")
        .arg(*state.seed)
        .arg(state.percentFace)
        .arg(state.sampleCount)
        .arg(state.sampleSize);
}

} // namespace

class TestLabSampleSource : public QObject
{
    Q_OBJECT

private slots:
    void init() { startLabCase(); }
    void cleanup() { endLabCase(); }

    // E shows the samples of the coin's seed and p: a dot each, those
    // outside in another colour and shape, and the summary counts those inside.
    void eShowsTheSamples()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=1\nProbability=0.5\nSamples=1000\nSampleSize=1000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_E);
        QVERIFY(window->showsSamples());
        QVERIFY(child<QRadioButton>(window, "samples")->isChecked());
        QVERIFY(window->sampleCharts()->isVisible());
        QVERIFY(!window->charts()->isVisible());
        QVERIFY(child<QSpinBox>(window, "samplecount")->isVisible());
        QVERIFY(!child<QWidget>(window, "batch")->isVisible());

        const LabSamples expected = expectedSamples(window);
        QCOMPARE(window->lastView().samples->faces(), expected.faces());
        QCOMPARE(quint64(dots(window, "inside")->count()), expected.inside());
        QCOMPARE(quint64(dots(window, "outside")->count()), expected.count() - expected.inside());
        QCOMPARE(expected.inside(), quint64(946));
        QVERIFY(dots(window, "inside")->color() != dots(window, "outside")->color());
        QVERIFY(dots(window, "inside")->markerShape() != dots(window, "outside")->markerShape());
        const LabHost host = lab.host();
        QCOMPARE(window->summary(), samplesSummary(expected, Wording(host.text, host.locale())));
        QVERIFY2(window->summary().contains(QStringLiteral("946 (94.6%)")), qPrintable(window->summary()));
        QTRY_COMPARE(window->announcer()->lastSaid(),
                     QStringLiteral("Samples. 1000 samples of 1000 tosses. Inside the 95 percent interval, from "
                                    "46.90 to 53.10 percent: 946, that is 94.6 percent."));

        // Each chart is a chart to a screen reader, named and described.
        const QList<QWidget *> charts = window->sampleCharts()->chartWidgets();
        const QStringList names = {labText("NomEchantillons"), labText("NomHistogramme")};
        for (int chart = 0; chart < charts.size(); ++chart) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(charts.at(chart));
            QCOMPARE(accessible->role(), QAccessible::Chart);
            QCOMPARE(accessible->text(QAccessible::Name), names.at(chart));
            QVERIFY(accessible->text(QAccessible::Description).startsWith(QStringLiteral("1000 samples of 1000")));
        }
    }

    // Every key that replaces the samples keeps them: Ctrl+Z brings them back.
    void keysReplaceTheSamplesAndCtrlZBringsThemBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::newRow("K, more samples") << int(Qt::Key_K) << int(Qt::NoModifier) << "seed 8 p 50 K 200 n 1000";
        QTest::newRow("Shift+K, fewer") << int(Qt::Key_K) << int(Qt::ShiftModifier) << "seed 8 p 50 K 50 n 1000";
        QTest::newRow("key 2, samples of 100") << int(Qt::Key_2) << int(Qt::NoModifier) << "seed 8 p 50 K 100 n 100";
        QTest::newRow("keypad 5, samples of 100 000")
            << int(Qt::Key_5) << int(Qt::KeypadModifier) << "seed 8 p 50 K 100 n 100000";
        QTest::newRow("Page Up, a higher p") << int(Qt::Key_PageUp) << int(Qt::NoModifier) << "seed 8 p 51 K 100 n 1000";
        QTest::newRow("N, a new seed") << int(Qt::Key_N) << int(Qt::NoModifier) << "";
        QTest::newRow("Space, new samples") << int(Qt::Key_Space) << int(Qt::NoModifier) << "";
    }

    void keysReplaceTheSamplesAndCtrlZBringsThemBack()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=8\nProbability=0.5\nSamples=100\nSampleSize=1000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_E);
        const QString before = stateOf(window);
        const QList<quint64> drawn = window->lastView().samples->faces();

        pressAndWait(window, key, Qt::KeyboardModifiers(modifiers));
        if (after.isEmpty())
            QVERIFY(window->state().seed != std::optional<quint64>(8)); // a new seed
        else
            QCOMPARE(stateOf(window), after);
        QCOMPARE(window->lastView().samples->faces(), expectedSamples(window).faces());
        QCOMPARE(child<QSpinBox>(window, "samplecount")->value(), int(window->state().sampleCount));
        QCOMPARE(child<QSpinBox>(window, "samplesize")->value(), int(window->state().sampleSize));

        pressAndWait(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(stateOf(window), before);
        QCOMPARE(window->lastView().samples->faces(), drawn);
        QTRY_VERIFY(window->announcer()->lastSaid().startsWith(QStringLiteral("Back to the previous samples. 100 samples")));
    }

    // The fields take any K and n within their limits; Enter applies them.
    void theFieldsChooseKAndN()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=4\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_E);
        auto *count = child<QSpinBox>(window, "samplecount");
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("37"));
        pressAndWait(window, Qt::Key_Return);
        QCOMPARE(window->state().sampleCount, quint64(37));
        QCOMPARE(window->lastView().samples->count(), quint64(37));

        auto *size = child<QSpinBox>(window, "samplesize");
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("5"));
        pressAndWait(window, Qt::Key_Return);
        QCOMPARE(window->state().sampleSize, quint64(1000)); // 5 is below the least, 10: the field stays
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("50000"));
        pressAndWait(window, Qt::Key_Return);
        QCOMPARE(window->state().sampleSize, quint64(50000));
        QCOMPARE(window->lastView().samples->faces(), expectedSamples(window).faces());
    }

    // The coin's run waits as it was while the samples are shown; a seed
    // that the samples' keys change starts it again, and Ctrl+Z brings it back.
    void theRunWaitsWhileTheSamplesAreShown()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=12\nBatch=1000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        const LabCheckpoint tossed = window->lastView().run.now();
        pressAndWait(window, Qt::Key_E);
        pressAndWait(window, Qt::Key_S);
        QCOMPARE(window->lastView().run.now(), tossed);

        pressAndWait(window, Qt::Key_E);
        pressAndWait(window, Qt::Key_N);
        pressAndWait(window, Qt::Key_S);
        QVERIFY(window->lastView().run.seed() != 12);
        QCOMPARE(window->lastView().run.n(), quint64(0));
        pressAndWait(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->lastView().run.seed(), quint64(12));
        QCOMPARE(window->lastView().run.now(), tossed);

        // Ctrl+Z in the samples brings the run back too, when the key had replaced it.
        pressAndWait(window, Qt::Key_E);
        pressAndWait(window, Qt::Key_PageDown);
        pressAndWait(window, Qt::Key_Z, Qt::ControlModifier);
        pressAndWait(window, Qt::Key_S);
        QCOMPARE(window->lastView().run.now(), tossed);
        QCOMPARE(window->lastView().run.percentFace(), 50);

        // A key of the samples alone leaves the run as it is.
        pressAndWait(window, Qt::Key_E);
        pressAndWait(window, Qt::Key_K);
        pressAndWait(window, Qt::Key_S);
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->lastView().run.n(), 2 * tossed.n);
        QCOMPARE(window->state().sampleCount, quint64(100));
    }

    // Space stops a long drawing, which keeps the samples drawn so far; K
    // and n come back on the next opening.
    void spaceStopsALongDrawing()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=2\nSamples=10000\nSampleSize=1000000\n");
        LabWindow *window = lab.open();
        press(window, Qt::Key_E);
        QVERIFY(window->isBusy());
        QCOMPARE(child<QPushButton>(window, "toss")->text(), labText("Arreter"));
        QTRY_VERIFY(window->lastView().samples && window->lastView().samples->count() > 0);
        pressAndWait(window, Qt::Key_Space);
        QVERIFY(window->lastView().samples->count() < 10000);
        QCOMPARE(window->state().seed, std::optional<quint64>(2)); // stopped, not replaced
        QCOMPARE(child<QPushButton>(window, "toss")->text(), labText("NouveauxEchantillons"));
        window->close();
        QVERIFY(lab.savedState().contains("Samples=10000\nSampleSize=1000000\n"));
    }

    // Ctrl+E offers both forms, the one for spreadsheets first and chosen
    // where the system's decimal separator is not a dot, and writes the form chosen.
    void exportsTheSamplesInEitherForm_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("for spreadsheets") << int(CsvForm::Spreadsheet);
        QTest::newRow("plain") << int(CsvForm::Plain);
    }

    void exportsTheSamplesInEitherForm()
    {
        QFETCH(int, form);
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=6\nSamples=20\nSampleSize=100\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_E);
        const QString path = lab.game.configHome.filePath(QStringLiteral("samples.csv"));
        const QString spreadsheet = labText("FiltreCsvTableur");
        const QString plain = labText("FiltreCsvSimple");
        lab.saveAnswers = {path};
        lab.filterAnswers = {CsvForm(form) == CsvForm::Spreadsheet ? spreadsheet : plain};
        press(window, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(lab.saveRequests.size(), 1);
        QCOMPARE(lab.saveRequests.first().first, labText("ExportEchantillons"));
        QVERIFY2(lab.saveRequests.first().second.endsWith(QStringLiteral("virolo-seed-6-p-0.5-20-samples-of-100.csv")),
                 qPrintable(lab.saveRequests.first().second));
        QCOMPARE(lab.offeredFilters.first(), spreadsheet + QStringLiteral(";;") + plain);
        QCOMPARE(lab.offeredFirst.first(),
                 defaultCsvForm(QLocale::system()) == CsvForm::Spreadsheet ? spreadsheet : plain);
        QCOMPARE(readBytes(path),
                 samplesCsvText(expectedSamples(window), csvStyle(CsvForm(form), QLocale::system())));
        // Run again in a French system's language (tests/CMakeLists.txt): fields parted by ";".
        const bool commaDecimals = QLocale::system().decimalPoint() == u",";
        QCOMPARE(readBytes(path).contains("sample;faces;share;inside"), commaDecimals && CsvForm(form) == CsvForm::Spreadsheet);
        QVERIFY(lab.dialogs.messages.isEmpty());
    }

    // V shows the two charts of the samples one at a time, then both.
    void vShowsOneChartOfTheSamplesAtATime()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_E);
        const QList<QChartView *> views = window->sampleCharts()->views();
        const QList<bool> expected[] = {{true, false}, {false, true}, {true, true}};
        for (const QList<bool> &shown : expected) {
            pressAndWait(window, Qt::Key_V);
            QCOMPARE(QList<bool>({views.at(0)->isVisible(), views.at(1)->isVisible()}), shown);
        }
        // L and the zoom keys are the run's n axis: here they change nothing.
        pressAndWait(window, Qt::Key_L);
        QVERIFY(!window->charts()->isLinearN());
    }
};

QTEST_MAIN(TestLabSampleSource)
#include "tst_labsamplesource.moc"
