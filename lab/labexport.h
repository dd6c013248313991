#pragma once

#include "engine/labrun.h"

#include <QImage>
#include <QString>

// The lab's exports, written whole or not at all (the CSV: writeLabCsv, labcsv.h).

// A picture of the charts as PNG; on failure, error says why.
bool exportLabPng(const QString &path, const QImage &picture, QString *error);

// Where an export is offered first: the documents folder (or home), with a
// name that says which run it holds, ending in suffix.
QString suggestedExportPath(const LabRun &run, const QString &suffix);
