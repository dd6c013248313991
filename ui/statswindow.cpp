#include "ui/statswindow.h"

#include "core/failure.h"
#include "core/gameconfig.h"
#include "core/statfigures.h"
#include "settings/language.h"
#include "ui/accessibility.h"
#include "ui/look.h"
#include "ui/widgetmetrics.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>
#include <limits>

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, QRect twipsGeometry, const QString &text,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(twipsGeometry);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}

FigureCell *makeCell(QWidget *parent, const char *name, QRect twipsGeometry, bool centred)
{
    auto *cell = new FigureCell(parent);
    cell->setObjectName(QLatin1String(name));
    cell->setGeometry(twipsGeometry);
    cell->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return cell;
}

QProgressBar *makeBar(QWidget *parent, const char *name, QRect twipsGeometry)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(twipsGeometry);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QPushButton *makeButton(QWidget *parent, const char *name, QRect twipsGeometry, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(twipsGeometry);
    return button;
}

// A bar takes whole percents from 0 to 100; any other value cannot be shown.
void setBar(QProgressBar *bar, double percent)
{
    if (percent < 0 || percent > 100)
        raiseFailure(FailureNumber::InvalidPropertyValue);
    bar->setValue(qRound(percent));
}

QString statsText(const char *key)
{
    return LangText(StatsSection, QLatin1String(key));
}

// Of the margins a line edit keeps beside its text, one pixel is left before
// the text; after it, the pixel a line edit keeps for its cursor suffices.
constexpr int CellLeftGap = 1;

} // namespace

FigureCell::FigureCell(QWidget *parent)
    : QLineEdit(parent)
{
    installAccessibleRoles();
    setReadOnly(true); // the figures are the game's, not the player's
    // Reached with Tab, so that a screen reader can read the figures.
    setFocusPolicy(Qt::StrongFocus);
    // The white box on the green table is the cell's outline.
    setFrame(false);
    setTextMargins(CellLeftGap - LineEditTextMargin, 0, -LineEditTextMargin, 0);
}

void FigureCell::makeRoomFor(const QString &text)
{
    // A line edit scrolls its text once the text and one pixel more no longer fit.
    const int needed = qRound(QFontMetricsF(font()).horizontalAdvance(text)) + 1 + CellLeftGap;
    if (needed > width())
        resize(needed, height());
}

StatsWindow::StatsWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Statistique"));
    setWindowTitle(QStringLiteral("Statistiques"));
    setAttribute(Qt::WA_DeleteOnClose);
    makeFixedWindow(this, true);
    paintGreen(this);
    setFixedSize(twipsSize(7260, 2970));

    createTable();
    createGraph();
    m_slide.setTimerType(Qt::PreciseTimer);
    m_slide.setInterval(1);
    connect(&m_slide, &QTimer::timeout, this, &StatsWindow::slideStep);

    guard(FailureId::StatisticsLoad, [this] { load(); });
}

void StatsWindow::createTable()
{
    m_close = makeButton(this, "close1", twipsRect(120, 120, 735, 375), QStringLiteral("&Fermer"));
    m_graph = makeButton(this, "graph", twipsRect(1080, 120, 1215, 375), QStringLiteral("&Graphique ->"));
    m_lessGraph = makeButton(this, "moingraph", twipsRect(1080, 120, 1215, 375), QStringLiteral("<- &Graphique"));
    m_lessGraph->hide();
    connect(m_close, &QPushButton::clicked, this, [this] { guard(FailureId::StatisticsClose, [this] { close(); }); });
    connect(m_graph, &QPushButton::clicked, this, &StatsWindow::openGraph);
    connect(m_lessGraph, &QPushButton::clicked, this, &StatsWindow::closeGraph);

    const auto centred = Qt::AlignHCenter | Qt::AlignTop;
    m_percentHeading = makeLabel(this, "Label7", twipsRect(2760, 293, 1095, 255), QStringLiteral("En %"), centred);
    m_tossesLabel = makeLabel(this, "Label4", twipsRect(120, 773, 1695, 255), QStringLiteral("Nombre de coups : "), centred);
    m_pileLabel = makeLabel(this, "Label3", twipsRect(120, 1238, 1695, 255), QStringLiteral("Nombre de Pile : "), centred);
    m_faceLabel = makeLabel(this, "Label5", twipsRect(120, 1733, 1695, 255), QStringLiteral("Nombre de Face : "), centred);
    m_correctLabel = makeLabel(this, "Label6", twipsRect(120, 2213, 1695, 495), QStringLiteral("Nombre de coups corrects : "), centred);

    m_tosses = makeCell(this, "Text4", twipsRect(2040, 773, 495, 285), false);
    m_tossesPercent = makeCell(this, "Text7", twipsRect(2760, 773, 1095, 285), true);
    m_tossesPercent->setText(QStringLiteral("100"));
    m_pile = makeCell(this, "Text3", twipsRect(2040, 1253, 495, 285), false);
    m_pilePercent = makeCell(this, "Text1", twipsRect(2760, 1253, 1095, 285), true);
    m_face = makeCell(this, "Text5", twipsRect(2040, 1748, 495, 285), false);
    m_facePercent = makeCell(this, "Text2", twipsRect(2760, 1733, 1095, 285), true);
    m_correct = makeCell(this, "Text6", twipsRect(2040, 2333, 495, 285), false);
    m_correctPercent = makeCell(this, "Text8", twipsRect(2760, 2333, 1095, 285), true);
    // The largest count a counter holds shows whole.
    const QString largestCount = QString::number(std::numeric_limits<qint16>::max());
    for (FigureCell *cell : {m_tosses, m_pile, m_face, m_correct})
        cell->makeRoomFor(largestCount);

    // After the buttons, the table as it reads: row by row, the count, then its percent.
    QWidget *order[] = {m_close, m_graph, m_lessGraph, m_tosses, m_tossesPercent, m_pile, m_pilePercent,
                        m_face, m_facePercent, m_correct, m_correctPercent};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    showFocusMarks(this);
}

