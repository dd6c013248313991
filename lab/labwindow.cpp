#include "lab/labwindow.h"

#include "engine/historyreport.h"
#include "engine/labcsv.h"
#include "charts/labcharts.h"
#include "lab/labcontrols.h"
#include "lab/labexport.h"
#include "charts/projectorlook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A busy screen reader hears the summary again at most this often during a run.
constexpr qint64 DescribeEveryMs = 1000;

// Chart points a decade: fewer on the projector, whose thick lines cost more to draw.
constexpr double PointsPerDecade = 50;
constexpr double ProjectorPointsPerDecade = 25;

} // namespace

LabWindow::LabWindow(const LabHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_host(host)
{
    setObjectName(QStringLiteral("Labo"));
    setAttribute(Qt::WA_DeleteOnClose);

    QStringList badKeys;
    m_state = readLabState(m_host.statePath, &badKeys);
    if (!m_state.seed)
        m_state.seed = freshSeed();
    connect(&m_session, &LabSession::viewChanged, this, &LabWindow::showView);

    createControls();
    connectControls();
    retranslate();

    resize(1000, 780);
    if (!m_state.geometry.isEmpty())
        restoreGeometry(m_state.geometry);
    m_normalGeometry = saveGeometry();
    if (m_state.projector)
        setProjector(true);

    restart();
    m_controls->tossControl()->setFocus();
    if (!badKeys.isEmpty())
        QMetaObject::invokeMethod(this, [this, badKeys] { reportUnreadableState(badKeys); }, Qt::QueuedConnection);
}

QString LabWindow::text(const char *key) const
{
    return m_host.text ? m_host.text(QLatin1String(key)) : QString();
}

void LabWindow::createControls()
{
    m_controls = new LabControls([this](const char *key) { return text(key); }, this);
    m_controls->setObjectName(QStringLiteral("controls"));
    m_charts = new LabCharts(this);
    m_charts->setObjectName(QStringLiteral("charts"));
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_empty->hide();
    m_history = new QLabel(this);
    m_history->setObjectName(QStringLiteral("history"));
    m_history->setWordWrap(true);
    m_history->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_history->hide();
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_controls);
    layout->addWidget(m_charts, 1);
    layout->addWidget(m_empty, 1);
    layout->addWidget(m_history);
    layout->addWidget(m_summary);

    setTabOrder(m_controls->lastControl(), m_charts);
    setTabOrder(m_charts, m_history);
    setTabOrder(m_history, m_summary);
}

void LabWindow::connectControls()
{
    connect(m_controls, &LabControls::tossPressed, this, &LabWindow::tossOrStop);
    connect(m_controls, &LabControls::runPressed, this, &LabWindow::runOrStop);
    connect(m_controls, &LabControls::newRunPressed, this, &LabWindow::newRun);
    connect(m_controls, &LabControls::batchChosen, this, &LabWindow::chooseBatch);
    connect(m_controls, &LabControls::seedChosen, this, &LabWindow::applySeed);
    connect(m_controls, &LabControls::probabilityChosen, this, &LabWindow::applyProbability);
    connect(m_controls, &LabControls::probabilityStepped, this, &LabWindow::stepProbability);
    connect(m_controls, &LabControls::ownTossesChosen, this, &LabWindow::showOwnTosses);
    connect(m_controls, &LabControls::csvPressed, this, &LabWindow::exportCsv);
    connect(m_controls, &LabControls::pngPressed, this, &LabWindow::exportPng);
    connect(m_controls, &LabControls::projectorChosen, this, &LabWindow::setProjector);
    connect(m_controls, &LabControls::projectorToggled, this, [this] { setProjector(!m_projector); });
    connect(m_controls, &LabControls::escapePressed, this, &LabWindow::leaveFullScreenOrClose);
}

