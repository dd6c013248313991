#include "classroom/classwindow.h"

#include "charts/labcharts.h"
#include "charts/pupilscatter.h"
#include "classroom/classcontrols.h"
#include "classroom/classserver.h"
#include "classroom/classsession.h"
#include "classroom/classverdict.h"
#include "classroom/joinbox.h"
#include "classroom/lanaddress.h"
#include "classroom/pupillist.h"
#include "classroom/pupilpage.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int RefreshEveryMs = 100;
// The verdict and what screen readers hear change at most this often.
constexpr qint64 DescribeEveryMs = 1000;
constexpr double PointsPerDecade = 50;
constexpr double ProjectorPointsPerDecade = 25;

QLabel *textLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

ClassWindow::ClassWindow(const ClassroomHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_host(host)
{
    setObjectName(QStringLiteral("Classe"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_host.announceAsWindow)
        m_host.announceAsWindow(this);
    ClassSessionOptions options;
    options.folder = m_host.configFolder;
    options.maxPupils = std::clamp(m_host.maxPupils, 1, MostPupils);
    options.port = m_host.port;
    options.text = m_host.text;
    m_session = std::make_unique<ClassSession>(options);

    createWidgets();
    connectControls();
    startListening();
    retranslate();
    resize(1240, 780);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ClassWindow::refresh);
    m_refreshTimer.start(RefreshEveryMs);
    refresh();
}

ClassWindow::~ClassWindow()
{
    // The server goes first: no pupil's frame reaches a class being taken down.
    m_server.reset();
}

QString ClassWindow::text(const char *key) const
{
    return m_host.text ? m_host.text(QLatin1String(key)) : QString();
}

Wording ClassWindow::words() const
{
    return Wording(m_host.text, m_host.locale ? m_host.locale() : QLocale());
}

Wording ClassWindow::labWords() const
{
    return Wording(m_host.labText, m_host.locale ? m_host.locale() : QLocale());
}

void ClassWindow::createWidgets()
{
    m_controls = new ClassControls([this](const char *key) { return text(key); }, this);
    m_controls->setObjectName(QStringLiteral("controls"));
    m_joinBox = new JoinBox(this);
    m_joinBox->setObjectName(QStringLiteral("joinBox"));
    m_countsLabel = textLabel(this, "counts");
    m_status = textLabel(this, "status");
    m_pupils = new PupilList(this);
    m_charts = new LabCharts(this);
    m_charts->setObjectName(QStringLiteral("charts"));
    m_charts->setRunsShown(false);
    m_scatter = new PupilScatter(this);
    m_scatter->setObjectName(QStringLiteral("scatter"));
    m_verdict = textLabel(this, "verdict");
    m_summary = textLabel(this, "summary");

    m_side = new QWidget(this);
    m_side->setObjectName(QStringLiteral("side"));
    m_side->setFixedWidth(340);
    m_sideLayout = new QVBoxLayout(m_side);
    m_sideLayout->setContentsMargins(0, 0, 0, 0);
    m_sideLayout->addWidget(m_pupils, 2);
    m_sideLayout->addWidget(m_controls);

    auto *views = new QHBoxLayout;
    views->addWidget(m_charts, 1);
    views->addWidget(m_scatter, 1);
    m_mainLayout = new QVBoxLayout;
    m_mainLayout->addWidget(m_status);
    m_mainLayout->addLayout(views, 1);
    m_mainLayout->addWidget(m_verdict);
    m_mainLayout->addWidget(m_summary);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_side);
    layout->addLayout(m_mainLayout, 1);
    arrangeFor(false);

    setTabOrder(m_joinBox, m_pupils);
    setTabOrder(m_pupils, m_controls);
    setTabOrder(m_controls, m_charts);
    setTabOrder(m_charts, m_scatter);
    setTabOrder(m_scatter, m_verdict);
    setTabOrder(m_verdict, m_summary);
}

// Beside the views, the side column holds how to join, the counts, the
// pupils and the controls; on the projector, how to join is a band above the
// views and the counts a line under them, and the rest gives way to the class.
void ClassWindow::arrangeFor(bool projector)
{
    m_sideLayout->removeWidget(m_joinBox);
    m_sideLayout->removeWidget(m_countsLabel);
    m_mainLayout->removeWidget(m_joinBox);
    m_mainLayout->removeWidget(m_countsLabel);
    if (projector) {
        m_mainLayout->insertWidget(1, m_joinBox);
        m_mainLayout->insertWidget(3, m_countsLabel);
    } else {
        m_sideLayout->insertWidget(0, m_joinBox, 3);
        m_sideLayout->insertWidget(1, m_countsLabel);
    }
    m_joinBox->setProjector(projector);
    // Moved, they would wait for the next turn of the event loop to show again.
    m_joinBox->setVisible(m_joinBoxShown);
    m_countsLabel->setVisible(true);
    m_side->setVisible(!projector);
}

