// No caption of the game's windows is cut, in any shipped language, at 1×:
// each text fits the control that shows it, and the windows keep the size
// they were drawn at unless a longer language needs more room.
#include "core/failure.h"
#include "core/toss.h"
#include "captioncheck.h"
#include "gamefixture.h"
#include "services/dialogs.h"
#include "ui/application.h"
#include "ui/aboutwindow.h"
#include "ui/languagewindow.h"
#include "ui/look.h"
#include "ui/mainwindow.h"
#include "ui/statswindow.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// A message box on the screen, every caption in it whole.
QStringList cutMessage(QMessageBox *box)
{
    QStringList cut = cutCaptions(box);
    const QRect screen = box->screen()->availableGeometry();
    if (!screen.contains(box->frameGeometry()))
        cut << QStringLiteral("the box %1 leaves the screen").arg(sizeText(box->frameGeometry().size()));
    return cut;
}

// Runs show, which opens one modal message box, and gives what is cut in it;
// the box is then closed with No (or OK).
QStringList cutInMessage(const std::function<void()> &show)
{
    QStringList cut = {QStringLiteral("no message box came")};
    QTimer::singleShot(0, [&cut] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        cut = cutMessage(box);
        box->done(QMessageBox::No);
    });
    show();
    return cut;
}

QWidget *shown(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("%s was not shown", qPrintable(window->objectName()));
    return window;
}

MainWindow *mainWindow()
{
    auto *window = new MainWindow;
    window->langues();
    shown(window);
    return window;
}

// A toss that draws side, with Pile guessed, as the main window plays it.
QStringList cutInTossMessage(CoinSide side)
{
    auto *toss = mainWindow()->findChild<QPushButton *>(QStringLiteral("lancer"));
    setUniformSource([side] { return side == CoinSide::Face ? 0.5 : 0.9; });
    return cutInMessage([toss] { toss->click(); });
}

StatsWindow *statisticsWithGraph()
{
    auto *stats = new StatsWindow;
    shown(stats);
    stats->findChild<QPushButton *>(QStringLiteral("graph"))->click();
    if (!QTest::qWaitFor([stats] { return !stats->isSliding(); }))
        qWarning("the graph did not open");
    return stats;
}

// Opens a window or message of the game as the player sees it, and gives
// the captions cut in it.
QStringList cutCaptionsIn(const QString &name)
{
    if (name == u"main window")
        return cutCaptions(mainWindow());
    if (name == u"statistics")
        return cutCaptions(shown(new StatsWindow));
    if (name == u"statistics with the graph")
        return cutCaptions(statisticsWithGraph());
    if (name == u"language chooser")
        return cutCaptions(shown(new LanguageWindow));
    if (name == u"About")
        return cutCaptions(shown(new AboutWindow));
    if (name == u"right guess")
        return cutInTossMessage(CoinSide::Pile);
    if (name == u"wrong guess")
        return cutInTossMessage(CoinSide::Face);
    if (name == u"failure report")
        return cutInMessage([] { guard(FailureId::UpdateCheck, [] { raiseFailure(FailureNumber::FileNotFound); }); });
    return {QStringLiteral("no such window: ") + name};
}

} // namespace

class TestCaptionsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(shippedLanguages().size() >= 6);
        setUpApplication(); // the game's font, and its failure reports
    }

    // The windows that a case opened; a window's menus go with it.
    void cleanup()
    {
        setUniformSource({});
        QList<QPointer<QWidget>> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->parent())
                windows << widget;
        }
        qDeleteAll(windows);
    }

    void captionsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("window");
        for (const QString &language : shippedLanguages()) {
            for (const char *window : {"main window", "statistics", "statistics with the graph", "language chooser",
                                       "About", "right guess", "wrong guess", "failure report"})
                QTest::addRow("%s, %s", qPrintable(language), window) << language << QString::fromLatin1(window);
        }
    }

    void captionsFit()
    {
        QFETCH(QString, language);
        QFETCH(QString, window);
        GameFixture fixture;
        fixture.useLanguage(language);
        const QStringList cut = cutCaptionsIn(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // The room a longer language takes is given back: after every other
    // language, the French window is the one drawn, as when it opens in French.
    void drawnTableComesBack()
    {
        GameFixture fixture;
        fixture.useLanguage(QStringLiteral("Francais"));
        auto geometries = [](const MainWindow *window) {
            QList<QRect> found = {window->rect(), window->centralWidget()->geometry()};
            for (const char *name : {"Pile", "Face", "lancer"})
                found << window->findChild<QWidget *>(QLatin1String(name))->geometry();
            return found;
        };
        const MainWindow *french = mainWindow();
        QCOMPARE(french->centralWidget()->size(), twipsSize(2040, 945));

        MainWindow *travelled = mainWindow();
        for (const QString &language : shippedLanguages() + QStringList{"Francais"}) {
            fixture.useLanguage(language);
            travelled->langues();
        }
        QCOMPARE(geometries(travelled), geometries(french));
    }
};

QTEST_MAIN(TestCaptionsFit)
#include "tst_captionsfit.moc"
