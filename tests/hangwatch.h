#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Ends the test process with a message when the steps it watches have not
// returned within the time given: a step that waits forever (an open of a
// FIFO waits for a writer that never comes) would otherwise hold the test
// until ctest's own timeout, and say nothing of where.
class HangWatch
{
public:
    explicit HangWatch(const char *what, int seconds = 30)
        : m_thread([this, what, seconds] {
            std::unique_lock lock(m_mutex);
            if (!m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_returned; })) {
                std::fprintf(stderr, "FAIL: %s did not return within %d s\n", what, seconds);
                std::_Exit(1);
            }
        })
    {
    }

    ~HangWatch()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_returned = true;
        }
        m_ended.notify_one();
        m_thread.join();
    }

    HangWatch(const HangWatch &) = delete;
    HangWatch &operator=(const HangWatch &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_returned = false;
    std::thread m_thread; // last: it starts once the rest is ready
};
