#pragma once

#include "engine/labhistory.h"
#include "engine/wording.h"

#include <QString>

// The class's verdict on its guesses, in the sentences of the lab's "My
// tosses" (its keys HistoJustes, HistoSerie and HistoPlusLongue, with their
// numbers in the words' locale): how often the class guessed right, against
// the 95 % a fair coin allows; how it did guessing against a run of the same
// side and with it (the gambler's fallacy); and the longest run of right
// guesses. Until the engine says the same for "My tosses", the class says it
// here.
QString classVerdictText(const HistoryAnalysis &guesses, const Wording &labWords);
