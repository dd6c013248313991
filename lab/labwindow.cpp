#include "lab/labwindow.h"

#include "engine/labcsv.h"
#include "lab/labcharts.h"
#include "lab/labcontrols.h"

#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Large batches take long enough that Space stops them rather than adding another.
constexpr quint64 StoppableBatch = 1000000;

// Text large enough to read from the back of a classroom.
constexpr qreal ProjectorPoints = 20;

// Black on white: a contrast of 21 to 1.
QPalette projectorPalette()
{
    QPalette contrast;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        contrast.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        contrast.setColor(role, Qt::black);
    contrast.setColor(QPalette::Disabled, QPalette::WindowText, QColor(80, 80, 80));
    contrast.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(80, 80, 80));
    contrast.setColor(QPalette::Disabled, QPalette::Text, QColor(80, 80, 80));
    return contrast;
}

// A busy screen reader hears the summary again at most this often during a run.
constexpr qint64 DescribeEveryMs = 1000;

} // namespace

LabWindow::LabWindow(const LabHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_host(host),
      m_stopper(std::make_shared<LabStopper>())
{
    setObjectName(QStringLiteral("Labo"));
    setAttribute(Qt::WA_DeleteOnClose);

    QStringList badKeys;
    m_state = readLabState(m_host.statePath, &badKeys);
    if (!m_state.seed)
        m_state.seed = freshSeed();

    m_worker = new LabWorker(m_stopper);
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &LabWorker::viewReady, this, &LabWindow::takeView, Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("lab tosses"));
    m_thread.start();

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

LabWindow::~LabWindow()
{
    m_stopper->requestStop();
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

QString LabWindow::text(const char *key) const
{
    return m_host.text ? m_host.text(QLatin1String(key)) : QString();
}

template <typename Work>
void LabWindow::post(Work work)
{
    QMetaObject::invokeMethod(m_worker, std::move(work), Qt::QueuedConnection);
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
    sendWords();
}

void LabWindow::sendWords()
{
    const LabSummaryTexts words{text("SommaireFace"), text("SommairePourcent"), text("SommaireEntonnoir"),
                                text("SerieEnCours"), text("SommaireLongue"), text("SommaireAttendue")};
    const QLocale locale;
    post([worker = m_worker, words, locale] { worker->setSummaryWords(words, locale); });
}

void LabWindow::updateControls()
{
    LabControlsState now;
    now.simulated = !m_ownTosses;
    now.batchGoing = m_inProgress && !m_continuous;
    now.continuous = m_continuous;
    now.drawn = m_view.run.n() > 0;
    now.pictured = now.drawn && !m_charts->isHidden();
    now.projector = m_projector;
    now.seed = *m_state.seed;
    now.percentFace = m_state.percentFace;
    now.batchIndex = int(LabBatchSizes.indexOf(m_state.batchSize));
    m_controls->showState(now);
}

void LabWindow::stop()
{
    m_stopper->requestStop();
}

void LabWindow::restart()
{
    stop();
    m_inProgress = false;
    m_continuous = false;
    const quint64 serial = ++m_serial;
    post([worker = m_worker, serial, seed = *m_state.seed, percent = m_state.percentFace] {
        worker->restart(serial, seed, percent);
    });
    updateControls();
}

void LabWindow::tossOrStop()
{
    if (m_ownTosses)
        return;
    if (m_inProgress) {
        stop();
        return;
    }
    const quint64 count = m_state.batchSize;
    const quint64 serial = ++m_serial;
    const LabStopper::Ticket ticket = m_stopper->ticket();
    m_inProgress = count >= StoppableBatch;
    m_continuous = false;
    post([worker = m_worker, serial, ticket, count] { worker->tossBatch(serial, ticket, count); });
    updateControls();
}

void LabWindow::runOrStop()
{
    if (m_ownTosses)
        return;
    if (m_inProgress) {
        stop();
        return;
    }
    const quint64 serial = ++m_serial;
    const LabStopper::Ticket ticket = m_stopper->ticket();
    m_inProgress = true;
    m_continuous = true;
    post([worker = m_worker, serial, ticket] { worker->runContinuously(serial, ticket); });
    updateControls();
}

void LabWindow::newRun()
{
    if (m_ownTosses)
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
    if (!m_ownTosses)
        applyProbability(m_state.percentFace + hundredths);
}

void LabWindow::takeView()
{
    std::optional<LabView> view = m_worker->takeView();
    if (!view)
        return;
    m_view = std::move(*view);
    ++m_viewsShown;
    if (m_view.serial == m_serial && !m_view.busy) {
        m_inProgress = false;
        m_continuous = false;
    } else if (m_view.serial == m_serial && m_view.busy) {
        m_inProgress = true;
    }

    const bool emptyHistory = m_ownTosses && m_view.run.n() == 0;
    m_charts->setVisible(!emptyHistory);
    m_empty->setVisible(emptyHistory);
    if (!emptyHistory)
        m_charts->showView(m_view);

    m_summary->setText(m_view.summary);
    m_summary->setVisible(!emptyHistory);
    m_history->setVisible(m_view.history.has_value() && !emptyHistory);
    if (m_view.history) {
        const HistoryAnalysis &analysis = *m_view.history;
        const QLocale locale;
        const auto rate = [&](const HitCount &hits) {
            return hits.guesses == 0 ? QStringLiteral("–")
                                     : text("SommairePourcent").arg(locale.toString(100 * hits.rate(), 'f', 1));
        };
        const auto percent = [&](double share) {
            return text("SommairePourcent").arg(locale.toString(100 * share, 'f', 1));
        };
        m_history->setText(
            text("HistoJustes")
                .arg(locale.toString(analysis.all.right), locale.toString(analysis.all.guesses), rate(analysis.all),
                     percent(analysis.funnel.low), percent(analysis.funnel.high))
            + QLatin1Char('\n')
            + text("HistoSerie").arg(locale.toString(RunBeforeGuess))
                  .arg(locale.toString(analysis.againstRun.right), locale.toString(analysis.againstRun.guesses),
                       rate(analysis.againstRun), locale.toString(analysis.withRun.right),
                       locale.toString(analysis.withRun.guesses), rate(analysis.withRun))
            + QLatin1Char('\n') + text("HistoPlusLongue").arg(locale.toString(analysis.longestRightStreak)));
    }

    // Screen readers hear the charts through their description: the summary,
    // and with the player's tosses, what they say about the player.
    if (!m_view.busy || !m_sinceDescribed.isValid() || m_sinceDescribed.elapsed() >= DescribeEveryMs) {
        m_sinceDescribed.start();
        QString description = m_view.summary;
        if (m_history->isVisible())
            description += QLatin1Char('\n') + m_history->text();
        if (emptyHistory)
            description = m_empty->text();
        m_charts->setAccessibleDescription(description);
        m_summary->setAccessibleDescription(description);
        for (QChartView *chart : m_charts->views())
            chart->setAccessibleDescription(description);
    }
    updateControls();
    emit viewShown();
}

void LabWindow::showOwnTosses(bool on)
{
    if (on == m_ownTosses)
        return;
    stop();
    m_ownTosses = on;
    m_inProgress = false;
    m_continuous = false;
    if (on) {
        showTossesOrSayEmpty();
    } else {
        const quint64 serial = ++m_serial;
        post([worker = m_worker, serial] { worker->showSimulated(serial); });
    }
    updateControls();
}

void LabWindow::showTossesOrSayEmpty()
{
    const quint64 serial = ++m_serial;
    post([worker = m_worker, serial, path = m_host.historyPath] { worker->showTossesOf(serial, path); });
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
        QFont large = QApplication::font();
        large.setPointSizeF(std::max<qreal>(ProjectorPoints, large.pointSizeF()));
        setFont(large);
        setPalette(projectorPalette());
    } else {
        setFont(QFont());
        setPalette(QPalette());
    }
    m_charts->setProjector(on);
    post([worker = m_worker, on] { worker->setCoarse(on); });
    if (!m_inProgress)
        post([worker = m_worker, serial = m_serial] { worker->republish(serial); });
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

QString LabWindow::suggestedPath(const QString &suffix) const
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString name = m_ownTosses
        ? QStringLiteral("virolo-my-tosses")
        : QStringLiteral("virolo-seed-%1-p-%2").arg(*m_state.seed).arg(faceProbability(m_state.percentFace));
    return folder + QLatin1Char('/') + name + suffix;
}

void LabWindow::informFailure(const QString &what, const QString &path, const QString &why)
{
    if (m_host.inform)
        m_host.inform(text("Titre"), what + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + why);
}

void LabWindow::exportCsv()
{
    if (m_view.run.n() == 0 || !m_host.askSavePath)
        return;
    const LabRun run = m_view.run;
    const QString path = m_host.askSavePath(text("ExportCsv"), suggestedPath(QStringLiteral(".csv")),
                                            text("FiltreCsv"));
    if (path.isEmpty())
        return;
    QString error;
    if (!writeLabCsv(path, run, &error))
        informFailure(text("ExportEchec"), path, error);
}

void LabWindow::exportPng()
{
    if (m_view.run.n() == 0 || m_charts->isHidden() || !m_host.askSavePath)
        return;
    // Taken before the dialog, so that the picture is what was on screen.
    const QImage picture = m_charts->picture(2);
    const QString path = m_host.askSavePath(text("ExportPng"), suggestedPath(QStringLiteral(".png")),
                                            text("FiltrePng"));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        informFailure(text("ExportEchec"), path, file.errorString());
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
    stop();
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
        const quint64 serial = m_serial;
        if (!m_inProgress)
            post([worker = m_worker, serial] { worker->republish(serial); });
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_ownTosses) {
        // The player may have tossed in the main window meanwhile.
        showTossesOrSayEmpty();
    } else if (event->type() == QEvent::WindowStateChange && m_projector && !isFullScreen()) {
        // Full screen left some other way (the desktop's own key): the projector's look goes with it.
        setProjector(false);
    }
    QWidget::changeEvent(event);
}
