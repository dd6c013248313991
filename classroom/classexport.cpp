#include "classroom/classexport.h"

#include "engine/labfigures.h"

#include <QSet>

namespace {

QString cell(const QString &text, QChar separator)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    return csvField(!text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text, separator);
}

} // namespace

QByteArray classExportText(const ClassRecord &record, const CsvStyle &style)
{
    const QChar separator = QLatin1Char(style.separator);
    const auto number = [&style](double value) {
        QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
        return style.decimal == u"." ? text : text.replace(u'.', style.decimal);
    };

    QString text;
    if (style.byteOrderMark)
        text += QChar(0xFEFF);
    text += QStringLiteral("# class %1 with the seed %2\n").arg(record.opening.code).arg(record.opening.seed);
    text += QStringLiteral("# the tosses of the pupils not removed in the order counted: share = faces / n and"
                           " funnel = 0.5 +- 1.96 * sqrt(0.25 / n)\n");
    const QStringList header = {QStringLiteral("n"),     QStringLiteral("time"),   QStringLiteral("pupil"),
                                QStringLiteral("guess"), QStringLiteral("side"),   QStringLiteral("right"),
                                QStringLiteral("coin"),  QStringLiteral("faces"),  QStringLiteral("share"),
                                QStringLiteral("funnel_low"), QStringLiteral("funnel_high")};
    text += header.join(separator) + u'\n';

    const QSet<QString> removed(record.removed.cbegin(), record.removed.cend());
    quint64 n = 0;
    quint64 faces = 0;
    for (const ClassTossLine &toss : record.tosses) {
        if (removed.contains(toss.pupil))
            continue;
        ++n;
        faces += toss.side == CoinSide::Face ? 1 : 0;
        const ShareFunnel funnel = shareFunnel(0.5, n);
        const QStringList row = {QString::number(n), utcTimeText(toss.utcMs), cell(toss.pupil, separator),
                                 sideWord(toss.guess), sideWord(toss.side), toss.right() ? QStringLiteral("1") : QStringLiteral("0"),
                                 modeWord(toss.coin), QString::number(faces), number(double(faces) / double(n)),
                                 number(funnel.low), number(funnel.high)};
        text += row.join(separator) + u'\n';
    }
    return text.toUtf8();
}
