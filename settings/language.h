#pragma once

#include <QLocale>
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

// A text of a later addition to the language files. A file made before it
// lacks the key, so the English file's text stands in for a missing or empty one.
QString LangTextOrEnglish(const QString &section, const QString &key);

// The locale of the active language, for numbers written among its words:
// the file's "Locale" (a name such as "fr_FR"), or the system's when the
// file names none.
QLocale languageLocale();

// Every "%CRLF%" (exact case) becomes CR LF; the result is not scanned again.
QString expandLineBreaks(QString text);

// The file of a language: the application folder, "Langues", name + ".lng".
QString languageFilePath(const QString &language);

// The lines of the language chooser for the files of the language folder, in
// their order: each name that ends in "lng" (exact case) without its last four
// characters. A name of just "lng" is a failure; the lines before it stay in
// lines.
void listLanguages(const QStringList &fileNames, QStringList &lines);

// The files of the language folder, sorted by name without regard to case.
QStringList languageFolderFiles();
