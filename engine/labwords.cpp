/*
 * Holds the lab's English sentences in a table keyed by name, built on the first lookup.
 * plainEnglishLabWording pairs that lookup with the C locale, so numbers are written the C
 * locale's way. The texts use %1, %2 … as the places where callers fill in numbers and
 * percentages.
 */
#include "engine/labwords.h"

#include <QHash>

QString labEnglishText(const QString &key)
{
    // A static local is initialised once, on the first call, even if several threads call at the
    // same time. Texts that contain | hold two forms, a singular before the bar and a plural after
    // it; a caller such as samplesSummary names the count that picks between them. Keys without a
    // bar have a single form.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("PhraseN"), QStringLiteral("n = %1")},
        {QStringLiteral("PhraseFaces"), QStringLiteral("heads %1 (%2)")},
        {QStringLiteral("SommairePourcent"), QStringLiteral("%1%")},
        {QStringLiteral("PhraseEntonnoir"), QStringLiteral("95% funnel at each n: %1–%2")},
        {QStringLiteral("PhraseHorsEntonnoir"),
         QStringLiteral("outside it at %1 of %2 checkpoint (%3)|outside it at %1 of %2 checkpoints (%3)")},
        {QStringLiteral("PhraseEcartDemi"), QStringLiteral("heads − n/2 = %1")},
        {QStringLiteral("PhraseEcartP"), QStringLiteral("heads − n·p = %1")},
        {QStringLiteral("PhraseSerie"), QStringLiteral("current run %1")},
        {QStringLiteral("PhraseLongue"), QStringLiteral("longest %1 (expected ≈ %2)")},
        {QStringLiteral("HistoVide"),
         QStringLiteral("Your toss history is empty: play a few tosses in the main window, then come back here.")},
        {QStringLiteral("HistoJustes"),
         QStringLiteral("Right guesses: %1 of %2 (%3) · by pure chance, 95% of players score between %4 and %5")},
        {QStringLiteral("HistoApresSerie"),
         QStringLiteral("After a run of %1 or more of the same side, you bet against the run %2 time out of %3 "
                        "(%4).|After a run of %1 or more of the same side, you bet against the run %2 times out "
                        "of %3 (%4).")},
        {QStringLiteral("HistoApresSerieAucun"),
         QStringLiteral("You have not yet made a guess just after a run of %1 or more of the same side.")},
        {QStringLiteral("HistoVerdictTropPeu"),
         QStringLiteral("That is too few to judge: %1 more such guess is needed.|That is too few to judge: %1 "
                        "more such guesses are needed.")},
        {QStringLiteral("HistoVerdictErreur"),
         QStringLiteral("That is more often than chance explains: you seem to expect the other side after a run, "
                        "as if the coin owed it to you. That is the gambler's fallacy.")},
        {QStringLiteral("HistoVerdictMainChaude"),
         QStringLiteral("That is less often than chance explains: you seem to expect a run to go on, as if the "
                        "coin were on a streak. That is the hot-hand belief.")},
        {QStringLiteral("HistoVerdictAucun"),
         QStringLiteral("Chance alone can explain that: nothing shows that you expect a run to end, or to go on.")},
        {QStringLiteral("HistoResultat"),
         QStringLiteral("Those guesses were right %1 time out of %2 (%3); by pure chance, 95% of players score "
                        "between %4 and %5, whatever they believe: the coin has no memory.|Those guesses were "
                        "right %1 times out of %2 (%3); by pure chance, 95% of players score between %4 and %5, "
                        "whatever they believe: the coin has no memory.")},
        {QStringLiteral("HistoPlusLongueAttendue"),
         QStringLiteral("Your longest run of right guesses: %1 (by pure chance, about %2 on average).")},
        {QStringLiteral("HistoLignesIgnorees"),
         QStringLiteral("%1 line of the history could not be read and was skipped.|%1 lines of the history could "
                        "not be read and were skipped.")},
        {QStringLiteral("PhraseEchantillons"),
         QStringLiteral("%1 sample of n = %2 · inside the 95% interval %3–%4: %5 (%6)|%1 samples of n = %2 · "
                        "inside the 95% interval %3–%4: %5 (%6)")},
    };
    // A key missing from the table gives an empty QString, since QHash::value returns a
    // default-constructed value.
    return texts.value(key);
}

Wording plainEnglishLabWording()
{
    // The Wording receives the lookup function itself and the C locale, so every sentence it
    // builds comes from the table above.
    return Wording(&labEnglishText, QLocale::c());
}
