#pragma once

#include <QStringList>

#include <cstdio>

// The game takes no arguments; the command line offers the modes that need
// no window: --help, --version, and the lab's --simulate and --history.
enum class CommandMode { Game, CommandLine };

// Decided before any application object exists, so that a command-line mode
// never needs a display. Qt's own options (-platform, -display...) alone
// leave it to the game, whose QApplication takes them.
CommandMode commandModeOf(const QStringList &arguments);

// Runs a command-line mode, or reports arguments the game does not take or
// options that would do nothing (one line on err). Needs a
// QCoreApplication. Returns the exit status: 0; 2 for bad input; 1 when the
// command failed, or its output could not be written; 130 for a run that
// SIGINT or SIGTERM stopped.
int runCommandLine(const QStringList &arguments, std::FILE *out, std::FILE *err);

// The program's arguments as text.
QStringList argumentList(int argc, char *argv[]);
