#pragma once

#include "interfaces/labmodule.h"
#include "lab/labsession.h"
#include "lab/labstate.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class LabCharts;
class LabControls;

// The law-of-large-numbers window: shows what its lab session tosses, a
// simulated coin by the billion or the player's own tosses, on three charts,
// and forwards the player's keys to it.
class LabWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LabWindow(const LabHost &host, QWidget *parent = nullptr);

    // The text of the summary line, also the charts' accessible description.
    QString summary() const;
    // A batch or a continuous run is going on.
    bool isBusy() const { return m_session.isBusy(); }
    // Every request has been answered.
    bool isSettled() const { return m_session.isSettled(); }
    // The charts have views still to draw.
    bool isDrawing() const;
    bool isProjector() const { return m_projector; }
    bool showsOwnTosses() const { return m_session.source() == LabSession::Source::History; }
    const LabState &state() const { return m_state; }
    LabCharts *charts() const { return m_charts; }
    LabSession &session() { return m_session; }

    // The last view shown; viewsShown() counts them. The charts draw it in
    // the next turns of the event loop (isDrawing()).
    const LabView &lastView() const { return m_session.view(); }
    quint64 viewsShown() const { return m_session.viewsTaken(); }

    // The actions behind the keys.
    void tossOrStop();
    void runOrStop();
    void newRun();
    void chooseBatch(int index);
    void setProjector(bool on);
    void leaveFullScreenOrClose();
    void exportCsv();
    void exportPng();
    void showOwnTosses(bool on);
    void stepProbability(int hundredths);

signals:
    // A view has been taken: the summary and controls show it, the charts
    // are drawing it (tests and benchmarks wait for it).
    void viewShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString text(const char *key) const;
    void createControls();
    void connectControls();
    void retranslate();
    void restart();
    void applySeed(quint64 seed);
    void applyProbability(int percentFace);
    void showView();
    QString historyText(const HistoryAnalysis &analysis) const;
    void describeForScreenReaders(bool emptyHistory);
    void updateControls();
    void informFailure(const QString &what, const QString &path, const QString &why);
    void keepState();
    void reportUnreadableState(const QStringList &badKeys);

    LabHost m_host;
    LabState m_state;
    LabSession m_session;

    bool m_projector = false;
    bool m_firstShow = true;
    QByteArray m_normalGeometry; // outside the projector
    QElapsedTimer m_sinceDescribed;

    LabControls *m_controls = nullptr;
    LabCharts *m_charts = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_history = nullptr;
    QLabel *m_summary = nullptr;
};
