#include "core/historycommand.h"

#include "engine/historyreport.h"
#include "engine/labhistory.h"
#include "engine/labwords.h"

namespace {

const QString HistoryOption = QStringLiteral("history");

} // namespace

void addHistoryOption(QCommandLineParser &parser)
{
    parser.addOption({HistoryOption,
                      QStringLiteral("Says what a toss history (\"Virolo v2 tosses.csv\") shows of the player's "
                                     "guesses, and ends with its verdict."),
                      QStringLiteral("FILE")});
}

bool historyRequested(const QCommandLineParser &parser)
{
    return parser.isSet(HistoryOption);
}

int runHistoryCommand(const QCommandLineParser &parser, QTextStream &out, QTextStream &err)
{
    const QString path = parser.value(HistoryOption);
    HistoryScan scan(path);
    if (path.isEmpty() || scan.update() == TossHistoryFollower::Read::Unreadable) {
        err << "virolo: cannot read the toss history \"" << path
            << "\": " << (path.isEmpty() ? QStringLiteral("no file named") : scan.file().errorString()) << Qt::endl;
        return 2;
    }
    HistoryAnalysis analysis = scan.tally().analysis();
    // The file is read once and for all: a last line without its end was torn.
    if (scan.file().unfinishedBytes() > 0)
        ++analysis.skippedLines;
    for (const QString &line : historyReport(analysis, plainEnglishLabWording()))
        out << line << '\n';
    out << "verdict: " << verdictName(judgeGuesses(analysis).verdict) << '\n';
    return 0;
}
