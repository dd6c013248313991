#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

// What a long command says on stderr while it tosses: for more than 10^9
// tosses, first an estimate of the time they take at the pace just
// measured; then, when stderr is a terminal, a line that says the share done
// and the time left, rewritten in place.
class RunReport
{
public:
    RunReport(QTextStream &err, quint64 total, bool onTerminal);

    // After each slice of work, with the tosses done so far.
    void update(quint64 done);
    // Clears the progress line.
    void end();

    static constexpr quint64 EstimatedFrom = 1000000000;

private:
    QTextStream &m_err;
    quint64 m_total;
    bool m_onTerminal;
    bool m_estimated;
    bool m_progressShown = false;
    QElapsedTimer m_clock;
    qint64 m_lastProgressMs = 0;
};

// "40 s", "12 min", "5 h", "3 days", "40 years": rounded, for a person.
QString durationText(double seconds);
