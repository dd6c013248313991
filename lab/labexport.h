#pragma once

#include "engine/labrun.h"

#include <QFont>
#include <QImage>
#include <QString>

// The lab's exports, written whole or not at all (the CSV: writeLabCsv, labcsv.h).

// The picture with a line of text under it (the program, the run, the
// date), so that a copy handed round still says what it shows.
QImage withCaption(const QImage &picture, const QString &caption, const QFont &font);

// A picture of the charts as PNG; on failure, error says why.
bool exportLabPng(const QString &path, const QImage &picture, QString *error);

// Where an export is offered first: the documents folder (or home), with a
// name that says which run it holds, ending in suffix.
QString suggestedExportPath(const LabRun &run, const QString &suffix);
