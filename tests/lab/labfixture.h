#pragma once

#include "charts/labcharts.h"
#include "lab/labaccessible.h"
#include "lab/labwindow.h"
#include "scripteddialogs.h"
#include "settings/language.h"
#include "ui/gamefixture.h"
#include "ui/labopener.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTest>

// The lab window as the game opens it, on private files, with its save
// dialog answered from a list.
class LabFixture
{
public:
    explicit LabFixture(const char *language = "English") { game.useLanguage(QString::fromLatin1(language)); }

    LabHost host()
    {
        LabHost host = gameLabHost();
        host.askSavePath = [this](const QString &title, const QString &suggested, const QString &filters,
                                  QString *chosen) {
            saveRequests.append({title, suggested});
            offeredFilters.append(filters);
            offeredFirst.append(chosen ? *chosen : QString());
            if (chosen && !filterAnswers.isEmpty())
                *chosen = filterAnswers.takeFirst();
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        };
        return host;
    }

    LabWindow *open()
    {
        auto *window = new LabWindow(host());
        window->show();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the lab window did not become active");
        waitIdle(window);
        return window;
    }

    void writeState(const QByteArray &text) { writeBytes(labStatePath(), text); }
    QByteArray savedState() const { return readBytes(labStatePath()); }

    // Until the window has answered every request and drawn the last view.
    static void waitIdle(LabWindow *window)
    {
        QTRY_VERIFY_WITH_TIMEOUT(window->isSettled() && !window->isDrawing(), 60000);
    }

    GameFixture game;
    ScriptedDialogs dialogs;
    QStringList saveAnswers;
    QStringList filterAnswers; // the file types chosen in the save dialog, when it offers several
    QList<QPair<QString, QString>> saveRequests;
    QStringList offeredFilters;
    QStringList offeredFirst;
};

// Closes every window a test left, its pop-ups with it.
inline void closeAllWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows.append(widget);
    for (const QPointer<QWidget> &window : std::as_const(windows))
        delete window.data();
}

// Around each case: numbers in British English, and no window left behind.
inline void startLabCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

inline void endLabCase()
{
    closeAllWindows();
    QLocale::setDefault(QLocale::system());
}

inline void press(LabWindow *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Sends a key, then waits for the window to have answered it.
inline void pressAndWait(LabWindow *window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(window, key, modifiers);
    LabFixture::waitIdle(window);
}

template <typename T>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

template <typename T>
T *series(LabWindow *window, const char *name)
{
    for (QChart *chart : window->charts()->charts()) {
        for (QAbstractSeries *series : chart->series()) {
            if (series->objectName() == QLatin1String(name))
                return qobject_cast<T *>(series);
        }
    }
    qWarning("no series %s", name);
    return nullptr;
}

// A text of the lab's section of the active language file.
inline QString labText(const char *key)
{
    return LangText(QString::fromLatin1(LabSection), QLatin1String(key));
}
