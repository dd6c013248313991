#pragma once

#include "interfaces/classroommodule.h"

#include <QStringList>

#include <cstdio>
#include <optional>

// The game takes no arguments but --classroom [--port P] [--max-pupils M],
// which opens the classroom with it; the command line offers the modes that
// need no window: --help, --version, and the lab's --simulate and --history.
enum class CommandMode { Game, CommandLine };

// How the classroom is to be opened.
struct ClassroomLaunch
{
    quint16 port = DefaultClassPort; // 0: a free one
    int maxPupils = DefaultMaxPupils;

    bool operator==(const ClassroomLaunch &) const = default;
};

// Decided before any application object exists, so that a command-line mode
// never needs a display. Qt's own options (-platform, -display...) alone
// leave it to the game, whose QApplication takes them.
CommandMode commandModeOf(const QStringList &arguments);

// The classroom that the arguments ask the game to open at start; nullopt
// without --classroom or with values it does not take (commandModeOf then
// gives CommandLine, which says why).
std::optional<ClassroomLaunch> classroomLaunchOf(const QStringList &arguments);

// Runs a command-line mode, or reports arguments the game does not take or
// options that would do nothing (one line on err). Needs a
// QCoreApplication. Returns the exit status: 0; 2 for bad input; 1 when the
// command failed, or its output could not be written; 130 for a run that
// SIGINT or SIGTERM stopped.
int runCommandLine(const QStringList &arguments, std::FILE *out, std::FILE *err);

// The program's arguments as text.
QStringList argumentList(int argc, char *argv[]);
