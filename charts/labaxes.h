#pragma once

#include <QList>
#include <QLocale>
#include <QString>

// The arithmetic of the lab's axes, apart from the charts that draw them.

// The smallest of 1, 2, 5, 10, 20, 50... that is at least value (1 at the least).
double roundStepAbove(double value);

// The decades the n axis shows: the smallest k of at least 1 with 10^k ≥ n.
int decadesFor(quint64 n);

// The label of n = 10^k on the n axis: written out up to 10 000, then as a
// power of ten, short enough for the projector's large text.
QString decadeLabel(int k, const QLocale &locale);

// The part of the n axis in view: zoom steps each take the last decade away,
// down to the first ten tosses.
struct NAxisView
{
    bool linear = false; // x = n, rather than x = log10 n
    double min = 0;      // in x
    double max = 1;
    quint64 shownN = 10; // the largest n in view

    bool operator==(const NAxisView &) const = default;
};

// The view of an axis reaching n, zoomed in by zoom steps (clamped to what
// the run has), with a little room before n = 1 so that the first toss's
// mark stands clear of the axis.
NAxisView nAxisView(quint64 n, bool linear, int zoom);

// How many zoom steps the run allows: one fewer than its decades.
int largestZoom(quint64 n);

// A label of the n axis and its place in x.
struct NAxisLabel
{
    double x = 0;
    QString text;

    bool operator==(const NAxisLabel &) const = default;
};

// The labels of a view, at most maxLabels of them: powers of ten on the
// logarithmic axis (every other one, or fewer, when they would crowd), round
// steps on the linear one.
QList<NAxisLabel> nAxisLabels(const NAxisView &view, int maxLabels, const QLocale &locale);