void ClassWindow::connectControls()
{
    connect(m_controls, &ClassControls::modeChosen, this, &ClassWindow::setMode);
    connect(m_controls, &ClassControls::pausePressed, this, &ClassWindow::togglePause);
    connect(m_controls, &ClassControls::removePressed, this, &ClassWindow::removeChosenPupil);
    connect(m_controls, &ClassControls::endPressed, this, &ClassWindow::endClass);
    connect(m_controls, &ClassControls::csvPressed, this, [this] { exportCsv(CsvForm::Plain); });
    connect(m_controls, &ClassControls::spreadsheetPressed, this, [this] { exportCsv(CsvForm::Spreadsheet); });
    connect(m_controls, &ClassControls::projectorPressed, this, [this] { setProjector(!m_projector); });
    connect(m_controls, &ClassControls::namesPressed, this, [this] { setNamesShown(!m_namesShown); });
    connect(m_controls, &ClassControls::joinBoxPressed, this, [this] { setJoinBoxShown(!m_joinBoxShown); });
    connect(m_controls, &ClassControls::escapePressed, this, &ClassWindow::leaveProjector);
    connect(m_pupils, &PupilList::itemSelectionChanged, this, &ClassWindow::updateControls);
    connect(m_session.get(), &ClassSession::changed, this, [this] {
        updateControls();
        showStatus();
    });
    connect(m_session.get(), &ClassSession::writeFailed, this, [this](const QString &path, const QString &why) {
        m_failure = text("EcritureEchec") + QStringLiteral("\r\n") + path
            + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why);
        showStatus();
        tellLater(m_failure);
    });
}

// The class listens on the port it asks for, or on a free one when another
// program holds it; the board shows whichever it got.
void ClassWindow::startListening()
{
    if (!m_session->isOpen()) {
        m_problem = text("FichierEchec") + QStringLiteral("\r\n") + m_session->problem();
        tellLater(m_problem);
        return;
    }
    const QString fallback = m_host.locale && m_host.locale().language() == QLocale::French ? QStringLiteral("fr")
                                                                                            : QStringLiteral("en");
    m_server = std::make_unique<ClassServer>(*m_session, pupilPages(m_host.textIn, fallback));
    connect(m_server.get(), &ClassServer::connectedPupilsChanged, this, [this] { m_shownConnected = -1; });
    const quint16 wanted = m_session->wantedPort();
    bool listening = m_server->listen(m_host.loopbackOnly, wanted);
    if (!listening && wanted != 0) {
        listening = m_server->listen(m_host.loopbackOnly, 0);
        if (listening)
            m_portNote = text("PortPris").arg(wanted).arg(m_server->port());
    }
    if (!listening) {
        m_problem = text("EcouteEchec") + QStringLiteral("\r\n") + m_server->errorString();
        m_server.reset();
        tellLater(m_problem);
        return;
    }
    m_session->setListeningPort(m_server->port());
    const QString address = m_host.loopbackOnly ? QStringLiteral("127.0.0.1") : lanAddress();
    m_url = joiningUrl(address, m_server->port(), m_session->code());
    m_joinBox->setJoining(QStringLiteral("http://%1:%2/").arg(address).arg(m_server->port()), m_session->code(),
                          m_url);
    // The one line that scripts and tests read to find the class.
    std::fprintf(stdout, "%s\n", qUtf8Printable(m_url));
    std::fflush(stdout);
    if (!m_session->resumeNote().isEmpty())
        tellLater(text("EtatPerdu") + QStringLiteral("\r\n") + m_session->resumeNote());
}

void ClassWindow::tellLater(const QString &message)
{
    QMetaObject::invokeMethod(this, [this, message] {
        if (m_host.inform)
            m_host.inform(text("Titre"), message);
    }, Qt::QueuedConnection);
}

