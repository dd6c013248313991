#pragma once

#include "engine/wording.h"

// The lab's sentences in English, as the language files' "Kasto - Virolo -
// Labo" section holds them: what the command line prints, with numbers in
// the C locale. The English language file carries the same texts (a test
// holds them together).
QString labEnglishText(const QString &key);
Wording plainEnglishLabWording();
