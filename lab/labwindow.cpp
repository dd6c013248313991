#include "lab/labwindow.h"

#include "charts/labcharts.h"
#include "charts/samplecharts.h"
#include "engine/recentsides.h"
#include "lab/labaccessible.h"
#include "lab/labcontrols.h"
#include "lab/labhelp.h"
#include "lab/labkeyboard.h"
#include "lab/labspeech.h"
#include "lab/labstrip.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A busy screen reader hears the charts' descriptions change at most this
// often during a run; the summary itself is said when the run ends.
constexpr qint64 DescribeEveryMs = 1000;

// The slow mode's pace, and how often the toss history is looked at.
constexpr int SlowTossMs = 1000;
constexpr int HistoryWatchMs = 500;

} // namespace

LabWindow::LabWindow(const LabHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_host(host)
{
    setObjectName(QStringLiteral("Labo"));
    setAttribute(Qt::WA_DeleteOnClose);
    installLabAccessibility();

    QStringList badKeys;
    m_state = readLabState(m_host.statePath, &badKeys);
    if (!m_state.seed)
        m_state.seed = freshSeed();
    connect(&m_session, &LabSession::viewChanged, this, &LabWindow::showView);
    m_slowTimer.setInterval(SlowTossMs);
    connect(&m_slowTimer, &QTimer::timeout, this, &LabWindow::slowToss);
    m_historyWatch.setInterval(HistoryWatchMs);
    connect(&m_historyWatch, &QTimer::timeout, this, &LabWindow::watchHistory);

    createWidgets();
    connectControls();
    connectKeys();
    retranslate();

    resize(firstSizeOnScreen());
    if (!m_state.geometry.isEmpty())
        restoreGeometry(m_state.geometry);
    fitToScreen();
    m_normalGeometry = saveGeometry();
    if (m_state.projector)
        setProjector(true);

    // The run of the last opening comes back, tossed again from its seed.
    restart();
    tossAgainTo(m_state.tosses);
    m_controls->tossControl()->setFocus();
    if (!badKeys.isEmpty())
        QMetaObject::invokeMethod(this, [this, badKeys] { reportUnreadableState(badKeys); }, Qt::QueuedConnection);
}

QString LabWindow::text(const char *key) const
{
    return m_host.text ? m_host.text(QLatin1String(key)) : QString();
}

void LabWindow::createWidgets()
{
    m_controls = new LabControls([this](const char *key) { return text(key); }, this);
    m_controls->setObjectName(QStringLiteral("controls"));
    m_charts = new LabCharts(this);
    m_charts->setObjectName(QStringLiteral("charts"));
    m_sampleCharts = new SampleCharts(this);
    m_sampleCharts->setObjectName(QStringLiteral("sampleCharts"));
    m_sampleCharts->hide();
    m_strip = new LabStrip(this);
    m_strip->setObjectName(QStringLiteral("strip"));
    const auto textLabel = [this](const char *name) {
        auto *label = new LabTextLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // A stop of the keyboard, where a reader finds it.
        label->setFocusPolicy(Qt::StrongFocus);
        return label;
    };
    m_empty = textLabel("empty");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    m_history = textLabel("history");
    m_history->hide();
    m_summary = textLabel("summary");
    m_announcer = new LabAnnouncer(this);
    m_announcer->setObjectName(QStringLiteral("announcer"));

    m_side = new QWidget(this);
    m_side->setObjectName(QStringLiteral("side"));
    m_sideLayout = new QVBoxLayout(m_side);
    m_sideLayout->setContentsMargins(0, 0, 0, 0);
    m_side->hide();
    m_outer = new QVBoxLayout(this);
    m_outer->addWidget(m_controls);
    auto *body = new QHBoxLayout;
    m_main = new QVBoxLayout;
    body->addLayout(m_main, 1);
    body->addWidget(m_side);
    m_outer->addLayout(body, 1);
    arrange(false);

    const QList<QWidget *> views = m_charts->chartWidgets() + m_sampleCharts->chartWidgets();
    setTabOrder(m_controls->lastControl(), views.first());
    for (qsizetype i = 1; i < views.size(); ++i)
        setTabOrder(views.at(i - 1), views.at(i));
    setTabOrder(views.constLast(), m_empty);
    setTabOrder(m_empty, m_history);
    setTabOrder(m_history, m_summary);
}

void LabWindow::connectControls()
{
    connect(m_controls, &LabControls::tossPressed, this, &LabWindow::tossOrStop);
    connect(m_controls, &LabControls::runPressed, this, &LabWindow::runOrStop);
    connect(m_controls, &LabControls::slowPressed, this, &LabWindow::slowOrStop);
    connect(m_controls, &LabControls::newRunPressed, this, &LabWindow::newRun);
    connect(m_controls, &LabControls::batchChosen, this, &LabWindow::chooseBatch);
    connect(m_controls, &LabControls::seedChosen, this, &LabWindow::applySeed);
    connect(m_controls, &LabControls::probabilityChosen, this, &LabWindow::applyProbability);
    connect(m_controls, &LabControls::sourceChosen, this, &LabWindow::chooseSource);
    connect(m_controls, &LabControls::sampleCountChosen, this, &LabWindow::applySampleCount);
    connect(m_controls, &LabControls::sampleSizeChosen, this, &LabWindow::applySampleSize);
    connect(m_controls, &LabControls::csvPressed, this, &LabWindow::exportCsv);
    connect(m_controls, &LabControls::pngPressed, this, &LabWindow::exportPng);
    connect(m_controls, &LabControls::projectorChosen, this, &LabWindow::setProjector);
    connect(m_controls, &LabControls::helpPressed, this, &LabWindow::showHelp);
    connect(m_charts, &LabCharts::zoomAsked, this, &LabWindow::stepZoom);
}

void LabWindow::connectKeys()
{
    m_keys = new LabKeyboard(this);
    connect(m_keys, &LabKeyboard::batchChosen, this, &LabWindow::chooseBatch);
    connect(m_keys, &LabKeyboard::tossPressed, this, &LabWindow::tossOrStop);
    connect(m_keys, &LabKeyboard::runPressed, this, &LabWindow::runOrStop);
    connect(m_keys, &LabKeyboard::slowPressed, this, &LabWindow::slowOrStop);
    connect(m_keys, &LabKeyboard::newRunPressed, this, &LabWindow::newRun);
    connect(m_keys, &LabKeyboard::undoPressed, this, &LabWindow::undo);
    connect(m_keys, &LabKeyboard::probabilityStepped, this, &LabWindow::stepProbability);
    connect(m_keys, &LabKeyboard::sourceChosen, this, &LabWindow::chooseSource);
    connect(m_keys, &LabKeyboard::sampleCountStepped, this, &LabWindow::stepSampleCount);
    connect(m_keys, &LabKeyboard::csvPressed, this, &LabWindow::exportCsv);
    connect(m_keys, &LabKeyboard::pngPressed, this, &LabWindow::exportPng);
    connect(m_keys, &LabKeyboard::projectorToggled, this, [this] { setProjector(!m_projector); });
    connect(m_keys, &LabKeyboard::controlsToggled, this, &LabWindow::toggleControls);
    connect(m_keys, &LabKeyboard::helpPressed, this, &LabWindow::showHelp);
    connect(m_keys, &LabKeyboard::chartCycled, this, &LabWindow::cycleChart);
    connect(m_keys, &LabKeyboard::nScaleToggled, this, &LabWindow::toggleNScale);
    connect(m_keys, &LabKeyboard::zoomStepped, this, &LabWindow::stepZoom);
    connect(m_keys, &LabKeyboard::escapePressed, this, &LabWindow::leaveFullScreenOrClose);
}

void LabWindow::retranslate()
{
    m_locale = m_host.locale ? m_host.locale() : QLocale();
    // The numbers of every control and chart in the language of the words.
    setLocale(m_locale);
    setWindowTitle(text("Titre"));
    m_controls->retranslate();
    nameLabControl(m_summary, text("Resume"));
    nameLabControl(m_history, text("HistoTitre"));
    m_summary->setToolTip(text("InfoResume"));
    m_empty->setText(text("HistoVide"));
    nameLabControl(m_empty, m_empty->text());
    m_strip->setTexts({text("Derniers"), text("MarqueFace"), text("MarquePile"), text("CoteFace"), text("CotePile")});
    m_strip->setToolTip(text("InfoBande"));
    nameLabControl(m_strip, text("Derniers"));

    LabChartTexts texts{text("AxeN"),         text("AxePart"),    text("AxeEcart"),  text("AxeSeries"),
                        text("Part"),         text("EntonnoirChaqueN"), text("LigneP"), text("Justes"),
                        text("Ecart"),        text("BandeChaqueN"), text("SerieEnCours"), text("PlusLongue"),
                        text("Attendue"),     text("SommairePourcent"), {}, {}};
    texts.names = {text("NomPart"), text("NomEcart"), text("NomSeries")};
    for (const char *tip : {"InfoPart", "InfoEcart", "InfoSeries"})
        texts.tips.append(text(tip) + QLatin1Char('\n') + text("InfoGraphes"));
    m_charts->setTexts(texts);
    nameLabControl(m_charts, text("Graphiques"));
    SampleChartTexts samples{text("AxeEchantillon"), text("AxePart"),      text("DansIntervalle"),
                             text("HorsIntervalle"), text("Intervalle"),    text("LigneP"),
                             text("Barres"),         text("CourbeNormale"), text("SommairePourcent"),
                             {text("NomEchantillons"), text("NomHistogramme")},
                             {}};
    for (const char *tip : {"InfoGrapheEchantillons", "InfoHistogramme"})
        samples.tips.append(text(tip));
    m_sampleCharts->setTexts(samples);
    nameLabControl(m_sampleCharts, text("Graphiques"));
    if (m_help)
        m_help->retranslate();
    updateControls();
    m_ear = earWording(m_host.text, m_locale);
    m_session.setWording(Wording(m_host.text, m_locale));
}

void LabWindow::updateControls()
{
    const LabView &view = lastView();
    LabControlsState now;
    now.source = m_session.source();
    now.batchGoing = m_session.isBusy() && !m_session.isContinuous();
    now.continuous = m_session.isContinuous();
    now.slow = m_slow;
    now.drawn = view.samples ? view.samples->count() > 0 : view.run.n() > 0;
    now.pictured = now.drawn && (view.samples ? !m_sampleCharts->isHidden() : !m_charts->isHidden());
    now.projector = m_projector;
    now.seed = *m_state.seed;
    now.percentFace = m_state.percentFace;
    now.batchIndex = int(LabBatchSizes.indexOf(m_state.batchSize));
    now.sampleCount = m_state.sampleCount;
    now.sampleSize = m_state.sampleSize;
    m_controls->showState(now);
    m_keys->setExportsEnabled(now.drawn, now.pictured);
}

void LabWindow::restart()
{
    m_session.restart(*m_state.seed, m_state.percentFace);
    updateControls();
}

void LabWindow::showView()
{
    const LabView &view = lastView();
    if (view.run.isSimulated() && !view.samples && !m_coinOutOfDate)
        m_simulatedTosses = view.run.n();
    if (isSettled())
        m_tossingAgainTo.reset();
    const bool emptyHistory = showsOwnTosses() && view.run.n() == 0;
    const bool samples = view.samples.has_value();
    // The keyboard finds the words, or the other charts, where the charts were.
    QWidget *focused = focusWidget();
    const bool chartHadFocus = focused && (m_charts->isAncestorOf(focused) || m_sampleCharts->isAncestorOf(focused));
    m_empty->setVisible(emptyHistory);
    m_charts->setVisible(!emptyHistory && !samples);
    m_sampleCharts->setVisible(samples);
    if (chartHadFocus && !focused->isVisibleTo(this))
        (emptyHistory ? static_cast<QWidget *>(m_empty) : shownChartWidgets().first())->setFocus();
    if (samples)
        m_sampleCharts->showView(view);
    else if (!emptyHistory)
        m_charts->showView(view);
    m_strip->setSides(recentSides(view.run, LabStrip::Length));
    // On the projector, what the player's guesses say takes the strip's room.
    m_strip->setVisible(!emptyHistory && !samples && !(m_projector && view.history));

    m_summary->setText(view.summary);
    m_summary->setVisible(!emptyHistory);
    m_history->setVisible(view.history.has_value() && !emptyHistory);
    // On the projector its sentences run on in one paragraph: a line less.
    if (view.history)
        m_history->setText(historyText(*view.history));

    if (!view.busy || !m_sinceDescribed.isValid() || m_sinceDescribed.elapsed() >= DescribeEveryMs)
        describeForScreenReaders(emptyHistory);
    updateControls();
    if (m_slow && !m_slowSaid && isSettled() && view.run.n() > 0) {
        m_slowSaid = true;
        m_announcer->say(m_ear.form(QStringLiteral("OralLentLancer"), view.run.n())
                             .arg(m_ear.locale().toString(view.run.n()), spokenSide(view.run.currentSide(), m_ear)));
    }
    sayIfAnswered();
    emit viewShown();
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
    stopSlow();
    m_session.stop();
    keepState();
    if (m_help)
        m_help->close();
    event->accept();
}

void LabWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_firstShow, false)) {
        (m_controls->isVisible() ? m_controls->tossControl() : shownChartWidgets().first())->setFocus();
        // The focus is drawn from the start, not only after a first Tab.
        setAttribute(Qt::WA_KeyboardFocusChange);
        // Now that the frame is known.
        QTimer::singleShot(0, this, &LabWindow::fitToScreen);
    }
}

void LabWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        sayWhenAnswered({});
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow() && showsOwnTosses()) {
        // The player may have tossed in the main window meanwhile.
        m_session.showHistory(m_host.historyPath);
    } else if (event->type() == QEvent::WindowStateChange && m_projector && !isFullScreen()) {
        // Full screen left some other way (the desktop's own key): the projector's look goes with it.
        setProjector(false);
    }
    QWidget::changeEvent(event);
}
