#pragma once

#include "engine/labrun.h"
#include "engine/labsamples.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

// The lab's exports as CSV: "#" comment lines that say how to repeat the run,
// the header, then one row per checkpoint or sample. UTF-8, LF line ends.
// Comment lines hold neither "," nor ";", so that no spreadsheet splits them
// into cells, whichever separator it expects.

enum class CsvForm {
    Plain,       // a dot and ",": what the command line writes
    Spreadsheet, // for spreadsheets in this language
};

struct CsvStyle
{
    QString decimal = QStringLiteral(".");
    char separator = ',';
    bool byteOrderMark = false;

    bool operator==(const CsvStyle &) const = default;
};

// The plain form whatever the locale; for spreadsheets, the locale's decimal
// separator, ";" between fields when that separator is a comma, and a
// byte-order mark, by which spreadsheets know the file is UTF-8.
CsvStyle csvStyle(CsvForm form, const QLocale &locale);

// For spreadsheets whenever the locale's decimal separator is not a dot.
CsvForm defaultCsvForm(const QLocale &locale);

// The checkpoints of a run: n,faces,share,funnel_low,funnel_high,face_minus_np,longest_run.
// notes are further comment lines (without their "#").
QByteArray labCsvText(const LabRun &run, const CsvStyle &style = {}, const QStringList &notes = {});

// The samples: sample,faces,share,inside.
QByteArray samplesCsvText(const LabSamples &samples, const CsvStyle &style = {}, const QStringList &notes = {});

// Writes the whole file or nothing (see WholeFileWriter); on failure, error says why.
bool writeLabCsv(const QString &path, const LabRun &run, QString *error = nullptr, const CsvStyle &style = {});
bool writeSamplesCsv(const QString &path, const LabSamples &samples, QString *error = nullptr,
                     const CsvStyle &style = {});