void ClassWindow::retranslate()
{
    setWindowTitle(text("Titre"));
    m_controls->retranslate();
    m_joinBox->setTexts(text("Adresse"), text("Code"), text("QrCode"));
    m_pupils->setAccessibleName(text("Eleves"));
    m_charts->setAccessibleName(text("Graphiques"));
    m_scatter->setAccessibleName(text("Nuage"));
    m_verdict->setAccessibleName(text("VerdictTitre"));
    m_summary->setAccessibleName(text("Resume"));
    m_countsLabel->setAccessibleName(text("Compteurs"));
    const auto lab = [this](const char *key) { return m_host.labText ? m_host.labText(QLatin1String(key)) : QString(); };
    m_charts->setTexts({lab("AxeN"), lab("AxePart"), lab("AxeEcart"), lab("AxeSeries"), lab("Part"),
                        lab("Entonnoir"), lab("LigneP"), lab("Justes"), lab("Ecart"), lab("Bande"),
                        lab("SerieEnCours"), lab("PlusLongue"), lab("Attendue")});
    m_scatter->setTexts({lab("AxeN"), lab("AxePart"), text("Dedans"), text("Dehors"), lab("Entonnoir")});
    m_shownVersion = ~quint64(0);
    m_shownTotal = ~quint64(0);
    m_counts = ClassCounts{-1, 0, 0, 0, 0};
    m_verdictDue = true;
    m_sinceVerdict.invalidate();
    updateControls();
    showStatus();
}

void ClassWindow::updateControls()
{
    ClassControlsState state;
    state.mode = m_session->mode();
    state.paused = m_session->isPaused();
    state.ended = m_session->isEnded();
    state.open = m_session->isOpen() && m_server;
    state.pupilChosen = m_pupils->chosenPupil() >= 0;
    state.projector = m_projector;
    state.namesShown = m_namesShown;
    state.joinBoxShown = m_joinBoxShown;
    m_controls->showState(state);
}

// One line, or a few, of what the teacher must know now: why the class
// cannot run, that it is paused or ended, where it was taken up again.
void ClassWindow::showStatus()
{
    QStringList lines;
    if (!m_problem.isEmpty())
        lines.append(m_problem);
    if (!m_failure.isEmpty() && m_session->isPaused())
        lines.append(m_failure);
    if (m_session->isEnded())
        lines.append(text("Finie") + QStringLiteral("\r\n") + QDir::toNativeSeparators(m_session->filePath()));
    else if (m_session->isPaused())
        lines.append(text("EnPause"));
    if (m_session->isResumed() && !m_session->isEnded())
        lines.append(text("Reprise"));
    if (!m_portNote.isEmpty())
        lines.append(m_portNote);
    const QString shown = lines.join(QStringLiteral("\n"));
    m_status->setText(shown);
    m_status->setVisible(!shown.isEmpty());
}

QString ClassWindow::summary() const
{
    return m_summary->text();
}

QString ClassWindow::verdict() const
{
    return m_verdict->text();
}

QString ClassWindow::status() const
{
    return m_status->text();
}

void ClassWindow::refresh()
{
    ++m_refreshes;
    ClassTally &tally = m_session->tally();
    const int connected = m_server ? m_server->connectedPupils() : 0;
    const ClassCounts counts = classCounts(tally, connected, QDateTime::currentMSecsSinceEpoch());
    if (counts != m_counts) {
        m_counts = counts;
        m_countsLabel->setText(countsText(counts, words()));
    }
    if (tally.version() != m_shownVersion || connected != m_shownConnected) {
        m_shownVersion = tally.version();
        m_shownConnected = connected;
        if (tally.total() != m_shownTotal) {
            m_shownTotal = tally.total();
            const LabView view = pooledView(tally, m_projector ? ProjectorPointsPerDecade : PointsPerDecade, labWords());
            m_charts->showView(view);
            m_summary->setText(view.summary.isEmpty() ? text("AucunLancer") : view.summary);
        }
        m_scatter->showDots(pupilDots(tally));
        m_pupils->showPupils(tally, [this](int pupil) { return m_server && m_server->isConnected(pupil); }, words());
        m_verdictDue = true;
    }
    if (m_verdictDue && (!m_sinceVerdict.isValid() || m_sinceVerdict.hasExpired(DescribeEveryMs)))
        showVerdict();
    emit refreshed();
}

void ClassWindow::showVerdict()
{
    m_verdictDue = false;
    m_sinceVerdict.start();
    const HistoryAnalysis guesses = m_session->tally().guesses();
    m_verdict->setText(guesses.all.guesses == 0 ? text("VerdictVide") : classVerdictText(guesses, labWords()));
    describe();
}

// Screen readers hear the views through their descriptions, at most once a second.
void ClassWindow::describe()
{
    const QString counts = m_countsLabel->text();
    m_charts->setDescription(m_summary->text() + QLatin1Char('\n') + counts);
    m_scatter->setDescription(counts);
    m_summary->setAccessibleDescription(m_summary->text() + QLatin1Char('\n') + counts + QLatin1Char('\n')
                                        + m_verdict->text());
}
