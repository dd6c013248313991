#include "core/interruption.h"

#include <csignal>

namespace {

// Only what a signal handler may touch: lock-free atomics.
std::atomic_bool interrupted{false};
std::atomic_int interruptingSignal{0};
static_assert(std::atomic_bool::is_always_lock_free && std::atomic_int::is_always_lock_free);

struct sigaction previousInt = {};
struct sigaction previousTerm = {};

void noteInterrupt(int signal)
{
    interruptingSignal.store(signal);
    interrupted.store(true);
}

} // namespace

InterruptRequests::InterruptRequests()
{
    interrupted.store(false);
    interruptingSignal.store(0);
    struct sigaction action = {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previousInt);
    ::sigaction(SIGTERM, &action, &previousTerm);
}

InterruptRequests::~InterruptRequests()
{
    ::sigaction(SIGINT, &previousInt, nullptr);
    ::sigaction(SIGTERM, &previousTerm, nullptr);
}

const std::atomic_bool *InterruptRequests::flag() const
{
    return &interrupted;
}

QString InterruptRequests::signalName() const
{
    return interruptingSignal.load() == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT");
}
