#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces a file whole or leaves it as it was. The bytes go to a temporary
// file beside it, named "<name>.<six letters>.partial", every write is
// checked (a full disk or a file-size limit cuts writes short), the data is
// flushed to disk, and only then is the temporary renamed over the file and
// the folder flushed too. On any failure the temporary is removed and the old
// file stays byte for byte. A path that names a FIFO, a device or a folder is
// refused, never replaced; a link is followed to the file it names.
//
// A writer holds a lock on its temporary while it lives, so that a temporary
// whose writer was killed can be told from one being written.
class WholeFileWriter
{
public:
    // Replace: the file at path, or the file a link there names, is replaced
    // by commit(). NewFile: the file never replaces anything (commit() is
    // then commitAsNew(path)), so whatever path names now is neither followed
    // nor refused; the temporary is made beside path all the same.
    enum class Mode { Replace, NewFile };

    explicit WholeFileWriter(const QString &path, Mode mode = Mode::Replace);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // Makes the temporary file; false with errorString() when it cannot.
    bool open();
    // Every byte, or false; after a failure every later call fails too.
    bool write(QByteArrayView bytes);
    // Puts the file in place; false, with the old file untouched, on failure.
    bool commit();
    // Puts the file in place at path (a name in the same folder) only when no
    // entry holds that name: a copy that must never replace another. When the
    // name is taken it returns false with nameTaken(), and the writer stays
    // open for another name.
    bool commitAsNew(const QString &path);
    bool nameTaken() const { return m_nameTaken; }
    // Drops what was written; the old file stays.
    void cancel();

    QString errorString() const { return m_error; }

private:
    bool fail(const QString &reason);
    bool flushToDisk();
    void closeCommitted();

    QString m_path;
    Mode m_mode;
    QString m_temporary;
    int m_fd = -1;
    QString m_error;
    bool m_flushed = false;
    bool m_nameTaken = false;
};

// The whole of bytes in place of the file at path; see WholeFileWriter.
bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// Whether a file could be written at path, found out without leaving anything
// there: asked before a long run rather than after it.
bool canWriteWholeFile(const QString &path, QString *error = nullptr);

// The ending of every temporary file the writers make.
inline constexpr char TemporaryFileSuffix[] = ".partial";

// Removes the temporaries of path that writers killed before their rename
// left behind; one whose writer still runs is spared.
void removeLeftTemporaries(const QString &path);
