#pragma once

#include "engine/labfigures.h"
#include "engine/labhistory.h"
#include "engine/labrun.h"
#include "lab/labstopper.h"

#include <QList>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QPointF>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

// What the lab window draws, made on the worker's thread so that the window
// only hands the point lists to its charts.
struct LabView
{
    quint64 serial = 0; // of the request it answers
    bool busy = false;  // that request goes on
    LabRun run{0, FairPercentFace};
    LabChartPoints points; // x = log10 n, the shares in percent
    QString summary;

    // The player's own tosses: what was analysed, and the rate of right
    // guesses (as the share is drawn) against the same funnel as the share of Face.
    std::optional<HistoryAnalysis> history;
    QList<QPointF> rightGuessShare;
};

// The lab's tosses, on a thread of their own. The window calls the public
// functions on that thread (through a queued call) and the stopper from its own;
// views come back through takeView() when viewReady() is emitted.
class LabWorker : public QObject
{
    Q_OBJECT
public:
    explicit LabWorker(std::shared_ptr<LabStopper> stopper);

    // How long a slice of tosses runs before the charts are refreshed.
    static constexpr std::chrono::milliseconds RefreshEvery{50};
    // A continuous run covers a decade of n in this time.
    static constexpr double SecondsPerDecade = 2.0;

    void setSummaryWords(const LabSummaryTexts &words, const QLocale &locale);
    // Fewer chart points, for the projector.
    void setCoarse(bool coarse);

    // A new run at n = 0.
    void restart(quint64 serial, quint64 seed, int percentFace);
    // Tosses count more, or fewer when stopped.
    void tossBatch(quint64 serial, LabStopper::Ticket ticket, quint64 count);
    // Tosses faster and faster, a decade every SecondsPerDecade, until stopped.
    void runContinuously(quint64 serial, LabStopper::Ticket ticket);
    // The player's own tosses in place of the simulated coin, and back; the
    // simulated run is kept meanwhile.
    void showTosses(quint64 serial, const QList<PlayedToss> &tosses);
    // The same, read from the history file here, off the window's thread.
    void showTossesOf(quint64 serial, const QString &historyPath);
    void showSimulated(quint64 serial);
    // The same run again, in the words last set.
    void republish(quint64 serial);

    // The latest view not taken yet, if any; called from the window's thread.
    std::optional<LabView> takeView();

signals:
    void viewReady();

private:
    void publish(quint64 serial, bool busy);
    LabView viewOf(quint64 serial, bool busy) const;

    struct OwnTosses
    {
        LabRun run;
        HistoryAnalysis analysis;
        QList<QPointF> rightGuessShare;
    };

    std::shared_ptr<LabStopper> m_stopper;
    LabRun m_run{0, FairPercentFace};
    std::optional<OwnTosses> m_own;
    LabSummaryTexts m_words;
    double m_pointsPerDecade = 50;
    QLocale m_locale;

    QMutex m_mutex;
    std::optional<LabView> m_latest;
    std::atomic_bool m_signalled{false};
};

// The shares (fractions) of the points as percentages.
QList<QPointF> inPercent(QList<QPointF> points);

// The points with log10 n for n: the charts' x.
QList<QPointF> onLogScale(QList<QPointF> points);
