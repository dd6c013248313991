#pragma once

#include <QString>

#include <atomic>

// While one lives, SIGINT and SIGTERM ask a long command to stop, rather
// than end the program at once: the command stops at its next look at the
// flag and keeps what it has done. The handlers that were there come back
// when it goes.
class InterruptRequests
{
public:
    InterruptRequests();
    ~InterruptRequests();
    InterruptRequests(const InterruptRequests &) = delete;
    InterruptRequests &operator=(const InterruptRequests &) = delete;

    // What LabRun::toss and LabSamples::draw look at.
    const std::atomic_bool *flag() const;
    bool raised() const { return flag()->load(); }
    // "SIGINT" or "SIGTERM", once raised.
    QString signalName() const;
};