void StatsWindow::createGraph()
{
    const auto centred = Qt::AlignHCenter | Qt::AlignTop;
    m_faceBarLabel = makeLabel(this, "Label2", twipsRect(4320, 420, 855, 495), QStringLiteral("Nombre de Face : "), centred);
    m_pileBarLabel = makeLabel(this, "Label1", twipsRect(4320, 1140, 855, 495), QStringLiteral("Nombre de Pile : "), centred);
    m_correctBarLabel = makeLabel(this, "Label8", twipsRect(4320, 1740, 975, 615), QStringLiteral("Nombre de coups corrects : "), centred);
    m_scaleUnit = makeLabel(this, "Label12", twipsRect(4560, 2400, 615, 255), QStringLiteral("en %"));
    QLabel *scaleStart = makeLabel(this, "Label9", twipsRect(5280, 2400, 135, 255), QStringLiteral("0"));
    QLabel *scaleMiddle = makeLabel(this, "Label10", twipsRect(5880, 2400, 375, 255), QStringLiteral("50"), centred);
    QLabel *scaleEnd = makeLabel(this, "Label11", twipsRect(6720, 2400, 375, 255), QStringLiteral("100"));

    m_faceBar = makeBar(this, "ProgressBar1", twipsRect(5280, 540, 1575, 255));
    m_pileBar = makeBar(this, "ProgressBar2", twipsRect(5280, 1260, 1575, 255));
    m_correctBar = makeBar(this, "ProgressBar3", twipsRect(5280, 1980, 1575, 255));
    m_graphParts = {m_faceBarLabel, m_pileBarLabel, m_correctBarLabel, m_scaleUnit, scaleStart,
                    scaleMiddle, scaleEnd, m_faceBar, m_pileBar, m_correctBar};
}

// Out of view the graph is hidden, so that screen readers do not read it out.
void StatsWindow::showGraph(bool shown)
{
    for (QWidget *part : std::as_const(m_graphParts))
        part->setVisible(shown);
}

void StatsWindow::load()
{
    setFixedWidth(twips(NarrowTwips));
    showGraph(false);
    m_percentHeading->setText(statsText("Pourcent"));
    m_scaleUnit->setText(statsText("Pourcent"));
    m_tossesLabel->setText(statsText("NbCoup"));
    m_faceBarLabel->setText(statsText("NbFace"));
    m_faceLabel->setText(statsText("NbFace"));
    m_pileBarLabel->setText(statsText("NbPile"));
    m_pileLabel->setText(statsText("NbPile"));
    m_correctLabel->setText(statsText("NbBon"));
    m_correctBarLabel->setText(statsText("NbBon"));
    m_close->setText(statsText("BtnFermer"));
    m_lessGraph->setText(QStringLiteral("<- ") + statsText("Graph"));
    m_graph->setText(statsText("Graph") + QStringLiteral(" ->"));
    // A caption longer than the French one takes room from the gap beside it.
    widenToFit(m_close, twips(735), m_graph->x() - twips(60));
    nameControls();
    calcul();
}

void StatsWindow::nameControls()
{
    for (QPushButton *button : {m_close, m_lessGraph, m_graph})
        nameForAssistiveTools(button, button->text());
    const QString percent = m_percentHeading->text();
    auto rowName = [](QLabel *label) { return label->text().remove(u':').simplified(); };
    const QList<QPair<QLabel *, QPair<QLineEdit *, QLineEdit *>>> rows = {
        {m_tossesLabel, {m_tosses, m_tossesPercent}},
        {m_pileLabel, {m_pile, m_pilePercent}},
        {m_faceLabel, {m_face, m_facePercent}},
        {m_correctLabel, {m_correct, m_correctPercent}},
    };
    for (const auto &[label, cells] : rows) {
        nameForAssistiveTools(cells.first, rowName(label));
        nameForAssistiveTools(cells.second, rowName(label) + u' ' + percent);
    }
    nameForAssistiveTools(m_faceBar, rowName(m_faceBarLabel) + u' ' + percent);
    nameForAssistiveTools(m_pileBar, rowName(m_pileBarLabel) + u' ' + percent);
    nameForAssistiveTools(m_correctBar, rowName(m_correctBarLabel) + u' ' + percent);
}

