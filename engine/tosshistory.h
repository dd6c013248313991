#pragma once

// The toss history file: one line per counted toss, for the player's own
// records and for the law-of-large-numbers window. This file uses no global
// of the game, so that a separately loaded module can link it alone.
#include "engine/playedtoss.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

inline constexpr char TossHistoryHeader[] = "time,guess,side,right\n";

// One line, "\n" included, e.g. "2026-12-13T02:30:05Z,Pile,Face,0\n".
QByteArray tossHistoryLine(const PlayedToss &toss);

// A line without its line end (a final CR is allowed). False for anything
// that the game does not write: another layout, a bad time or side, or a
// right flag that contradicts the guess and the side.
bool parseTossHistoryLine(QByteArrayView line, PlayedToss &toss);

// The tosses of a history file in their order. Bad lines are skipped, and so
// is a last line without its line end (torn by a crash or a full disk). The
// file is read line by line: memory grows with the number of tosses only.
// A missing or unreadable file gives no tosses.
QList<PlayedToss> readTossHistory(const QString &path);
