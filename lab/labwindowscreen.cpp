// The lab window on its screen: its size within the screen, and the
// projector, where the charts take the height of the screen, the text stands
// in a column beside them, and the controls show over them when called.
#include "lab/labwindow.h"

#include "charts/labcharts.h"
#include "charts/projectorlook.h"
#include "charts/samplecharts.h"
#include "lab/labcontrols.h"
#include "lab/lablayout.h"
#include "lab/labstrip.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace {

// The session's chart points a decade: fewer on the projector, whose thick
// lines cost more to draw.
constexpr double PointsPerDecade = 50;
constexpr double ProjectorPointsPerDecade = 25;

// On the projector the controls called by the mouse hide again this long
// after it last moved, unless the keyboard is in them.
constexpr qint64 ControlsStayMs = 3000;
constexpr int CursorWatchMs = 250;

} // namespace

// Outside the projector the text stands under the charts; on it, in a
// column of its own beside them, and the controls leave the layout.
void LabWindow::arrange(bool projector)
{
    for (QBoxLayout *layout : {m_main, m_sideLayout}) {
        while (QLayoutItem *item = layout->takeAt(0))
            delete item;
    }
    m_main->addWidget(m_charts, 1);
    m_main->addWidget(m_sampleCharts, 1);
    m_main->addWidget(m_empty, 1);
    QBoxLayout *text = m_main;
    for (QWidget *part : {static_cast<QWidget *>(m_strip), static_cast<QWidget *>(m_history),
                          static_cast<QWidget *>(m_summary)})
        text->addWidget(part);
    if (projector) {
        m_sideLayout->addStretch(1);
        m_side->setFixedWidth(projectorColumnWidth(screen()->geometry().width()));
        m_outer->removeWidget(m_controls);
        m_outer->setContentsMargins(4, 4, 4, 4);
        m_main->setSpacing(2);
    } else {
        if (m_outer->indexOf(m_controls) < 0)
            m_outer->insertWidget(0, m_controls);
        m_controls->setAutoFillBackground(false);
        const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
        m_outer->setContentsMargins(margin, margin, margin, margin);
        m_main->setSpacing(-1);
    }
    m_side->setVisible(false);
    showControls(!projector);
}

void LabWindow::setProjector(bool on)
{
    if (on == m_projector)
        return;
    const bool controlsHadFocus = m_controls->hasFocusInside();
    m_projector = on;
    m_state.projector = on;
    // Kept apart, so that leaving the projector, and the next opening, find
    // the window where it was.
    if (on)
        m_normalGeometry = saveGeometry();
    setProjectorLook(this, on, m_normalGeometry, [this] { fitToScreen(); });
    m_charts->setProjector(on);
    m_sampleCharts->setProjector(on);
    m_session.setPointsPerDecade(on ? ProjectorPointsPerDecade : PointsPerDecade);
    arrange(on);
    showView();
    if (on && controlsHadFocus)
        shownChartWidgets().first()->setFocus();

    if (on) {
        m_cursorWatch.setInterval(CursorWatchMs);
        connect(&m_cursorWatch, &QTimer::timeout, this, &LabWindow::followCursor, Qt::UniqueConnection);
        m_lastCursor = QCursor::pos();
        m_cursorWatch.start();
    } else {
        m_cursorWatch.stop();
    }
    if (isVisible())
        sayWhenAnswered(text(on ? "OralProjecteur" : "OralFenetre"));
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

bool LabWindow::controlsShown() const
{
    return m_controls->isVisible();
}

void LabWindow::toggleControls()
{
    if (m_projector)
        showControls(!controlsShown());
}

// On the projector the controls lie over the top of the charts, which keep
// their size; outside it they stand in the layout, always shown.
void LabWindow::showControls(bool shown)
{
    if (!m_projector) {
        m_controls->show();
        return;
    }
    m_controls->setAutoFillBackground(true);
    if (shown) {
        placeControls();
        m_controls->raise();
        m_controls->show();
        m_sinceCursorMoved.start();
    } else {
        const bool hadFocus = m_controls->hasFocusInside();
        m_controls->hide();
        if (hadFocus) {
            const int shown = showsSamples() ? m_sampleCharts->shownChart() : m_charts->shownChart();
            shownChartWidgets().at(std::max(shown, 0))->setFocus();
        }
    }
}

void LabWindow::placeControls()
{
    if (m_projector)
        m_controls->setGeometry(0, 0, width(), m_controls->heightForWidth(width()));
}

// The mouse calls the controls on the projector; they go again once it rests.
void LabWindow::followCursor()
{
    const QPoint cursor = QCursor::pos();
    if (cursor != m_lastCursor) {
        m_lastCursor = cursor;
        if (!controlsShown())
            showControls(true);
        m_sinceCursorMoved.start();
        return;
    }
    const bool resting = m_sinceCursorMoved.isValid() && m_sinceCursorMoved.elapsed() > ControlsStayMs;
    if (controlsShown() && resting && !m_controls->hasFocusInside()
        && !m_controls->rect().contains(m_controls->mapFromGlobal(cursor)))
        showControls(false);
}

void LabWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

// What the window's frame adds around it: known once shown, guessed before.
QMargins LabWindow::frameMargins() const
{
    if (isVisible() && frameGeometry() != geometry()) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return {4, title + 4, 4, 4};
}

// Never larger than the screen: a saved size from a larger screen, or an
// absurd one, is brought within it, and the charts' minimum gives way on a
// small screen (or at a large scale) so that the rest still fits.
void LabWindow::fitToScreen()
{
    if (m_projector || isFullScreen())
        return;
    const QRect available = screen()->availableGeometry();
    const QMargins frame = frameMargins();
    // Room for the three charts of a run, whichever source is shown.
    const int charts = int(m_charts->chartWidgets().size());
    const int room = available.height() - frame.top() - frame.bottom();
    const QList<QWidget *> shown = shownChartWidgets();
    const int chartsNow = shown.first()->minimumHeight() * int(shown.size());
    // The controls wrap onto as many lines as the width needs.
    const int width = std::min(geometry().width(), available.width() - frame.left() - frame.right());
    const int rest = layout()->minimumHeightForWidth(width) - chartsNow;
    const int chartMinimum = chartMinimumHeight(room, rest, charts);
    m_charts->setChartMinimumHeight(chartMinimum);
    m_sampleCharts->setChartMinimumHeight(chartMinimum);
    const QRect fitted = fitOnScreen(geometry(), available, frame);
    if (fitted != geometry())
        setGeometry(fitted);
}

QSize LabWindow::firstSizeOnScreen() const
{
    return firstSize(screen()->availableGeometry(), frameMargins());
}

QList<QWidget *> LabWindow::shownChartWidgets() const
{
    return showsSamples() ? m_sampleCharts->chartWidgets() : m_charts->chartWidgets();
}
