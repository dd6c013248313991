#pragma once

#include "engine/wording.h"
#include "interfaces/labmodule.h"
#include "lab/labsession.h"
#include "lab/labstate.h"
#include "lab/labundo.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class LabAnnouncer;
class LabCharts;
class LabControls;
class LabHelp;
class LabKeyboard;
class LabStrip;
class SampleCharts;

// The law-of-large-numbers window: shows what its lab session tosses, a
// simulated coin by the billion or the player's own tosses, on three charts,
// or many samples of the coin at once, on two; and forwards the player's
// keys to it. A screen reader hears the summary at the end of each batch and
// after each key; on a projector the charts fill the screen. In five files by
// job: its life and views (labwindow.cpp), what its keys do
// (labwindowactions.cpp) and what they do to the samples
// (labwindowsamples.cpp), its room on the screen and the projector
// (labwindowscreen.cpp), what it says and writes (labwindowwords.cpp).
class LabWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LabWindow(const LabHost &host, QWidget *parent = nullptr);

    // The text of the summary line, and what a screen reader hears of it.
    QString summary() const;
    QString spokenSummary() const;
    // The last sentence said to a screen reader.
    LabAnnouncer *announcer() const { return m_announcer; }
    // A batch or a continuous run is going on.
    bool isBusy() const { return m_session.isBusy(); }
    // Every request has been answered.
    bool isSettled() const { return m_session.isSettled(); }
    // The charts have views still to draw.
    bool isDrawing() const;
    bool isProjector() const { return m_projector; }
    bool isSlow() const { return m_slow; }
    bool showsOwnTosses() const { return m_session.source() == LabSession::Source::History; }
    bool showsSamples() const { return m_session.source() == LabSession::Source::Samples; }
    const LabState &state() const { return m_state; }
    LabCharts *charts() const { return m_charts; }
    SampleCharts *sampleCharts() const { return m_sampleCharts; }
    LabSession &session() { return m_session; }
    LabHelp *help() const;

    // The last view shown; viewsShown() counts them. The charts draw it in
    // the next turns of the event loop (isDrawing()).
    const LabView &lastView() const { return m_session.view(); }
    quint64 viewsShown() const { return m_session.viewsTaken(); }

    // The actions behind the keys.
    void tossOrStop();
    void runOrStop();
    void slowOrStop();
    void newRun();
    void undo();
    void chooseBatch(int index);
    void stepProbability(int hundredths);
    void chooseSource(LabSource source);
    void stepSampleCount(int steps);
    void applySampleCount(quint64 count);
    void applySampleSize(quint64 size);
    void setProjector(bool on);
    void toggleControls();
    void leaveFullScreenOrClose();
    void exportCsv();
    void exportPng();
    void showHelp();
    void cycleChart();
    void toggleNScale();
    void stepZoom(int steps);

    // On the projector, the controls show over the charts when called.
    bool controlsShown() const;

signals:
    // A view has been taken: the summary and controls show it, the charts
    // are drawing it (tests and benchmarks wait for it).
    void viewShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString text(const char *key) const;
    void createWidgets();
    void connectControls();
    void connectKeys();
    void retranslate();
    void restart();
    LabRunMark currentMark() const;
    void replaceRun(quint64 seed, int percentFace, const QString &said);
    void replaceSamples(quint64 count, quint64 size);
    void drawSamples();
    void showSimulatedAgain();
    void tossOrStopSamples();
    void applySeed(quint64 seed);
    void applyProbability(int percentFace);
    void showView();
    QString historyText(const HistoryAnalysis &analysis) const;
    void describeForScreenReaders(bool emptyHistory);
    void updateControls();
    void informFailure(const QString &what, const QString &path, const QString &why);
    void exportAs(const char *title, const QString &suffix, const QString &filters, QString *chosenFilter,
                  const std::function<bool(const QString &path, QString *error)> &write);
    void keepState();
    void reportUnreadableState(const QStringList &badKeys);

    // What a screen reader hears now, and a sentence said once the session
    // has answered what was asked of it.
    QString spokenNow() const;
    void sayWhenAnswered(const QString &first);
    void sayIfAnswered();
    void stopSlow();
    void tossAgainTo(quint64 n);
    void slowToss();
    void watchHistory();

    // The window's room on its screen, in labwindowscreen.cpp.
    void arrange(bool projector);
    void fitToScreen();
    QMargins frameMargins() const;
    QSize firstSizeOnScreen() const;
    void placeControls();
    void showControls(bool shown);
    void followCursor();
    // The charts of the source shown, as stops of the keyboard.
    QList<QWidget *> shownChartWidgets() const;

    LabHost m_host;
    LabState m_state;
    LabSession m_session;
    LabUndo m_undo;
    QLocale m_locale;
    Wording m_ear;

    bool m_projector = false;
    bool m_firstShow = true;
    bool m_slow = false;
    bool m_slowSaid = true;
    QByteArray m_normalGeometry; // outside the projector
    QElapsedTimer m_sinceDescribed;
    QTimer m_slowTimer;
    QTimer m_historyWatch;
    QPair<qint64, qint64> m_historyStamp{-1, -1};
    quint64 m_simulatedTosses = 0; // how far the simulated run went, also while another source is shown
    // The simulated run was replaced, or stopped before it was tossed again
    // whole, while another source was shown: it is tossed again to
    // m_simulatedTosses when it is shown again.
    bool m_coinOutOfDate = false;
    std::optional<quint64> m_tossingAgainTo; // a run being tossed again to where it was
    QTimer m_cursorWatch;
    QPoint m_lastCursor;
    QElapsedTimer m_sinceCursorMoved;
    std::optional<QString> m_pendingSay;

    LabControls *m_controls = nullptr;
    LabKeyboard *m_keys = nullptr;
    LabCharts *m_charts = nullptr;
    SampleCharts *m_sampleCharts = nullptr;
    LabStrip *m_strip = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_history = nullptr;
    QLabel *m_summary = nullptr;
    LabAnnouncer *m_announcer = nullptr;
    QWidget *m_side = nullptr;     // the projector's column of text
    QBoxLayout *m_main = nullptr;  // the charts and, outside the projector, the text under them
    QBoxLayout *m_sideLayout = nullptr;
    QBoxLayout *m_outer = nullptr; // the controls above the rest
    QPointer<LabHelp> m_help;
};
