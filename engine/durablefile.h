#pragma once

#include <QByteArray>
#include <QString>

// Writes that must survive a crash or a power cut once they return.

// Makes a rename or a new file in the folder durable: the folder's own entry
// list is flushed to disk. False when the folder cannot be opened or synced.
bool syncFolder(const QString &folder);

// Renames from to to only when no entry holds that name: false, with errno
// EEXIST, when one does. A file system without such a rename gets a link and
// an unlink, which refuse a taken name the same way.
bool renameWithoutReplacing(const QString &from, const QString &to);

// Makes the folder and any missing folder above it, each made durable in its
// parent, as a first run's folder must be before the files in it are. True
// when the folder exists.
bool makeFolderDurably(const QString &folder);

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
