#pragma once

#include <QCommandLineParser>
#include <QTextStream>

// "virolo --history FILE": what "My tosses" says about a toss history, in
// English with plain numbers, for a teacher who collects pupils' history
// files. The last line is "verdict: fallacy", "hot-hand", "none" or
// "too-few". Bad lines are skipped and counted.
void addHistoryOption(QCommandLineParser &parser);
bool historyRequested(const QCommandLineParser &parser);

// The exit status: 0, or 2 when the file is missing or cannot be read (one
// line on err).
int runHistoryCommand(const QCommandLineParser &parser, QTextStream &out, QTextStream &err);
