// What the lab window's keys and controls do to the samples: K samples of n
// tosses each from the simulated coin's seed and p, drawn again whenever one
// of them changes. A key that replaces the samples keeps them, so that Ctrl+Z
// brings them back.
#include "lab/labwindow.h"

#include "lab/labaccessible.h"
#include "lab/labkeys.h"

#include <algorithm>

void LabWindow::drawSamples()
{
    m_session.showSamples(*m_state.seed, m_state.percentFace, m_state.sampleCount, m_state.sampleSize);
    updateControls();
}

void LabWindow::replaceSamples(quint64 count, quint64 size)
{
    count = std::clamp(count, FewestSamples, MostSamples);
    size = std::clamp(size, SmallestSampleSize, LargestSampleSize);
    if (count != m_state.sampleCount || size != m_state.sampleSize) {
        m_undo.keep(currentMark());
        m_state.sampleCount = count;
        m_state.sampleSize = size;
        drawSamples();
    }
    // What the samples are now, also when the key changed nothing.
    sayWhenAnswered({});
}

// A press stops a long drawing; otherwise it draws new samples, from a new seed.
void LabWindow::tossOrStopSamples()
{
    if (m_session.isBusy()) {
        m_session.stop();
        sayWhenAnswered({});
        return;
    }
    newRun();
}

void LabWindow::stepSampleCount(int steps)
{
    if (showsSamples())
        replaceSamples(::stepSampleCount(m_state.sampleCount, steps), m_state.sampleSize);
}

void LabWindow::applySampleCount(quint64 count)
{
    if (showsSamples())
        replaceSamples(count, m_state.sampleSize);
}

void LabWindow::applySampleSize(quint64 size)
{
    if (showsSamples())
        replaceSamples(m_state.sampleCount, size);
}
