#include "classroom/classwindow.h"

#include "charts/labcharts.h"
#include "charts/pupilscatter.h"
#include "classroom/classcontrols.h"
#include "classroom/liveclass.h"
#include "classroom/joinbox.h"
#include "classroom/lanaddress.h"
#include "classroom/pupillist.h"
#include "classroom/pupilpage.h"
#include "engine/historyreport.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int RefreshEveryMs = 100;
// What screen readers hear changes at most this often.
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

    createWidgets();
    startClass();
    connectControls();
    retranslate();
    resize(1240, 780);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ClassWindow::refresh);
    m_refreshTimer.start(RefreshEveryMs);
    refresh();
}

ClassWindow::~ClassWindow() = default;

QString ClassWindow::cachedText(const QString &key, bool lab) const
{
    QHash<QString, QString> &texts = lab ? m_labTexts : m_texts;
    const auto found = texts.constFind(key);
    if (found != texts.cend())
        return *found;
    const auto &lookup = lab ? m_host.labText : m_host.text;
    return texts.insert(key, lookup ? lookup(key) : QString()).value();
}

QString ClassWindow::text(const char *key) const
{
    return cachedText(QLatin1String(key), false);
}

Wording ClassWindow::words() const
{
    return Wording([this](const QString &key) { return cachedText(key, false); },
                   m_host.locale ? m_host.locale() : QLocale());
}

Wording ClassWindow::labWords() const
{
    return Wording([this](const QString &key) { return cachedText(key, true); },
                   m_host.locale ? m_host.locale() : QLocale());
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
    // Beside the class's scatter: on the projector their legends stand above them, whole.
    m_charts->setLegendsAbove(true);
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
    m_band = new QHBoxLayout;
    m_mainLayout = new QVBoxLayout;
    m_mainLayout->addWidget(m_status);
    m_mainLayout->addLayout(m_band);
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
// pupils and the controls, and the verdict lies under the views. On the
// projector, how to join and the verdict make a band above the views, the
// counts a line under them, and the rest gives way to the class.
void ClassWindow::arrangeFor(bool projector)
{
    for (QWidget *moving : {static_cast<QWidget *>(m_joinBox), static_cast<QWidget *>(m_countsLabel),
                            static_cast<QWidget *>(m_verdict)}) {
        m_sideLayout->removeWidget(moving);
        m_mainLayout->removeWidget(moving);
        m_band->removeWidget(moving);
    }
    if (projector) {
        m_band->addWidget(m_joinBox);
        m_band->addWidget(m_verdict, 1);
        m_mainLayout->insertWidget(3, m_countsLabel);
    } else {
        m_sideLayout->insertWidget(0, m_joinBox, 3);
        m_sideLayout->insertWidget(1, m_countsLabel);
        m_mainLayout->insertWidget(3, m_verdict);
    }
    m_joinBox->setProjector(projector);
    // Moved, they would wait for the next turn of the event loop to show again.
    m_joinBox->setVisible(m_joinBoxShown);
    m_countsLabel->setVisible(true);
    m_verdict->setVisible(true);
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
    connect(m_class.get(), &LiveClass::writeFailed, this, [this](const QString &path, const QString &why) {
        m_failure = text("EcritureEchec") + QStringLiteral("\r\n") + path
            + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why);
        showStatus();
        tellLater(m_failure);
    });
}

// The class begins, or goes on from where it was left, on a thread of its
// own; it listens on the port it asks for, or on a free one when another
// program holds it, and the board shows whichever it got.
void ClassWindow::startClass()
{
    LiveClass::Setup setup;
    setup.session.folder = m_host.configFolder;
    setup.session.maxPupils = std::clamp(m_host.maxPupils, 1, MostPupils);
    setup.session.port = m_host.port;
    // A pupil whose browser names none of the page's languages gets the class's.
    const QString classLanguage = (m_host.locale ? m_host.locale() : QLocale()).name().section(u'_', 0, 0);
    setup.pages = pupilPages(m_host.textIn, classLanguage);
    setup.loopbackOnly = m_host.loopbackOnly;
    m_class = std::make_unique<LiveClass>(setup);

    const ClassStart &start = m_class->start();
    if (!start.open) {
        m_problem = text("FichierEchec") + QStringLiteral("\r\n") + start.problem;
        tellLater(m_problem);
        return;
    }
    if (!start.listening) {
        m_problem = text("EcouteEchec") + QStringLiteral("\r\n") + start.listenProblem;
        tellLater(m_problem);
        return;
    }
    const QString address = m_host.loopbackOnly ? QStringLiteral("127.0.0.1") : lanAddress();
    m_url = joiningUrl(address, start.port, start.code);
    m_joinBox->setJoining(QStringLiteral("http://%1:%2/").arg(address).arg(start.port), start.code, m_url);
    // The one line that scripts and tests read to find the class.
    std::fprintf(stdout, "%s\n", qUtf8Printable(m_url));
    std::fflush(stdout);
    if (!start.resumeNote.isEmpty())
        tellLater(text("EtatPerdu") + QStringLiteral("\r\n") + start.resumeNote);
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
    m_texts.clear();
    m_labTexts.clear();
    setWindowTitle(text("Titre"));
    m_controls->retranslate();
    m_joinBox->setTexts(text("Adresse"), text("Code"), text("QrCode"));
    m_pupils->setAccessibleName(text("Eleves"));
    m_charts->setAccessibleName(text("Graphiques"));
    m_scatter->setAccessibleName(text("Nuage"));
    m_verdict->setAccessibleName(text("VerdictTitre"));
    m_summary->setAccessibleName(text("Resume"));
    m_countsLabel->setAccessibleName(text("Compteurs"));
    const auto lab = [this](const char *key) { return cachedText(QLatin1String(key), true); };
    LabChartTexts charts{lab("AxeN"),    lab("AxePart"),          lab("AxeEcart"), lab("AxeSeries"),
                         lab("Part"),    lab("EntonnoirChaqueN"), lab("LigneP"),   lab("Justes"),
                         lab("Ecart"),   lab("BandeChaqueN"),     lab("SerieEnCours"), lab("PlusLongue"),
                         lab("Attendue"), lab("SommairePourcent"), {}, {}};
    charts.names = {lab("NomPart"), lab("NomEcart"), lab("NomSeries")};
    charts.tips = {lab("InfoPart"), lab("InfoEcart"), lab("InfoSeries")};
    m_charts->setTexts(charts);
    m_scatter->setTexts({lab("AxeN"), lab("AxePart"), text("Dedans"), text("Dehors"), lab("EntonnoirChaqueN")});
    // What pupils are told is in the class's language: the teacher's.
    QHash<QString, QString> refusals;
    for (const char *key : {"ErreurCode", "ErreurPlein", "ErreurNom", "ErreurRythme", "ErreurMode", "ErreurPause",
                            "ErreurMauvais", "ErreurRetire"})
        refusals.insert(QLatin1String(key), text(key));
    m_class->setTexts(refusals);
    const ClassStart &start = m_class->start();
    if (start.wantedPort != 0)
        m_portNote = text("PortPris").arg(start.wantedPort).arg(start.port);
    forgetShown();
    updateControls();
    showStatus();
}

