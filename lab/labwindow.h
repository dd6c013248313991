#pragma once

#include "interfaces/labmodule.h"
#include "lab/labstate.h"
#include "lab/labworker.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <memory>

class QLabel;
class LabCharts;
class LabControls;

// The law-of-large-numbers window: a simulated coin tossed by the billion on
// a worker thread, or the player's own tosses, drawn live on three charts.
class LabWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LabWindow(const LabHost &host, QWidget *parent = nullptr);
    ~LabWindow() override;

    // The text of the summary line, also the charts' accessible description.
    QString summary() const;
    // A batch or a continuous run is going on.
    bool isBusy() const { return m_inProgress; }
    // The charts have views still to draw.
    bool isDrawing() const;
    bool isProjector() const { return m_projector; }
    bool showsOwnTosses() const { return m_ownTosses; }
    const LabState &state() const { return m_state; }
    LabCharts *charts() const { return m_charts; }

    // The last view taken from the worker; viewsShown() counts them. The
    // charts draw it in the next turns of the event loop (isDrawing()).
    const LabView &lastView() const { return m_view; }
    quint64 viewsShown() const { return m_viewsShown; }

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
    void sendWords();
    void stop();
    void restart();
    void applySeed(quint64 seed);
    void applyProbability(int percentFace);
    void takeView();
    void showTossesOrSayEmpty();
    void updateControls();
    void informFailure(const QString &what, const QString &path, const QString &why);
    QString suggestedPath(const QString &suffix) const;
    void keepState();
    void reportUnreadableState(const QStringList &badKeys);

    template <typename Work>
    void post(Work work);

    LabHost m_host;
    LabState m_state;

    std::shared_ptr<LabStopper> m_stopper;
    QThread m_thread;
    LabWorker *m_worker = nullptr;
    quint64 m_serial = 0;
    bool m_inProgress = false;
    bool m_continuous = false;
    bool m_ownTosses = false;
    bool m_projector = false;
    bool m_firstShow = true;
    QByteArray m_normalGeometry; // outside the projector

    LabView m_view;
    quint64 m_viewsShown = 0;
    QElapsedTimer m_sinceDescribed;

    LabControls *m_controls = nullptr;
    LabCharts *m_charts = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_history = nullptr;
    QLabel *m_summary = nullptr;
};
