#include "gamefixture.h"
#include "scripteddialogs.h"
#include "ui/game.h"
#include "engine/caption.h"
#include "ui/look.h"
#include "ui/statswindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// Every interface below root, found by walking the tree as a screen reader does.
QList<QAccessibleInterface *> walk(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *child = root->child(i)) {
            found.append(child);
            found.append(walk(child));
        }
    }
    return found;
}

QAccessibleInterface *byName(QAccessibleInterface *root, const QString &objectName)
{
    for (QAccessibleInterface *node : walk(root)) {
        if (node->object() && node->object()->objectName() == objectName)
            return node;
    }
    return nullptr;
}

template <typename T>
T *topLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<T *>(widget))
            return window;
    }
    return nullptr;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void everyWindowIsAWindow()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        for (const char *command : {"stat", "langue", "apropos"})
            game.window().findChild<QAction *>(QLatin1String(command))->trigger();
        for (const char *name : {"Main", "Statistique", "Langueform", "Apropos\u00B2"}) {
            QWidget *window = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets())
                window = widget->objectName() == QString::fromUtf8(name) ? widget : window;
            QVERIFY2(window, name);
            QCOMPARE(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
        }
    }

    // Options that can be checked say so while unchecked too.
    void startOptionsAreCheckable()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        QAccessibleInterface *options =
            QAccessible::queryAccessibleInterface(window.findChild<QMenu *>(QStringLiteral("option1")));
        for (const char *name : {"statdem", "updatstart"}) {
            auto *action = window.findChild<QAction *>(QLatin1String(name));
            QAccessibleInterface *item = byName(options, QLatin1String(name));
            QVERIFY2(item, name);
            QCOMPARE(item->parent()->object(), options->object());
            for (bool on : {false, true}) {
                action->setChecked(on);
                QVERIFY(item->state().checkable);
                QCOMPARE(bool(item->state().checked), on);
            }
            QCOMPARE(item->text(QAccessible::Name), plainCaption(action->text()));
            QVERIFY(item->actionInterface());
        }
        // A plain command stays a menu item.
        QAccessibleInterface *statistics = byName(options, QStringLiteral("stat"));
        QCOMPARE(statistics->role(), QAccessible::MenuItem);
        QVERIFY(!statistics->state().checkable);
    }

    void figureCellsAreReadOnlyText()
    {
        GameFixture fixture;
        fixture.writeSettings(settingsWith("Francais", "True", 3, 2, 1));
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        QAccessibleInterface *stats = QAccessible::queryAccessibleInterface(topLevel<StatsWindow>());
        for (const char *name : {"Text4", "Text7", "Text3", "Text1", "Text5", "Text2", "Text6", "Text8"}) {
            QAccessibleInterface *cell = byName(stats, QLatin1String(name));
            QVERIFY2(cell, name);
            QCOMPARE(cell->role(), QAccessible::EditableText);
            QVERIFY(cell->state().readOnly);
            QVERIFY(!cell->state().editable);
            QVERIFY(cell->state().focusable);
            QVERIFY(!cell->editableTextInterface());
            QVERIFY(cell->textInterface());
            const QString shown = static_cast<QLineEdit *>(cell->object())->text();
            QVERIFY(!shown.isEmpty());
            QCOMPARE(cell->text(QAccessible::Value), shown);
            QCOMPARE(cell->textInterface()->text(0, cell->textInterface()->characterCount()), shown);
        }
    }

    void graphIsNotShowingWhileOutOfView()
    {
        GameFixture fixture;
        fixture.writeSettings(settingsWith("Francais", "True", 3, 2, 1));
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        StatsWindow *window = topLevel<StatsWindow>();
        QAccessibleInterface *stats = QAccessible::queryAccessibleInterface(window);
        const QStringList graph = {"Label2", "Label1", "Label8", "Label12", "Label9", "Label10", "Label11",
                                   "ProgressBar1", "ProgressBar2", "ProgressBar3"};
        auto invisible = [&](bool expected) {
            for (const QString &name : graph) {
                QAccessibleInterface *part =
                    QAccessible::queryAccessibleInterface(window->findChild<QWidget *>(name));
                if (bool(part->state().invisible) != expected)
                    return false;
            }
            return true;
        };
        QVERIFY(invisible(true));
        // The table stays readable.
        QVERIFY(!byName(stats, QStringLiteral("Label4"))->state().invisible);

        window->findChild<QPushButton *>(QStringLiteral("graph"))->click();
        QTRY_VERIFY(!window->isSliding());
        QVERIFY(invisible(false));
        window->findChild<QPushButton *>(QStringLiteral("moingraph"))->click();
        QTRY_VERIFY(!window->isSliding());
        QVERIFY(invisible(true));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
