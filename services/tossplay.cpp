#include "services/tossplay.h"

#include "core/failure.h"
#include "services/dialogs.h"
#include "settings/language.h"
#include "settings/tosskeeping.h"

bool playToss(CoinSide guess, const std::function<void()> &refresh)
{
    return guard(FailureId::TossCommand, [&] {
        const TossOutcome outcome = TossCoin(guess);
        Dialogs::inform(Dialogs::Icon::Exclamation, LangText(MainSection, QStringLiteral("Result")),
                        LangText(MainSection, QLatin1String(outcome.right ? "Bravo" : "Perdu")));
        // Counted only once the player has seen the outcome, and kept at once.
        RecordToss(outcome);
        keepToss(guess, outcome);
        if (refresh)
            refresh();
    });
}