void ClassWindow::updateControls()
{
    ClassControlsState state;
    state.mode = m_view.mode;
    state.paused = m_view.paused;
    state.ended = m_view.ended;
    state.open = m_class->start().open && m_class->start().listening;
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
    if (!m_failure.isEmpty() && m_view.paused)
        lines.append(m_failure);
    if (m_view.ended)
        lines.append(text("Finie") + QStringLiteral("\r\n") + QDir::toNativeSeparators(m_class->start().filePath));
    else if (m_view.paused)
        lines.append(text("EnPause"));
    if (m_class->start().resumed && !m_view.ended)
        lines.append(text("Reprise"));
    if (!m_portNote.isEmpty())
        lines.append(m_portNote);
    const QString shown = lines.join(QStringLiteral("\n"));
    if (shown != m_status->text())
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

// Each view of the class is drawn again only when what it shows changed.
void ClassWindow::refresh()
{
    ++m_refreshes;
    const ClassView view = m_class->view();
    if (view.version != m_shownVersion) {
        m_shownVersion = view.version;
        const bool flagsChanged = view.mode != m_view.mode || view.paused != m_view.paused || view.ended != m_view.ended;
        m_view = view;
        const ClassCounts counts = classCounts(view);
        if (counts != m_counts) {
            m_counts = counts;
            m_countsLabel->setText(countsText(counts, words()));
        }
        if (view.pooled.n() != m_shownTotal) {
            m_shownTotal = view.pooled.n();
            const LabView pooled =
                pooledView(view.pooled, m_projector ? ProjectorPointsPerDecade : PointsPerDecade, labWords());
            m_charts->showView(pooled);
            m_summary->setText(pooled.summary.isEmpty() ? text("AucunLancer") : pooled.summary);
        }
        m_scatter->showDots(pupilDots(view.pupils));
        m_pupils->showPupils(view.pupils, words());
        showVerdict();
        if (flagsChanged) {
            updateControls();
            showStatus();
        }
    }
    describeWhenDue();
    emit refreshed();
}

void ClassWindow::showVerdict()
{
    // In the words of "My tosses": the same sentences, of the class's guesses.
    // On the projector, the verdict itself: how often the class guessed
    // right, how often it bet against a run, and what that shows.
    const QStringList sentences = m_view.guesses.all.guesses == 0 ? QStringList{text("VerdictVide")}
                                                                  : historyReport(m_view.guesses, labWords());
    const QString verdict = (m_projector ? sentences.first(std::min<qsizetype>(3, sentences.size())) : sentences)
                                .join(QLatin1Char('\n'));
    if (verdict != m_verdict->text())
        m_verdict->setText(verdict);
    m_verdict->setAccessibleDescription(sentences.join(QLatin1Char('\n')));
    m_describeDue = true;
    describeWhenDue();
}

// Screen readers hear the views through their descriptions, at most once a
// second; a change that came sooner is described at a later refresh, also
// when the class has gone quiet by then.
void ClassWindow::describeWhenDue()
{
    if (m_describeDue && (!m_sinceDescribed.isValid() || m_sinceDescribed.hasExpired(DescribeEveryMs)))
        describe();
}

void ClassWindow::describe()
{
    m_describeDue = false;
    m_sinceDescribed.start();
    const QString counts = m_countsLabel->text();
    const QString pooled = m_summary->text() + QLatin1Char('\n') + counts;
    m_charts->setDescriptions({pooled, pooled});
    m_charts->setAccessibleDescription(pooled);
    m_scatter->setDescription(counts);
    m_summary->setAccessibleDescription(m_summary->text() + QLatin1Char('\n') + counts + QLatin1Char('\n')
                                        + m_verdict->text());
}

// Everything is drawn again at the next refresh: the language or the look changed.
void ClassWindow::forgetShown()
{
    m_shownVersion = ~quint64(0);
    m_shownTotal = ~quint64(0);
    m_counts = ClassCounts{-1, 0, 0, 0, 0};
    m_sinceDescribed.invalidate();
}
