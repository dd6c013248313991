#pragma once

#include "engine/labcsv.h"
#include "engine/labview.h"

#include <QFont>
#include <QImage>
#include <QString>

// The lab's exports, written whole or not at all (the CSV: writeLabCsv and
// writeSamplesCsv, labcsv.h).

// The two forms of CSV as the save dialog offers them, by their file types:
// for spreadsheets in the system's language first, then plain.
struct CsvFormFilters
{
    QString spreadsheet; // "For spreadsheets in this language (*.csv)"
    QString plain;       // "Plain CSV (*.csv)"

    // Both, as the dialog takes them.
    QString filters() const;
    QString filterOf(CsvForm form) const;
    // The form of the type chosen; otherwise when the dialog named neither.
    CsvForm formOf(const QString &chosen, CsvForm otherwise) const;
};

// The picture with a line of text under it (the program, the run, the
// date), so that a copy handed round still says what it shows.
QImage withCaption(const QImage &picture, const QString &caption, const QFont &font);

// A picture of the charts as PNG; on failure, error says why.
bool exportLabPng(const QString &path, const QImage &picture, QString *error);

// Where an export is offered first: the documents folder (or home), with a
// name that says which run or samples it holds, ending in suffix.
QString suggestedExportPath(const LabView &view, const QString &suffix);
