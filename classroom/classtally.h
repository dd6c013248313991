#pragma once

#include "classroom/classprotocol.h"
#include "engine/labhistory.h"
#include "engine/labrun.h"
#include "engine/playedtoss.h"

#include <QList>
#include <QString>

#include <array>

// The class's counts: each pupil's, and the class's pooled in the order the
// tosses were counted. A pupil who was removed keeps their tosses in the
// class's file, but no longer counts in what the class is shown.
class ClassTally
{
public:
    ClassTally();

    // A new pupil, with no toss yet; returns their number.
    int addPupil(const QString &name);
    int pupilCount() const { return int(m_pupils.size()); }
    const QString &name(int pupil) const { return m_pupils.at(pupil).name; }
    bool isRemoved(int pupil) const { return m_pupils.at(pupil).removed; }
    const PupilCounts &counts(int pupil) const { return m_pupils.at(pupil).counts; }

    // A toss counted at utcMs.
    void count(int pupil, const PlayedToss &toss, qint64 utcMs);
    void remove(int pupil);

    // The tosses of the pupils not removed.
    quint64 total() const { return m_pooled.n(); }
    quint64 inLastMinute(qint64 nowUtcMs) const;
    const LabRun &pooled() const { return m_pooled; }

    // The pupils' guesses, each pupil's analysed on their own (the runs a
    // pupil saw are those of their own coin), added up.
    HistoryAnalysis guesses();

    // Changes with every toss counted, pupil added or removed.
    quint64 version() const { return m_version; }

private:
    struct Pupil
    {
        QString name;
        bool removed = false;
        PupilCounts counts;
        QList<PlayedToss> tosses;
        HistoryAnalysis analysis; // of tosses, when analysedTosses == tosses.size()
        qsizetype analysedTosses = 0;
    };
    struct Second
    {
        qint64 second = -1;
        quint64 tosses = 0;
    };

    void rebuildPooled();

    QList<Pupil> m_pupils;
    // Every toss in the order counted: the pupil's number times two, plus one for Face.
    QList<quint32> m_order;
    LabRun m_pooled;
    std::array<Second, 60> m_seconds{};
    quint64 m_version = 0;
};
