#pragma once

#include <QString>

// An advisory lock on a whole file, as our own writer takes it while it saves.
// True when another open handle (this process or another) holds the file locked;
// a missing or unreadable file is not locked.
bool isFileLocked(const QString &path);

// Holds the lock on an existing file for its lifetime.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits up to timeoutMs for the lock. A missing file needs no lock: true.
    bool lock(const QString &path, int timeoutMs);
    void unlock();

private:
    int m_fd = -1;
};
