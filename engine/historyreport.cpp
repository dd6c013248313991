#include "engine/historyreport.h"

#include "engine/longestrun.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SignificanceLevel = 0.05;

// The log of C(n, k) / 2^n. lgamma_r rather than lgamma, which sets a global.
double logHalfBinomial(quint64 k, quint64 n)
{
    int sign = 0;
    return ::lgamma_r(double(n) + 1, &sign) - ::lgamma_r(double(k) + 1, &sign)
        - ::lgamma_r(double(n - k) + 1, &sign) - double(n) * std::log(2.0);
}

} // namespace

double twoSidedBinomialHalf(quint64 k, quint64 n)
{
    if (n == 0)
        return 1;
    // The distribution is symmetric: twice the lower tail of the nearer side,
    // summed from its end down while the terms still count.
    const quint64 near = std::min(k, n - k);
    double term = std::exp(logHalfBinomial(near, n));
    double tail = 0;
    for (quint64 j = near;; --j) {
        tail += term;
        if (j == 0 || term <= tail * 1e-17)
            break;
        term *= double(j) / double(n - j + 1); // P(j − 1) / P(j)
    }
    return std::min(1.0, 2 * tail);
}

GuessJudgement judgeGuesses(const HistoryAnalysis &analysis)
{
    GuessJudgement judgement;
    judgement.againstRun = analysis.againstRun.guesses;
    judgement.guesses = analysis.againstRun.guesses + analysis.withRun.guesses;
    if (judgement.guesses < GuessesToJudge) {
        judgement.moreNeeded = GuessesToJudge - judgement.guesses;
        return judgement;
    }
    judgement.pValue = twoSidedBinomialHalf(judgement.againstRun, judgement.guesses);
    if (judgement.pValue > SignificanceLevel)
        judgement.verdict = GuessVerdict::None;
    else if (2 * judgement.againstRun > judgement.guesses)
        judgement.verdict = GuessVerdict::Fallacy;
    else
        judgement.verdict = GuessVerdict::HotHand;
    return judgement;
}

QString verdictName(GuessVerdict verdict)
{
    switch (verdict) {
    case GuessVerdict::TooFew:
        return QStringLiteral("too-few");
    case GuessVerdict::None:
        return QStringLiteral("none");
    case GuessVerdict::Fallacy:
        return QStringLiteral("fallacy");
    case GuessVerdict::HotHand:
        return QStringLiteral("hot-hand");
    }
    return {};
}

QStringList historyReport(const HistoryAnalysis &analysis, const Wording &words, HistoryDetail detail)
{
    const bool whole = detail == HistoryDetail::Whole;
    const QLocale &locale = words.locale();
    const auto number = [&](quint64 value) { return wholeNumberText(locale, value); };
    const auto percent = [&](double share) { return percentWords(words, share, 1); };

    QStringList lines;
    if (analysis.all.guesses == 0) {
        lines << words.text(QStringLiteral("HistoVide"));
    } else {
        lines << words.text(QStringLiteral("HistoJustes"))
                     .arg(number(analysis.all.right), number(analysis.all.guesses), percent(analysis.all.rate()),
                          percent(analysis.funnel.low), percent(analysis.funnel.high));

        const GuessJudgement judgement = judgeGuesses(analysis);
        const HitCount afterRuns{analysis.againstRun.right + analysis.withRun.right, judgement.guesses};
        if (whole && afterRuns.guesses == 0) {
            lines << words.text(QStringLiteral("HistoApresSerieAucun")).arg(number(RunBeforeGuess));
        } else if (whole) {
            lines << words.form(QStringLiteral("HistoApresSerie"), judgement.againstRun)
                         .arg(number(RunBeforeGuess), number(judgement.againstRun), number(afterRuns.guesses),
                              percent(double(judgement.againstRun) / double(afterRuns.guesses)));
        }
        switch (judgement.verdict) {
        case GuessVerdict::TooFew:
            lines << words.counted(QStringLiteral("HistoVerdictTropPeu"), judgement.moreNeeded);
            break;
        case GuessVerdict::None:
            lines << words.text(QStringLiteral("HistoVerdictAucun"));
            break;
        case GuessVerdict::Fallacy:
            lines << words.text(QStringLiteral("HistoVerdictErreur"));
            break;
        case GuessVerdict::HotHand:
            lines << words.text(QStringLiteral("HistoVerdictMainChaude"));
            break;
        }
        if (!whole)
            return lines;
        if (afterRuns.guesses > 0) {
            const ShareFunnel chance = shareFunnel(0.5, afterRuns.guesses);
            lines << words.form(QStringLiteral("HistoResultat"), afterRuns.right)
                         .arg(number(afterRuns.right), number(afterRuns.guesses), percent(afterRuns.rate()),
                              percent(chance.low), percent(chance.high));
        }
        lines << words.text(QStringLiteral("HistoPlusLongueAttendue"))
                     .arg(number(analysis.longestRightStreak),
                          locale.toString(expectedLongestRun(0.5, analysis.all.guesses, RunsOf::OneSide), 'f', 1));
    }
    if (whole && analysis.skippedLines > 0)
        lines << words.counted(QStringLiteral("HistoLignesIgnorees"), analysis.skippedLines);
    return lines;
}
