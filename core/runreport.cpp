#include "core/runreport.h"

#include <cmath>

namespace {

// The pace is measured over this much of the run before the estimate.
constexpr qint64 MeasureMs = 100;
constexpr qint64 ProgressEveryMs = 500;

} // namespace

RunReport::RunReport(QTextStream &err, quint64 total, bool onTerminal)
    : m_err(err),
      m_total(total),
      m_onTerminal(onTerminal),
      m_estimated(total <= EstimatedFrom)
{
    m_clock.start();
}

void RunReport::update(quint64 done)
{
    const qint64 elapsedMs = m_clock.elapsed();
    if (done == 0 || elapsedMs == 0)
        return;
    const double perSecond = double(done) / (double(elapsedMs) / 1000);
    const double secondsLeft = double(m_total - done) / perSecond;
    if (!m_estimated && elapsedMs >= MeasureMs && done < m_total) {
        m_estimated = true;
        m_err << "virolo: " << QString::number(m_total) << " tosses take about "
              << durationText(double(m_total) / perSecond) << " at this pace ("
              << QString::number(perSecond / 1e6, 'f', 0)
              << " million a second); Ctrl+C stops them and keeps what was tossed" << Qt::endl;
    }
    if (m_onTerminal && elapsedMs - m_lastProgressMs >= ProgressEveryMs && done < m_total) {
        m_lastProgressMs = elapsedMs;
        m_progressShown = true;
        m_err << "\rvirolo: " << QString::number(100.0 * double(done) / double(m_total), 'f', 1)
              << "% done, about " << durationText(secondsLeft) << " left   " << Qt::flush;
    }
}

void RunReport::end()
{
    if (m_progressShown)
        m_err << '\r' << QString(60, u' ') << '\r' << Qt::flush;
}

QString durationText(double seconds)
{
    const auto rounded = [](double value, const char *unit) {
        return QStringLiteral("%1 %2").arg(qlonglong(std::max(1.0, std::round(value)))).arg(QLatin1String(unit));
    };
    if (seconds < 90)
        return rounded(seconds, "s");
    if (seconds < 90 * 60)
        return rounded(seconds / 60, "min");
    if (seconds < 36 * 3600)
        return rounded(seconds / 3600, "h");
    if (seconds < 730 * 86400)
        return rounded(seconds / 86400, "days");
    return rounded(seconds / (365.25 * 86400), "years");
}