void LabWindow::retranslate()
{
    setWindowTitle(text("Titre"));
    m_controls->retranslate();
    nameLabControl(m_charts, text("Graphiques"));
    nameLabControl(m_summary, text("Resume"));
    nameLabControl(m_history, text("HistoTitre"));
    m_empty->setText(text("HistoVide"));
    nameLabControl(m_empty, m_empty->text());

    m_charts->setTexts({text("AxeN"), text("AxePart"), text("AxeEcart"), text("AxeSeries"), text("Part"),
                        text("Entonnoir"), text("LigneP"), text("Justes"), text("Ecart"), text("Bande"),
                        text("SerieEnCours"), text("PlusLongue"), text("Attendue")});
    updateControls();
    m_session.setWording(Wording(m_host.text, m_host.locale ? m_host.locale() : QLocale()));
}

void LabWindow::updateControls()
{
    LabControlsState now;
    now.simulated = !showsOwnTosses();
    now.batchGoing = m_session.isBusy() && !m_session.isContinuous();
    now.continuous = m_session.isContinuous();
    now.drawn = lastView().run.n() > 0;
    now.pictured = now.drawn && !m_charts->isHidden();
    now.projector = m_projector;
    now.seed = *m_state.seed;
    now.percentFace = m_state.percentFace;
    now.batchIndex = int(LabBatchSizes.indexOf(m_state.batchSize));
    m_controls->showState(now);
}

void LabWindow::restart()
{
    m_session.restart(*m_state.seed, m_state.percentFace);
    updateControls();
}

void LabWindow::tossOrStop()
{
    m_session.tossOrStop(m_state.batchSize);
    updateControls();
}

void LabWindow::runOrStop()
{
    m_session.runOrStop();
    updateControls();
}

void LabWindow::newRun()
{
    if (showsOwnTosses())
        return;
    m_state.seed = freshSeed();
    restart();
}

void LabWindow::chooseBatch(int index)
{
    if (index < 0 || index >= LabBatchSizes.size())
        return;
    m_state.batchSize = LabBatchSizes.at(index);
    updateControls();
}

void LabWindow::applySeed(quint64 seed)
{
    if (seed == *m_state.seed)
        return;
    m_state.seed = seed;
    restart();
}

void LabWindow::applyProbability(int percentFace)
{
    percentFace = std::clamp(percentFace, MinPercentFace, MaxPercentFace);
    if (percentFace == m_state.percentFace)
        return;
    m_state.percentFace = percentFace;
    restart();
}

void LabWindow::stepProbability(int hundredths)
{
    if (!showsOwnTosses())
        applyProbability(m_state.percentFace + hundredths);
}

void LabWindow::showView()
{
    const LabView &view = lastView();
    const bool emptyHistory = showsOwnTosses() && view.run.n() == 0;
    m_charts->setVisible(!emptyHistory);
    m_empty->setVisible(emptyHistory);
    if (!emptyHistory)
        m_charts->showView(view);

    m_summary->setText(view.summary);
    m_summary->setVisible(!emptyHistory);
    m_history->setVisible(view.history.has_value() && !emptyHistory);
    if (view.history)
        m_history->setText(historyText(*view.history));

    if (!view.busy || !m_sinceDescribed.isValid() || m_sinceDescribed.elapsed() >= DescribeEveryMs)
        describeForScreenReaders(emptyHistory);
    updateControls();
    emit viewShown();
}

QString LabWindow::historyText(const HistoryAnalysis &analysis) const
{
    return historyReport(analysis, Wording(m_host.text, m_host.locale ? m_host.locale() : QLocale()))
        .join(QLatin1Char('\n'));
}

// Screen readers hear the charts through their description: the summary,
// and with the player's tosses, what they say about the player.
void LabWindow::describeForScreenReaders(bool emptyHistory)
{
    m_sinceDescribed.start();
    QString description = m_summary->text();
    if (m_history->isVisible())
        description += QLatin1Char('\n') + m_history->text();
    if (emptyHistory)
        description = m_empty->text();
    m_charts->setDescription(description);
    m_summary->setAccessibleDescription(description);
}

