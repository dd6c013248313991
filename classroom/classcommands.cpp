// The teacher's commands in the classroom's window: each key and button ends here.
#include "classroom/classwindow.h"

#include "charts/labcharts.h"
#include "charts/projectorlook.h"
#include "charts/pupilscatter.h"
#include "classroom/classcontrols.h"
#include "classroom/liveclass.h"
#include "classroom/joinbox.h"
#include "classroom/pupillist.h"
#include "engine/wholefile.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>

// Each command runs on the class's thread; the window shows what it did at
// its next view.
void ClassWindow::setMode(ClassMode mode)
{
    m_class->setMode(mode);
}

void ClassWindow::togglePause()
{
    if (m_view.paused)
        m_failure.clear();
    m_class->setPaused(!m_view.paused);
}

void ClassWindow::removeChosenPupil()
{
    const int pupil = m_pupils->chosenPupil();
    if (pupil < 0 || m_view.ended)
        return;
    QString name;
    for (const PupilLine &line : std::as_const(m_view.pupils)) {
        if (line.number == pupil)
            name = line.name;
    }
    if (m_host.ask && !m_host.ask(text("Titre"), text("QuestionRetirer").arg(name)))
        return;
    m_class->removePupil(pupil);
}

void ClassWindow::endClass()
{
    if (!m_class->start().open || m_view.ended)
        return;
    if (m_host.ask && !m_host.ask(text("Titre"), text("QuestionTerminer")))
        return;
    m_class->end();
    m_stoppedListening = true;
}

// The class's own file is the record: the export is made from it, so that
// it holds exactly the tosses that were counted.
void ClassWindow::exportCsv(CsvForm form)
{
    if (!m_class->start().open || !m_host.askSavePath)
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString name = QStringLiteral("virolo-class-%1%2.csv")
                             .arg(m_class->start().code, form == CsvForm::Spreadsheet ? QStringLiteral("-spreadsheet")
                                                                                  : QString());
    const QString path = m_host.askSavePath(text(form == CsvForm::Spreadsheet ? "ExportTableur" : "ExportCsv"),
                                            QDir(folder).filePath(name), text("FiltreCsv"));
    if (path.isEmpty())
        return;
    const QLocale locale = m_host.locale ? m_host.locale() : QLocale();
    QString error;
    const QByteArray csv = classExportText(readClassFile(m_class->start().filePath), csvStyle(form, locale));
    if (!writeWholeFile(path, csv, &error)
        && m_host.inform)
        m_host.inform(text("Titre"), text("ExportEchec") + QStringLiteral("\r\n") + path + QStringLiteral("\r\n")
                                         + error);
}

void ClassWindow::setProjector(bool on)
{
    if (on == m_projector)
        return;
    m_projector = on;
    if (on)
        m_normalGeometry = saveGeometry();
    // The side column goes before the large text comes: with its controls in
    // that text, the window would ask for more than the screen, and a window
    // manager would refuse it the full screen.
    if (on)
        m_side->hide();
    // First the window's font, which the charts' own follows.
    setProjectorLook(this, on, m_normalGeometry);
    m_charts->setProjector(on);
    m_scatter->setProjector(on);
    // On the projector the room goes to the class; the keys still work.
    arrangeFor(on);
    // The charts say what the summary says; it stays their description.
    m_summary->setVisible(!on);
    setNamesShown(!on);
    forgetShown();
    updateControls();
}

void ClassWindow::leaveProjector()
{
    if (m_projector)
        setProjector(false);
    else if (isFullScreen())
        setWindowState(windowState() & ~Qt::WindowFullScreen);
}

void ClassWindow::setNamesShown(bool shown)
{
    m_namesShown = shown;
    m_scatter->setNamesShown(shown);
    updateControls();
}

void ClassWindow::setJoinBoxShown(bool shown)
{
    m_joinBoxShown = shown;
    m_joinBox->setVisible(shown);
    updateControls();
}

void ClassWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else if (event->type() == QEvent::WindowStateChange && m_projector && !isFullScreen())
        setProjector(false);
    QWidget::changeEvent(event);
}

// Closing the window stops the server; the class itself is not ended, and
// comes back with the next opening within its twelve hours.
void ClassWindow::closeEvent(QCloseEvent *event)
{
    m_refreshTimer.stop();
    m_class->stopListening();
    m_stoppedListening = true;
    event->accept();
}
