/*
 * Fills the lab's three sentences with the class's summed guesses, formatted in the words' locale,
 * and joins them one per line.
 */
#include "classroom/classverdict.h"

QString classVerdictText(const HistoryAnalysis &guesses, const Wording &labWords)
{
    const QLocale &locale = labWords.locale();
    const auto percent = [&](double share) {
        return labWords.text(QStringLiteral("SommairePourcent")).arg(locale.toString(100 * share, 'f', 1));
    };
    const auto rate = [&](const HitCount &hits) {
        // With no guesses the rate shows a dash; otherwise the share goes into SommairePourcent
        // with one decimal, so 0.5234 gives 52.3.
        return hits.guesses == 0 ? QStringLiteral("–") : percent(hits.rate());
    };
    const auto number = [&](quint64 value) { return locale.toString(value); };
    const QString all = labWords.text(QStringLiteral("HistoJustes"))
                            .arg(number(guesses.all.right), number(guesses.all.guesses), rate(guesses.all),
                                 percent(guesses.funnel.low), percent(guesses.funnel.high));
    const QString runs = labWords.text(QStringLiteral("HistoSerie"))
                             .arg(number(RunBeforeGuess))
                             .arg(number(guesses.againstRun.right), number(guesses.againstRun.guesses),
                                  rate(guesses.againstRun), number(guesses.withRun.right),
                                  number(guesses.withRun.guesses), rate(guesses.withRun));
    const QString streak = labWords.text(QStringLiteral("HistoPlusLongue")).arg(number(guesses.longestRightStreak));
    return all + u'\n' + runs + u'\n' + streak;
}
