#pragma once

#include "engine/labview.h"
#include "engine/wording.h"
#include "lab/labstopper.h"

#include <QMutex>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Where the lab's tosses come from: the simulated coin, the player's own
// tosses, or many samples of the simulated coin at once.
enum class LabSource { Simulated, History, Samples };

// How views are made, set from the session's thread and read by the worker
// at every view: a change shows in the next view, even in the middle of a
// continuous run.
class LabViewSettings
{
public:
    void setWording(const Wording &words);
    void setPointsPerDecade(double pointsPerDecade);
    Wording wording() const;
    double pointsPerDecade() const;

private:
    mutable QMutex m_mutex;
    Wording m_words;
    // 50 points a decade (one every two pixels or so across a window, half
    // the engine's chart points) keep a refresh of the three charts within a
    // frame; the projector's thick lines, which cost more to draw, get fewer.
    double m_pointsPerDecade = 50;
};

// Where the worker leaves its views: the latest one only. The session that
// reads them may go before the worker does (a worker blocked in a slow read
// is left to finish on its own); the worker then publishes into a box that
// nobody reads, and touches nothing of the window.
class LabMailbox
{
public:
    // Called on the worker's thread when a view comes after the last take.
    void setNotify(std::function<void()> notify);
    void post(LabView view);
    std::optional<LabView> take();

private:
    QMutex m_mutex;
    std::optional<LabView> m_latest;
    std::function<void()> m_notify;
    std::atomic_bool m_signalled{false};
};

// The lab's tosses, on a thread of their own. The session calls the public
// functions on that thread (through queued calls), and stops them from its
// own through the stopper.
class LabWorker : public QObject
{
    Q_OBJECT
public:
    LabWorker(std::shared_ptr<LabStopper> stopper, std::shared_ptr<const LabViewSettings> settings,
              std::shared_ptr<LabMailbox> mailbox);

    // How long a slice of tosses runs before the charts are refreshed.
    static constexpr std::chrono::milliseconds RefreshEvery{50};
    // A continuous run covers a decade of n in this time.
    static constexpr double SecondsPerDecade = 2.0;

    // A new run at n = 0.
    void restart(quint64 serial, quint64 seed, int percentFace);
    // Tosses count more, or fewer when stopped.
    void tossBatch(quint64 serial, LabStopper::Ticket ticket, quint64 count);
    // Tosses faster and faster, a decade every SecondsPerDecade, until stopped.
    void runContinuously(quint64 serial, LabStopper::Ticket ticket);
    // The player's own tosses, read from the history file here, off the
    // window's thread, in place of the simulated coin; the simulated run is
    // kept meanwhile. Only what the file gained since the last look is read,
    // and a stop ends a long read at once (the rest is read the next time).
    void showTossesOf(quint64 serial, LabStopper::Ticket ticket, const QString &historyPath);
    void showSimulated(quint64 serial);
    // count samples of size tosses each from the stream of seed, in place of
    // the simulated coin, whose run is kept meanwhile. The samples already
    // drawn of the same stream are kept, and a stop leaves those drawn so far.
    void drawSamples(quint64 serial, LabStopper::Ticket ticket, quint64 seed, int percentFace, quint64 count,
                     quint64 size);
    // The same run again, as the settings now say.
    void republish(quint64 serial);

private:
    void publish(quint64 serial, bool busy);
    LabView viewOf(quint64 serial, bool busy) const;

    std::shared_ptr<LabStopper> m_stopper;
    std::shared_ptr<const LabViewSettings> m_settings;
    std::shared_ptr<LabMailbox> m_mailbox;
    LabRun m_run{0, FairPercentFace};
    std::optional<HistoryScan> m_history; // kept while the simulated coin is shown
    std::optional<LabSamples> m_samples;
    quint64 m_samplesWanted = 0;
    LabSource m_shown = LabSource::Simulated;
};