void StatsWindow::calcul()
{
    guard(FailureId::StatisticsCalcul, [this] {
        const auto figures = ComputeFigures(gameConfig);
        if (!figures)
            return;
        m_tosses->setText(QString::number(figures->tosses));
        m_pile->setText(QString::number(figures->pile));
        m_face->setText(QString::number(figures->face));
        m_correct->setText(QString::number(figures->correct));
        m_pilePercent->setText(figureText(figures->percentPile));
        m_facePercent->setText(figureText(figures->percentFace));
        m_correctPercent->setText(figureText(figures->percentCorrect));
        setBar(m_faceBar, figures->percentFace);
        setBar(m_pileBar, figures->percentPile);
        setBar(m_correctBar, figures->percentCorrect);
    });
}

void StatsWindow::openGraph()
{
    startSlide(WideTwips, FailureId::GraphOpen);
}

void StatsWindow::closeGraph()
{
    startSlide(NarrowTwips, FailureId::GraphClose);
}

void StatsWindow::startSlide(int targetTwips, qint16 failureId)
{
    if (isSliding())
        return;
    m_slideFailureId = failureId;
    m_slideFrom = m_slideWidth = outerWidth(this);
    m_slideTo = twips(targetTwips);
    const bool opening = m_slideTo > m_slideFrom;
    m_slideLeft = x();
    m_slideHome = opening ? m_slideLeft : m_slideLeft + m_shiftedLeft;
    m_slideRight = m_slideLeft + m_slideFrom;
    if (opening)
        showGraph(true);
    m_slideClock.start();
    m_slide.start();
}

// One pixel of width at a time, as many as the time elapsed asks for: the slide
// takes the same time at any scale and ends exactly on the target.
void StatsWindow::slideStep()
{
    // Stopped while the step runs: a failure opens a message box, whose loop
    // would go on firing the timer into a slide that has failed.
    m_slide.stop();
    guard(m_slideFailureId, [this] {
        const double progress = qMin(1.0, m_slideClock.elapsed() / double(SlideMs));
        const int due = m_slideFrom + qRound((m_slideTo - m_slideFrom) * progress);
        const bool opening = m_slideTo > m_slideFrom;
        const int step = opening ? 1 : -1;
        while (m_slideWidth != due) {
            m_slideWidth += step;
            // Widening keeps the graph on the screen by moving left just enough;
            // narrowing keeps the right edge until the window is back home.
            const int left = opening ? leftEdgeOnScreen(this, m_slideHome, m_slideWidth)
                                     : qMin(m_slideHome, m_slideRight - m_slideWidth);
            setOuterWidth(this, m_slideWidth);
            // After the resize: the window manager confirms moves late, and a
            // resize asks again for the position Qt last heard of.
            m_slideLeft = left;
            if (x() != left)
                move(left, y());
        }
        if (due != m_slideTo) {
            m_slide.start();
            return;
        }
        const bool wide = opening;
        m_wide = wide;
        m_shiftedLeft = wide ? m_slideHome - m_slideLeft : 0;
        if (!wide)
            showGraph(false);
        QPushButton *shown = wide ? m_lessGraph : m_graph;
        QPushButton *hidden = wide ? m_graph : m_lessGraph;
        shown->show();
        if (hidden->hasFocus())
            shown->setFocus();
        hidden->hide();
    });
}

// The frame's width is known only once the window is on screen: the widths
// of both states include it.
void StatsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!isSliding())
        setOuterWidth(this, twips(m_wide ? WideTwips : NarrowTwips));
}

void StatsWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        m_close->click();
    else
        QWidget::keyPressEvent(event);
}

void StatsWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    auto line = [&](int x1, int y1, int x2, int y2) {
        painter.drawLine(twips(x1), twips(y1), twips(x2), twips(y2));
    };
    // The table's grid.
    line(120, 653, 120, 2813);
    line(1920, 653, 1920, 2820);
    line(2640, 173, 2640, 2813);
    line(3960, 173, 3960, 2813);
    line(2640, 180, 3960, 180);
    for (int y : {653, 1133, 1613, 2093, 2813})
        line(120, y, 3960, y);
    // The graph's axes.
    line(5280, 360, 5280, 2400);
    line(4320, 2400, 6840, 2400);
}
