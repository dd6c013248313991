#pragma once

#include "classroom/classfile.h"
#include "engine/labcsv.h"

#include <QByteArray>

// The class's pooled tosses as CSV, one row for each toss of a pupil who was
// not removed, in the order counted, with the class's running figures after
// it: n, time, pupil, guess, side, right, coin, faces, share, funnel_low,
// funnel_high. "#" lines first say which class it is, without a "," or a ";"
// that a spreadsheet would split them at. In the lab's two forms (csvStyle):
// plain, or for a spreadsheet in the words' language. A name that a
// spreadsheet would take for a formula (=, +, -, @) gets a "'" before it.
QByteArray classExportText(const ClassRecord &record, const CsvStyle &style);
