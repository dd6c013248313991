#pragma once

#include "lab/labworker.h"

#include <QObject>

class QAction;
class QWidget;

// The lab window's keys. Letters and function keys are shortcuts of the
// whole window; the top-row digits go by the key's place (labkeys.h), Enter
// presses the focused button as Space does, and Space on a chart tosses.
// Each asks the window by a signal; the window decides.
class LabKeyboard : public QObject
{
    Q_OBJECT
public:
    explicit LabKeyboard(QWidget *window);

    // Off while the window has no run to export, or no picture.
    void setExportsEnabled(bool csv, bool png);

signals:
    void batchChosen(int index);
    void tossPressed();
    void runPressed();
    void slowPressed();
    void newRunPressed();
    void undoPressed();
    void probabilityStepped(int hundredths);
    void sourceChosen(LabSource source);
    void sampleCountStepped(int steps);
    void csvPressed();
    void pngPressed();
    void projectorToggled();
    void controlsToggled();
    void helpPressed();
    void chartCycled();
    void nScaleToggled();
    void zoomStepped(int steps); // 0: back to all of n
    void escapePressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addKey(const char *name, const QList<QKeySequence> &keys);
    bool pressKey(QWidget *focus, const class QKeyEvent *key);

    QWidget *m_window;
    QAction *m_csvKey = nullptr;
    QAction *m_pngKey = nullptr;
};