void LabWindow::showOwnTosses(bool on)
{
    if (on == showsOwnTosses())
        return;
    if (on)
        m_session.showHistory(m_host.historyPath);
    else
        m_session.showSimulated();
    updateControls();
}

void LabWindow::setProjector(bool on)
{
    if (on == m_projector)
        return;
    m_projector = on;
    m_state.projector = on;
    if (on) {
        // Kept apart, so that leaving the projector, and the next opening,
        // find the window where it was.
        m_normalGeometry = saveGeometry();
        setFont(projectorFont(QApplication::font()));
        setPalette(projectorPalette());
    } else {
        setFont(QFont());
        setPalette(QPalette());
    }
    m_charts->setProjector(on);
    m_session.setPointsPerDecade(on ? ProjectorPointsPerDecade : PointsPerDecade);
    updateControls();

    if (on) {
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        // Once the smaller text has made the minimum size smaller, or the old
        // size would not fit in it.
        QTimer::singleShot(0, this, [this] {
            if (m_projector || m_normalGeometry.isEmpty())
                return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            layout()->activate();
            restoreGeometry(m_normalGeometry);
        });
    }
}

void LabWindow::leaveFullScreenOrClose()
{
    if (m_projector)
        setProjector(false);
    else if (isFullScreen())
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    else
        close();
}

void LabWindow::informFailure(const QString &what, const QString &path, const QString &why)
{
    if (m_host.inform)
        m_host.inform(text("Titre"), what + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + why);
}

void LabWindow::exportCsv()
{
    const LabRun run = lastView().run;
    if (run.n() == 0 || !m_host.askSavePath)
        return;
    const QString path = m_host.askSavePath(text("ExportCsv"), suggestedExportPath(run, QStringLiteral(".csv")),
                                            text("FiltreCsv"));
    if (path.isEmpty())
        return;
    QString error;
    if (!writeLabCsv(path, run, &error))
        informFailure(text("ExportEchec"), path, error);
}

void LabWindow::exportPng()
{
    const LabRun run = lastView().run;
    if (run.n() == 0 || m_charts->isHidden() || !m_host.askSavePath)
        return;
    // Taken before the dialog, so that the picture is what was on screen.
    const QImage picture = m_charts->picture(2);
    const QString path = m_host.askSavePath(text("ExportPng"), suggestedExportPath(run, QStringLiteral(".png")),
                                            text("FiltrePng"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportLabPng(path, picture, &error))
        informFailure(text("ExportEchec"), path, error);
}

void LabWindow::keepState()
{
    m_state.geometry = m_projector && !m_normalGeometry.isEmpty() ? m_normalGeometry : saveGeometry();
    QString error;
    if (!writeLabState(m_host.statePath, m_state, &error))
        informFailure(text("EtatNonEcrit"), m_host.statePath, error);
}

void LabWindow::reportUnreadableState(const QStringList &badKeys)
{
    if (m_host.inform)
        m_host.inform(text("Titre"), text("EtatIllisible") + QStringLiteral("\r\n") + m_host.statePath
                                         + QStringLiteral("\r\n") + badKeys.join(QStringLiteral(", ")));
}

bool LabWindow::isDrawing() const
{
    return m_charts->isDrawing();
}

QString LabWindow::summary() const
{
    return m_summary->text();
}

void LabWindow::closeEvent(QCloseEvent *event)
{
    m_session.stop();
    keepState();
    event->accept();
}

void LabWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_firstShow, false))
        m_controls->tossControl()->setFocus();
}

void LabWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && showsOwnTosses()) {
        // The player may have tossed in the main window meanwhile.
        m_session.showHistory(m_host.historyPath);
    } else if (event->type() == QEvent::WindowStateChange && m_projector && !isFullScreen()) {
        // Full screen left some other way (the desktop's own key): the projector's look goes with it.
        setProjector(false);
    }
    QWidget::changeEvent(event);
}
