#pragma once

// What the main window's tests look up and force.
#include "core/toss.h"
#include "ui/mainwindow.h"
#include "ui/statswindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

inline QAction *item(MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

inline QString cell(StatsWindow *stats, const char *name)
{
    return stats->findChild<QLineEdit *>(QLatin1String(name))->text();
}

inline StatsWindow *openStatsWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *stats = qobject_cast<StatsWindow *>(widget))
            return stats;
    }
    return nullptr;
}

// 0.5 draws Face, 0.9 draws Pile.
inline void forceSide(CoinSide side)
{
    setUniformSource([side] { return side == CoinSide::Face ? 0.5 : 0.9; });
}

// After each case: the coin drawn by chance again, and no window left over.
inline void closeWindowsAndFreeTheCoin()
{
    setUniformSource({});
    for (QWidget *widget : QApplication::topLevelWidgets())
        delete widget;
}
