#pragma once

#include <QLocale>
#include <QString>

#include <functional>

class QWidget;

// All that the game knows of its law-of-large-numbers window. The window lives
// in a module that the game loads from its own folder when the player first
// opens it, so that starting the game never loads Qt Charts.
//
// The module holds none of the game's state: what it needs from the game comes
// in this struct.
struct LabHost
{
    // A text of the lab's section of the active language file, with the
    // English text standing in for a missing one. Looked up at each use.
    std::function<QString(const QString &key)> text;

    // The locale of those texts, for the numbers written among them.
    std::function<QLocale()> locale;

    // The lab's own state file, and the toss history the game keeps.
    QString statePath;
    QString historyPath;

    // A message with an OK button, through the game's message boxes.
    std::function<void(const QString &title, const QString &text)> inform;

    // Asks where to save a file; "" when the player cancels. filters are the
    // dialog's file types, parted by ";;" ("CSV files (*.csv);;…");
    // chosenFilter, when given, names the one offered first, and comes back
    // as the one the player chose.
    std::function<QString(const QString &title, const QString &suggestedPath, const QString &filters,
                          QString *chosenFilter)>
        askSavePath;
};

inline constexpr char LabSection[] = "Kasto - Virolo - Labo";

// The lab's own state, beside the game's settings file, which it never touches.
inline constexpr char LabStateFileName[] = "Virolo v2 lab.ini";

// The module's one entry: a new lab window, top-level, hidden, deleted when
// closed. The name carries the interface's version, so that a module left from
// another build is refused rather than called wrongly.
using LabEntry = QWidget *(*)(const LabHost &host);
inline constexpr char LabEntryName[] = "viroloLabWindow2";
