#pragma once

#include <QList>

#include <optional>

// A run of the simulated coin as it can be tossed again exactly: its seed,
// its probability and how far it went; and the samples drawn from the same
// stream: how many, of how many tosses each.
struct LabRunMark
{
    quint64 seed = 0;
    int percentFace = 50;
    quint64 n = 0;
    quint64 sampleCount = 100;
    quint64 sampleSize = 1000;

    bool operator==(const LabRunMark &) const = default;
};

// The runs that keys replaced (a new seed, another p, other samples), latest
// last, so that Ctrl+Z brings each back in turn. The oldest go once there are Depth.
class LabUndo
{
public:
    static constexpr qsizetype Depth = 20;

    void keep(const LabRunMark &replaced);
    std::optional<LabRunMark> takeLast();
    bool isEmpty() const { return m_marks.isEmpty(); }
    qsizetype size() const { return m_marks.size(); }

private:
    QList<LabRunMark> m_marks;
};
