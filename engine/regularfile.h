#pragma once

#include <QIODevice>
#include <QString>

class QFile;

// Opening a file the program reads or writes, refusing anything but a regular
// file. A FIFO would hold an open, or a read, forever; a device or a folder
// is never a file of ours. The open itself never waits: it is made with
// O_NONBLOCK, the file's type is checked on the open descriptor (so that it
// cannot change between the check and the use), and only then is the
// descriptor made blocking again.

// A descriptor for path opened with flags (O_CLOEXEC is added), or -1 with
// the reason in error. A missing file is an error unless flags hold O_CREAT.
int openRegularFile(const QString &path, int flags, QString *error = nullptr, unsigned mode = 0644);

// The same into a QFile, which then owns the descriptor. mode is ReadOnly,
// WriteOnly, ReadWrite, with Append or Truncate; WriteOnly creates the file.
bool openRegularFile(QFile &file, QIODevice::OpenMode mode, QString *error = nullptr);

// True when path names an existing entry, or the target of a link, that is
// not a regular file: what a writer must never replace.
bool isSpecialFile(const QString &path);
