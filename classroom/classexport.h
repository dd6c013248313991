#pragma once

#include "classroom/classfile.h"

#include <QByteArray>
#include <QLocale>

// The class's pooled tosses as CSV, one row for each toss of a pupil who was
// not removed, in the order counted, with the class's running figures after
// it: n, time, pupil, guess, side, right, coin, faces, share, funnel_low,
// funnel_high.
//
// Plain: "#" lines that say which class it is, commas, numbers with a dot,
// UTF-8. For a spreadsheet in the language of locale: no "#" lines, a
// byte-order mark so that the spreadsheet reads UTF-8, and, where that
// language writes decimals with a comma, ";" between fields. A name that a
// spreadsheet would take for a formula (=, +, -, @) gets a "'" before it in
// both.
enum class CsvForm { Plain, Spreadsheet };

QByteArray classExportText(const ClassRecord &record, CsvForm form, const QLocale &locale = QLocale::c());
