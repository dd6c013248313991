/*
 * Turns a class record that was read back into the export CSV. It writes comment lines naming the
 * class, then a header, then one row for each kept toss with the running count of faces and the
 * funnel for that count.
 */
#include "classroom/classexport.h"

#include "engine/labfigures.h"

#include <QSet>

namespace {

QByteArray cell(const QString &text, QChar separator)
{
    // A name that starts with one of these gets an apostrophe in front, then csvField quotes it if
    // it holds the separator: "=1+1" becomes "'=1+1".
    static const QString formulaStarts = QStringLiteral("=+-@");
    return csvField(!text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text, separator)
        .toUtf8();
}

} // namespace

QByteArray classExportText(const ClassRecord &record, const CsvStyle &style)
{
    CsvText csv(style);
    csv.comment(QStringLiteral("class %1 with the seed %2").arg(record.opening.code).arg(record.opening.seed).toUtf8());
    csv.comment("the tosses of the pupils not removed in the order counted: share = faces / n and"
                " funnel = 0.5 +- 1.96 * sqrt(0.25 / n)");
    csv.row({"n", "time", "pupil", "guess", "side", "right", "coin", "faces", "share", "funnel_low", "funnel_high"});

    const QChar separator = QLatin1Char(style.separator);
    // A removal drops every toss of that pupil, including those made before the removal, and n
    // counts only what remains. After three kept tosses with two faces, the share is 2 / 3.
    const QSet<QString> removed(record.removed.cbegin(), record.removed.cend());
    quint64 n = 0;
    quint64 faces = 0;
    for (const ClassTossLine &toss : record.tosses) {
        if (removed.contains(toss.pupil))
            continue;
        ++n;
        faces += toss.side == CoinSide::Face ? 1 : 0;
        const ShareFunnel funnel = shareFunnel(0.5, n);
        csv.row({CsvText::number(n), utcTimeText(toss.utcMs).toUtf8(), cell(toss.pupil, separator),
                 sideWord(toss.guess).toUtf8(), sideWord(toss.side).toUtf8(), toss.right() ? "1" : "0",
                 modeWord(toss.coin).toUtf8(), CsvText::number(faces), csv.number(double(faces) / double(n)),
                 csv.number(funnel.low), csv.number(funnel.high)});
    }
    return csv.text();
}
