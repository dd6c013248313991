#pragma once

#include "engine/labrun.h"

#include <QByteArray>
#include <QString>

// The checkpoints of a run as CSV: "#" comment lines that say how to repeat
// the run, the header, then one row per checkpoint. UTF-8, LF line ends,
// numbers with a dot whatever the locale.
QByteArray labCsvText(const LabRun &run);

// Writes the whole file or nothing (see WholeFileWriter); on failure, error says why.
bool writeLabCsv(const QString &path, const LabRun &run, QString *error = nullptr);
