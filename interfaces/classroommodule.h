#pragma once

#include <QLocale>
#include <QString>

#include <functional>

class QWidget;

// All that the game knows of its classroom: the teacher's window, the server
// the pupils' browsers join and the class's files. They live in a module that
// the game loads from its own folder when the teacher first opens the
// classroom, so that starting the game, or the lab, never loads Qt WebSockets
// or the QR code library.

// How the class is opened: from Options › Classroom… with the defaults, or
// from the command line's --classroom [--port P] [--max-pupils M].
inline constexpr quint16 DefaultClassPort = 8765;
inline constexpr int DefaultMaxPupils = 60;
inline constexpr int MostPupils = 500;

struct ClassroomHost
{
    // A text of the classroom's section of the active language file, with the
    // English text standing in for a missing one. Looked up at each use.
    std::function<QString(const QString &key)> text;

    // The same from the lab's section: the charts' names and the sentences
    // of "My tosses", which the class's verdict shares.
    std::function<QString(const QString &key)> labText;

    // A text of the language file of the given name ("Francais", "English"),
    // for the pupils' page in the pupil's own language whatever the teacher's;
    // the English file's text stands in for a missing one.
    std::function<QString(const QString &languageFile, const QString &section, const QString &key)> textIn;

    // The locale of the active language, for the numbers written among its words.
    std::function<QLocale()> locale;

    // The folder of the game's own files, where the class keeps its files.
    QString configFolder;

    // Where to listen, and for how many pupils at most (1 to MostPupils):
    // every interface, or (tests) the loopback one only.
    bool loopbackOnly = false;
    quint16 port = DefaultClassPort; // 0: a free one
    int maxPupils = DefaultMaxPupils;

    // A message with an OK button, and a Yes/No question, through the game's
    // message boxes.
    std::function<void(const QString &title, const QString &text)> inform;
    std::function<bool(const QString &title, const QString &text)> ask;

    // Has screen readers announce the window as a window, as the game's own are.
    std::function<void(QWidget *window)> announceAsWindow;

    // Asks where to save a file; "" when the teacher cancels.
    std::function<QString(const QString &title, const QString &suggestedPath, const QString &filter)> askSavePath;
};

inline constexpr char ClassroomSection[] = "Kasto - Virolo - Classe";
// The section of the game's own words (Pile and Face), which the pupils' page shows.
inline constexpr char GameWordsSection[] = "Kasto - Virolo - Main";

// The module's one entry: a new classroom window, top-level, hidden, deleted
// when closed; it listens while it is open. The name carries the interface's
// version, so that a module left from another build is refused rather than
// called wrongly.
using ClassroomEntry = QWidget *(*)(const ClassroomHost &host);
inline constexpr char ClassroomEntryName[] = "viroloClassroomWindow1";
