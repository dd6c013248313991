#include "lab/labwindow.h"

#include "charts/labcharts.h"
#include "engine/labcsv.h"
#include "product.h"
#include "engine/recentsides.h"
#include "lab/labaccessible.h"
#include "lab/labcontrols.h"
#include "lab/labexport.h"
#include "lab/labhelp.h"
#include "lab/labkeyboard.h"
#include "lab/labspeech.h"
#include "lab/labstrip.h"

#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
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

QString joinedSentences(const QString &first, const QString &second)
{
    return first.isEmpty() ? second : second.isEmpty() ? first : first + QLatin1Char(' ') + second;
}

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
    if (m_state.tosses > 0)
        m_session.tossOrStop(m_state.tosses);
    updateControls();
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

    const QList<QWidget *> views = m_charts->chartWidgets();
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
    connect(m_controls, &LabControls::ownTossesChosen, this, &LabWindow::showOwnTosses);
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
    connect(m_keys, &LabKeyboard::simulatedChosen, this, [this] { showOwnTosses(false); });
    connect(m_keys, &LabKeyboard::ownTossesChosen, this, [this] { showOwnTosses(true); });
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
                        text("Part"),         text("Entonnoir"),  text("LigneP"),    text("Justes"),
                        text("Ecart"),        text("Bande"),      text("SerieEnCours"), text("PlusLongue"),
                        text("Attendue"),     text("SommairePourcent"), {}, {}};
    texts.names = {text("NomPart"), text("NomEcart"), text("NomSeries")};
    for (const char *tip : {"InfoPart", "InfoEcart", "InfoSeries"})
        texts.tips.append(text(tip) + QLatin1Char('\n') + text("InfoGraphes"));
    m_charts->setTexts(texts);
    nameLabControl(m_charts, text("Graphiques"));
    if (m_help)
        m_help->retranslate();
    updateControls();
    m_ear = earWording(m_host.text, m_locale);
    m_session.setWording(Wording(m_host.text, m_locale));
}

void LabWindow::updateControls()
{
    LabControlsState now;
    now.simulated = !showsOwnTosses();
    now.batchGoing = m_session.isBusy() && !m_session.isContinuous();
    now.continuous = m_session.isContinuous();
    now.slow = m_slow;
    now.drawn = lastView().run.n() > 0;
    now.pictured = now.drawn && !m_charts->isHidden();
    now.projector = m_projector;
    now.seed = *m_state.seed;
    now.percentFace = m_state.percentFace;
    now.batchIndex = int(LabBatchSizes.indexOf(m_state.batchSize));
    m_controls->showState(now);
    m_keys->setExportsEnabled(now.drawn, now.pictured);
}

void LabWindow::restart()
{
    m_session.restart(*m_state.seed, m_state.percentFace);
    updateControls();
}

void LabWindow::tossOrStop()
{
    if (m_slow) {
        stopSlow();
        sayWhenAnswered(text("OralLentFin"));
        return;
    }
    m_session.tossOrStop(m_state.batchSize);
    updateControls();
    sayWhenAnswered({});
}

void LabWindow::runOrStop()
{
    if (m_slow)
        return;
    m_session.runOrStop();
    updateControls();
    sayWhenAnswered({});
}

// One toss a second, shown large, until pressed again.
void LabWindow::slowOrStop()
{
    if (m_slow) {
        stopSlow();
        sayWhenAnswered(text("OralLentFin"));
        return;
    }
    if (showsOwnTosses() || m_session.isBusy())
        return;
    m_slow = true;
    m_strip->setLarge(true);
    m_announcer->say(text("OralLentDebut"));
    slowToss();
    m_slowTimer.start();
    updateControls();
}

void LabWindow::slowToss()
{
    if (!m_session.isSettled())
        return;
    m_session.tossOrStop(1);
    m_slowSaid = false;
}

void LabWindow::stopSlow()
{
    if (!m_slow)
        return;
    m_slow = false;
    m_slowTimer.stop();
    m_strip->setLarge(false);
    updateControls();
}

// Keys that replace the run keep it, so that Ctrl+Z brings it back.
void LabWindow::replaceRun(quint64 seed, int percentFace, const QString &said)
{
    stopSlow();
    m_undo.keep({*m_state.seed, m_state.percentFace, lastView().run.isSimulated() ? lastView().run.n() : 0});
    m_state.seed = seed;
    m_state.percentFace = percentFace;
    restart();
    sayWhenAnswered(said);
}

void LabWindow::newRun()
{
    if (!showsOwnTosses())
        replaceRun(freshSeed(), m_state.percentFace, text("OralGraine"));
}

