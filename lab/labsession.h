#pragma once

#include "lab/labworker.h"

#include <QObject>
#include <QThread>

#include <memory>

// One lab at work, without a widget: the worker's thread and its stop
// tickets, the source of the tosses, and the latest view. A window, a
// projector view or a classroom listens to viewChanged() and shows view();
// the session decides what a press does.
class LabSession : public QObject
{
    Q_OBJECT
public:
    using Source = LabSource;

    explicit LabSession(QObject *parent = nullptr);
    // Stops the work and waits a moment for the worker; one still blocked
    // (a slow read) is left to finish on its own.
    ~LabSession() override;

    // Batches of at least this many tosses take long enough that a second
    // press stops them rather than adding another.
    static constexpr quint64 StoppableBatch = 1000000;

    // How views are made; each change shows in the next view, also in the
    // middle of a continuous run.
    void setWording(const Wording &words);
    void setPointsPerDecade(double pointsPerDecade);

    // A new simulated run at n = 0 (stops what goes on, shows the simulated coin).
    void restart(quint64 seed, int percentFace);
    // Tosses count more of the simulated coin, or stops the batch going on.
    void tossOrStop(quint64 count);
    // Starts a continuous run, or stops the batch or run going on.
    void runOrStop();
    void stop();
    // The player's tosses from the history file, or the simulated coin again.
    void showHistory(const QString &historyPath);
    void showSimulated();
    // count samples of size tosses each from the simulated coin's stream of
    // seed and percentFace (stops what goes on; a second call with more
    // samples of the same stream goes on from those drawn).
    void showSamples(quint64 seed, int percentFace, quint64 count, quint64 size);

    Source source() const { return m_source; }
    // A stoppable batch, a continuous run or a long drawing of samples is going on.
    bool isBusy() const { return m_inProgress; }
    bool isContinuous() const { return m_continuous; }
    // Every request has been answered by a view that ends it.
    bool isSettled() const { return m_view.serial == m_serial && !m_view.busy; }
    // The latest view; viewsTaken() counts them.
    const LabView &view() const { return m_view; }
    quint64 viewsTaken() const { return m_viewsTaken; }

signals:
    void viewChanged();

private:
    template <typename Work>
    void post(Work work);
    bool pressStopsOrIsRefused();
    void takeView();
    void republishWhenIdle();

    std::shared_ptr<LabStopper> m_stopper = std::make_shared<LabStopper>();
    std::shared_ptr<LabViewSettings> m_settings = std::make_shared<LabViewSettings>();
    std::shared_ptr<LabMailbox> m_mailbox = std::make_shared<LabMailbox>();
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<LabWorker> m_worker;

    Source m_source = Source::Simulated;
    quint64 m_serial = 0;
    bool m_inProgress = false;
    bool m_continuous = false;
    LabView m_view;
    quint64 m_viewsTaken = 0;
};
