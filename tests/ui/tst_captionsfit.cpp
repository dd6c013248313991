// No caption of the game's windows is cut, in any shipped language, at 1×:
// each text fits the control that shows it, and the windows keep the size
// they were drawn at unless a longer language needs more room.
#include "core/failure.h"
#include "core/toss.h"
#include "gamefixture.h"
#include "services/dialogs.h"
#include "ui/application.h"
#include "ui/aboutwindow.h"
#include "ui/languagewindow.h"
#include "ui/look.h"
#include "ui/mainwindow.h"
#include "ui/statswindow.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTimer>

namespace {

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

QString cutText(const QWidget *control, const QString &text, const QSize &needed, const QSize &room)
{
    return QStringLiteral("%1 \"%2\" needs %3 in %4")
        .arg(control->objectName(), text, sizeText(needed), sizeText(room));
}

// A button draws its caption, unelided and centred, in the contents area its
// style leaves inside the frame.
QString cutButton(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QSize room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
    const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return cutText(button, button->text(), needed, room);
}

// A radio button's size hint is its mark and its caption side by side; its
// height leaves room for a focus frame that the game draws around it instead.
QString cutChoice(const QRadioButton *choice)
{
    const QSize needed(choice->sizeHint().width(), choice->fontMetrics().height());
    if (needed.width() <= choice->width() && needed.height() <= choice->height())
        return {};
    return cutText(choice, choice->text(), needed, choice->size());
}

// A label draws its text in its contents, wrapped at word ends where it wraps;
// a word longer than the width, or lines below the bottom, are cut.
QString cutLabel(const QLabel *label)
{
    if (label->text().isEmpty())
        return {};
    const int inset = label->margin() + qMax(label->indent(), 0);
    const QRect room = label->contentsRect().adjusted(inset, inset, -inset, -inset);
    int flags = int(label->alignment()) | Qt::TextShowMnemonic;
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    const QFontMetrics metrics = label->fontMetrics();
    const QRect lines = metrics.boundingRect(room, flags, label->text());
    // The lowest line keeps room for descenders; only ink below the bottom is cut.
    const int inkBelowBaseline = qMax(0, metrics.tightBoundingRect(label->text()).bottom() + 1);
    const QSize needed(lines.width(), lines.height() - qMax(0, metrics.descent() - inkBelowBaseline));
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return cutText(label, label->text(), needed, room.size());
}

// A title that does not fit goes behind the menu bar's extension button.
QStringList cutMenuTitles(const QMenuBar *bar)
{
    QStringList cut;
    for (QAction *title : bar->actions()) {
        const QRect place = bar->actionGeometry(title);
        if (place.isEmpty() || !bar->rect().contains(place))
            cut << cutText(bar, title->text(), place.size(), bar->size());
    }
    return cut;
}

QStringList cutListLines(const QListWidget *list)
{
    QStringList cut;
    for (int row = 0; row < list->count(); ++row) {
        const QString line = list->item(row)->text();
        const QSize needed = list->fontMetrics().size(0, line);
        if (needed.width() > list->viewport()->width())
            cut << cutText(list, line, needed, list->viewport()->size());
    }
    return cut;
}

// The captions of every control shown in window that do not fit.
QStringList cutCaptions(QWidget *window)
{
    QStringList cut;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QPushButton *>(control))
            cut << cutButton(button);
        else if (auto *choice = qobject_cast<QRadioButton *>(control))
            cut << cutChoice(choice);
        else if (auto *label = qobject_cast<QLabel *>(control))
            cut << cutLabel(label);
        else if (auto *bar = qobject_cast<QMenuBar *>(control))
            cut << cutMenuTitles(bar);
        else if (auto *list = qobject_cast<QListWidget *>(control))
            cut << cutListLines(list);
    }
    cut.removeAll(QString());
    return cut;
}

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

} // namespace

class TestCaptionsFit : public QObject
{
    Q_OBJECT

    static void everyLanguage()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : shippedLanguages())
            QTest::newRow(qPrintable(language)) << language;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(shippedLanguages().size() >= 6);
        setUpApplication(); // the game's font, and its failure reports
    }

    void cleanup()
    {
        setUniformSource({});
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void mainWindow_data() { everyLanguage(); }
    void mainWindow()
    {
        QFETCH(QString, language);
        GameFixture fixture;
        fixture.useLanguage(language);
        MainWindow window;
        window.langues();
        shown(&window);
        const QStringList cut = cutCaptions(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // The room a longer language takes is given back: after every other
    // language, the French window is the one drawn, as when it opens in French.
    void drawnTableComesBack()
    {
        GameFixture fixture;
        fixture.useLanguage(QStringLiteral("Francais"));
        auto geometries = [](const MainWindow &window) {
            QList<QRect> found = {window.rect(), window.centralWidget()->geometry()};
            for (const char *name : {"Pile", "Face", "lancer"})
                found << window.findChild<QWidget *>(QLatin1String(name))->geometry();
            return found;
        };
        MainWindow french;
        french.langues();
        shown(&french);
        QCOMPARE(french.centralWidget()->size(), twipsSize(2040, 945));

        MainWindow travelled;
        shown(&travelled);
        for (const QString &language : shippedLanguages() + QStringList{"Francais"}) {
            fixture.useLanguage(language);
            travelled.langues();
        }
        QCOMPARE(geometries(travelled), geometries(french));
    }

    void statistics_data() { everyLanguage(); }
    void statistics()
    {
        QFETCH(QString, language);
        GameFixture fixture;
        fixture.useLanguage(language);
        auto *stats = new StatsWindow;
        shown(stats);
        QStringList cut = cutCaptions(stats);
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("without the graph:\n") + cut.join(u'\n')));

        stats->findChild<QPushButton *>(QStringLiteral("graph"))->click();
        QTRY_VERIFY(!stats->isSliding());
        cut = cutCaptions(stats);
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("with the graph:\n") + cut.join(u'\n')));
    }

    void languageChooser_data() { everyLanguage(); }
    void languageChooser()
    {
        QFETCH(QString, language);
        GameFixture fixture;
        fixture.useLanguage(language);
        auto *chooser = new LanguageWindow;
        shown(chooser);
        const QStringList cut = cutCaptions(chooser);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    void about_data() { everyLanguage(); }
    void about()
    {
        QFETCH(QString, language);
        GameFixture fixture;
        fixture.useLanguage(language);
        auto *about = new AboutWindow;
        shown(about);
        const QStringList cut = cutCaptions(about);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // The outcome of a toss, right and wrong, as the main window shows it.
    void tossMessage_data() { everyLanguage(); }
    void tossMessage()
    {
        QFETCH(QString, language);
        GameFixture fixture;
        fixture.useLanguage(language);
        MainWindow window;
        window.langues();
        shown(&window);
        auto *toss = window.findChild<QPushButton *>(QStringLiteral("lancer"));
        for (const double draw : {0.5, 0.9}) { // Face, then Pile: Pile is guessed
            setUniformSource([draw] { return draw; });
            const QStringList cut = cutInMessage([toss] { toss->click(); });
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        }
    }

    void failureMessage_data() { everyLanguage(); }
    void failureMessage()
    {
        QFETCH(QString, language);
        GameFixture fixture;
        fixture.useLanguage(language);
        const QStringList cut = cutInMessage([] {
            guard(FailureId::UpdateCheck, [] { raiseFailure(FailureNumber::FileNotFound); });
        });
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }
};

QTEST_MAIN(TestCaptionsFit)
#include "tst_captionsfit.moc"
