#pragma once

#include <QString>

// Full path of the active language file; empty until start-up sets it.
extern QString LangFile;

inline constexpr char MainSection[] = "Kasto - Virolo - Main";
inline constexpr char StatsSection[] = "Kasto - Virolo - Stats";
inline constexpr char AboutSection[] = "Kasto - Virolo - About";
inline constexpr char LanguageSection[] = "Kasto - Virolo - Langue";

// A text of the active language, looked up afresh every time, with its
// "%CRLF%" markers turned into line breaks. "" when missing.
QString LangText(const QString &section, const QString &key);

// Every "%CRLF%" (exact case) becomes CR LF; the result is not scanned again.
QString expandLineBreaks(QString text);

// The file of a language: the application folder, "Langues", name + ".lng".
QString languageFilePath(const QString &language);
