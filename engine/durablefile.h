#pragma once

#include <QByteArray>
#include <QString>

// Writes that must survive a crash or a power cut once they return.

// Makes a rename or a new file in the folder durable: the folder's own entry
// list is flushed to disk. False when the folder cannot be opened or synced.
bool syncFolder(const QString &folder);

// Appends line (which ends in "\n") to the file and flushes it to disk. A new
// or empty file first gets firstLine. When the file does not end in "\n" (a
// write cut short by a full disk or a crash), the line starts on a line of
// its own. Appends from several processes never mix within a line. False on
// any failure; the file may then hold part of the line.
bool appendLineDurably(const QString &path, const QByteArray &firstLine, const QByteArray &line);

// Cuts off a last line that lacks its line end (a write cut short by a crash
// or a full disk), and flushes the file to disk, so that the next line
// appended cannot complete it. True when the file ends in "\n", is empty or
// is missing.
bool cutTornLastLine(const QString &path);
