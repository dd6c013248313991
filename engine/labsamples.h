#pragma once

#include "engine/labfigures.h"
#include "engine/labgenerator.h"
#include "engine/labrun.h"
#include "engine/wording.h"

#include <QList>
#include <QPointF>

// Many samples at once, for the sampling lesson: K samples of n tosses each,
// drawn from the stream of one seed, so that sample i holds tosses
// (i − 1)·n + 1 … i·n of the simulated run with that seed. Each sample's
// share of Face falls inside the closed 95 % interval p ± 1.96·√(p(1−p)/n),
// or not: about 95 % of them do.
//
// A value owned by one thread at a time, like LabRun.
class LabSamples
{
public:
    LabSamples(quint64 seed, int percentFace, quint64 sampleSize);

    // Draws count more samples, or fewer when limits say so: the stop flag
    // is looked at before each sample and every LabRun::TossChunk tosses
    // within one, the deadline every LabRun::TossChunk tosses. A sample cut
    // short is finished by the next call. Returns how many were finished.
    quint64 draw(quint64 count, TossLimits limits = {});

    quint64 seed() const { return m_seed; }
    int percentFace() const { return m_percentFace; }
    quint64 sampleSize() const { return m_sampleSize; }

    // The Faces of each finished sample, in order.
    const QList<quint64> &faces() const { return m_faces; }
    quint64 count() const { return quint64(m_faces.size()); }
    // Tosses drawn so far, those of a sample not yet finished included.
    quint64 tossesDrawn() const { return count() * m_sampleSize + m_tossedInSample; }
    double share(qsizetype sample) const { return double(m_faces[sample]) / double(m_sampleSize); }

    // The closed interval, in whole Faces, and how many samples fall in it.
    FaceRange interval() const { return m_interval; }
    bool isInside(qsizetype sample) const { return m_interval.contains(m_faces[sample]); }
    quint64 inside() const { return m_inside; }

private:
    quint64 m_seed;
    int m_percentFace;
    quint64 m_sampleSize;
    quint64 m_bound;
    Xoshiro256StarStar m_generator;
    FaceRange m_interval;

    quint64 m_tossedInSample = 0; // of the sample being drawn
    quint64 m_facesInSample = 0;
    QList<quint64> m_faces;
    quint64 m_inside = 0;
};

// The samples' shares as a histogram, with the normal curve that they follow
// over it, both in shares (fractions) and samples per bin. The bins hold the
// same number of whole Face counts each, so that none is favoured.
struct SampleHistogram
{
    double binWidth = 0;      // in share
    QList<QPointF> bins;      // x: the share where a bin starts, y: its samples
    QList<QPointF> normalCurve; // samples per bin that the normal law expects
};

SampleHistogram sampleHistogram(const LabSamples &samples);

// "1000 samples of n = 1000 · inside the 95% interval 46.90%–53.10%: 951
// (95.1%)", in the words' language and locale.
QString samplesSummary(const LabSamples &samples, const Wording &words);