void LabWindow::undo()
{
    if (showsOwnTosses())
        return;
    const std::optional<LabRunMark> replaced = m_undo.takeLast();
    if (!replaced) {
        m_announcer->say(text("OralRienARetablir"));
        return;
    }
    stopSlow();
    m_state.seed = replaced->seed;
    m_state.percentFace = replaced->percentFace;
    restart();
    if (replaced->n > 0)
        m_session.tossOrStop(replaced->n);
    updateControls();
    sayWhenAnswered(text("OralRetour"));
}

void LabWindow::chooseBatch(int index)
{
    if (index < 0 || index >= LabBatchSizes.size() || showsOwnTosses())
        return;
    m_state.batchSize = LabBatchSizes.at(index);
    updateControls();
    m_announcer->say(m_ear.counted(QStringLiteral("OralParAppui"), m_state.batchSize));
}

void LabWindow::applySeed(quint64 seed)
{
    if (seed != *m_state.seed)
        replaceRun(seed, m_state.percentFace, {});
}

void LabWindow::applyProbability(int percentFace)
{
    percentFace = std::clamp(percentFace, MinPercentFace, MaxPercentFace);
    if (percentFace != m_state.percentFace) {
        replaceRun(*m_state.seed, percentFace,
                   text("OralProba").arg(m_ear.locale().toString(faceProbability(percentFace), 'f', 2)));
    }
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
    // The keyboard finds the words where the charts were.
    const bool chartHadFocus = m_charts->isAncestorOf(focusWidget());
    m_empty->setVisible(emptyHistory);
    m_charts->setVisible(!emptyHistory);
    if (emptyHistory && chartHadFocus)
        m_empty->setFocus();
    if (!emptyHistory)
        m_charts->showView(view);
    m_strip->setSides(recentSides(view.run, LabStrip::Length));
    // On the projector, what the player's guesses say takes the strip's room.
    m_strip->setVisible(!emptyHistory && !(m_projector && view.history));

    m_summary->setText(view.summary);
    m_summary->setVisible(!emptyHistory);
    m_history->setVisible(view.history.has_value() && !emptyHistory);
    // On the projector its sentences run on in one paragraph: a line less.
    if (view.history)
        m_history->setText(historyText(*view.history).replace(QLatin1Char('\n'), m_projector ? QLatin1Char(' ') : QLatin1Char('\n')));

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

QString LabWindow::historyText(const HistoryAnalysis &analysis) const
{
    const QLocale &locale = m_locale;
    const auto rate = [&](const HitCount &hits) {
        return hits.guesses == 0 ? QStringLiteral("–")
                                 : text("SommairePourcent").arg(locale.toString(100 * hits.rate(), 'f', 1));
    };
    const auto percent = [&](double share) {
        return text("SommairePourcent").arg(locale.toString(100 * share, 'f', 1));
    };
    return text("HistoJustes")
               .arg(locale.toString(analysis.all.right), locale.toString(analysis.all.guesses), rate(analysis.all),
                    percent(analysis.funnel.low), percent(analysis.funnel.high))
        + QLatin1Char('\n')
        + text("HistoSerie").arg(locale.toString(RunBeforeGuess))
              .arg(locale.toString(analysis.againstRun.right), locale.toString(analysis.againstRun.guesses),
                   rate(analysis.againstRun), locale.toString(analysis.withRun.right),
                   locale.toString(analysis.withRun.guesses), rate(analysis.withRun))
        + QLatin1Char('\n') + text("HistoPlusLongue").arg(locale.toString(analysis.longestRightStreak));
}

QString LabWindow::spokenSummary() const
{
    const LabView &view = lastView();
    QString said = spokenLabSummary(view.run.now(), view.run.percentFace(),
                                    recentSides(view.run, int(SmallSample)), m_ear);
    if (view.history)
        said = joinedSentences(said, spokenRightGuesses(view.history->all, m_ear));
    return said;
}

QString LabWindow::spokenNow() const
{
    return showsOwnTosses() && lastView().run.n() == 0 ? m_empty->text() : spokenSummary();
}

// Each chart says what it shows now; the summary's own description is the
// whole of it, as the ear takes it.
void LabWindow::describeForScreenReaders(bool emptyHistory)
{
    m_sinceDescribed.start();
    const LabView &view = lastView();
    const QString whole = spokenNow();
    QStringList charts = spokenChartDescriptions(
        spokenRun(view.run.now(), view.run.percentFace(), recentSides(view.run, int(SmallSample)), m_ear));
    if (view.history)
        charts.first() = joinedSentences(charts.first(), spokenRightGuesses(view.history->all, m_ear));
    if (emptyHistory)
        charts = {whole, whole, whole};
    m_charts->setDescriptions(charts);
    m_charts->setAccessibleDescription(whole);
    m_summary->setAccessibleDescription(whole);
}

// Said after the first sentence once every request has been answered: at
// the end of a batch or a run, or at once when nothing was asked.
void LabWindow::sayWhenAnswered(const QString &first)
{
    m_pendingSay = first;
    sayIfAnswered();
}

void LabWindow::sayIfAnswered()
{
    if (!m_pendingSay || !m_session.isSettled() || m_slow)
        return;
    m_announcer->say(joinedSentences(*m_pendingSay, spokenNow()));
    m_pendingSay.reset();
}

void LabWindow::showOwnTosses(bool on)
{
    if (on == showsOwnTosses()) {
        updateControls();
        return;
    }
    stopSlow();
    // The coin's controls rest meanwhile: the keyboard goes on to the charts.
    if (on && m_controls->coinControlHasFocus())
        m_charts->chartWidgets().first()->setFocus();
    if (on) {
        m_session.showHistory(m_host.historyPath);
        m_historyStamp = {-1, -1};
        watchHistory();
        m_historyWatch.start();
    } else {
        m_historyWatch.stop();
        m_session.showSimulated();
    }
    updateControls();
    sayWhenAnswered(text(on ? "OralMesLancers" : "OralSimulee"));
}

// A toss in the main window shows here at once: the history is read again
// when its size or time changes.
void LabWindow::watchHistory()
{
    const QFileInfo file(m_host.historyPath);
    const QPair<qint64, qint64> stamp{file.exists() ? file.size() : -1,
                                      file.exists() ? file.lastModified().toMSecsSinceEpoch() : -1};
    if (stamp == m_historyStamp)
        return;
    const bool first = m_historyStamp == QPair<qint64, qint64>{-1, -1};
    m_historyStamp = stamp;
    if (!first && showsOwnTosses())
        m_session.showHistory(m_host.historyPath);
}

void LabWindow::cycleChart()
{
    const int next = m_charts->shownChart() >= LabCharts::Streaks ? -1 : m_charts->shownChart() + 1;
    m_charts->setShownChart(next);
    if (!m_charts->chartWidgets().at(std::max(next, 0))->hasFocus() && m_charts->isAncestorOf(focusWidget()))
        m_charts->chartWidgets().at(std::max(next, 0))->setFocus();
    const QStringList names = {text("NomPart"), text("NomEcart"), text("NomSeries")};
    sayWhenAnswered(next < 0 ? text("OralTousGraphes") : text("OralUnGraphe").arg(names.at(next)));
}

void LabWindow::toggleNScale()
{
    m_charts->setLinearN(!m_charts->isLinearN());
    sayWhenAnswered(text(m_charts->isLinearN() ? "OralAxeLineaire" : "OralAxeLog"));
}

void LabWindow::stepZoom(int steps)
{
    m_charts->setZoom(steps == 0 ? 0 : m_charts->zoom() + steps);
    sayWhenAnswered(text("OralZoom").arg(m_locale.toString(m_charts->nAxis().shownN)));
}

void LabWindow::showHelp()
{
    if (m_help && m_help->isVisible()) {
        m_help->close();
        return;
    }
    if (!m_help) {
        m_help = new LabHelp([this](const char *key) { return text(key); }, this);
        m_help->setAttribute(Qt::WA_WindowPropagation);
    }
    m_help->setFont(font());
    m_help->setPalette(palette());
    const QRect screen = this->screen()->availableGeometry();
    m_help->resize(QSize(std::min(screen.width() * 2 / 3, 40 * fontMetrics().averageCharWidth()),
                         m_help->sizeHint().height()).boundedTo(screen.size()));
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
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
    const QString program = QStringLiteral("%1 %2").arg(QLatin1String(Product::Title), Product::versionText());
    const QString date = m_locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString caption = run.isSimulated()
        ? text("LegendePng").arg(program, QString::number(run.seed()),
                                  m_locale.toString(faceProbability(run.percentFace()), 'f', 2),
                                  m_locale.toString(run.n()), date)
        : text("LegendePngMesLancers").arg(program, m_locale.toString(run.n()), date);
    const QImage picture = withCaption(m_charts->picture(2), caption, m_charts->font());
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
    m_state.tosses = lastView().run.isSimulated() ? lastView().run.n() : m_state.tosses;
    QString error;
    if (!writeLabState(m_host.statePath, m_state, &error))
        informFailure(text("EtatNonEcrit"), m_host.statePath, error);
}

void LabWindow::reportUnreadableState(const QStringList &badKeys)
{
    const NamedKeys named = keysToName(badKeys);
    QString keys = named.keys.join(QStringLiteral(", "));
    if (named.others > 0)
        keys += QLatin1Char(' ') + m_ear.counted(QStringLiteral("EtatAutres"), quint64(named.others));
    if (m_host.inform)
        m_host.inform(text("Titre"), text("EtatIllisible") + QStringLiteral("\r\n") + m_host.statePath
                                         + QStringLiteral("\r\n") + keys);
}

LabHelp *LabWindow::help() const
{
    return m_help;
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
        (m_controls->isVisible() ? m_controls->tossControl() : m_charts->chartWidgets().first())->setFocus();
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
