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

// The text of one CSV file in one style, as every export of the game writes
// it: the byte-order mark first where the style has one, "# " comment lines,
// then rows of fields parted by the style's separator, numbers with its
// decimal separator. Fields go in as they are: a field that may hold the
// separator or a quote is the caller's to quote.
class CsvText
{
public:
    explicit CsvText(const CsvStyle &style);

    static QByteArray number(quint64 value) { return QByteArray::number(value); }
    // As the command line takes it (--p 0.37), whatever the style: for comment lines.
    static QByteArray plainNumber(double value);
    // With the style's decimal separator.
    QByteArray number(double value) const;

    const CsvStyle &style() const { return m_style; }
    void comment(const QByteArray &line);
    void row(const QList<QByteArray> &fields);
    QByteArray text() const { return m_text; }

private:
    CsvStyle m_style;
    QByteArray m_text;
};

// The checkpoints of a run: n,faces,share,funnel_low,funnel_high,face_minus_np,longest_run.
// notes are further comment lines (without their "#").
QByteArray labCsvText(const LabRun &run, const CsvStyle &style = {}, const QStringList &notes = {});

// The samples: sample,faces,share,inside.
QByteArray samplesCsvText(const LabSamples &samples, const CsvStyle &style = {}, const QStringList &notes = {});

// Writes the whole file or nothing (see WholeFileWriter); on failure, error says why.
bool writeLabCsv(const QString &path, const LabRun &run, QString *error = nullptr, const CsvStyle &style = {});
bool writeSamplesCsv(const QString &path, const LabSamples &samples, QString *error = nullptr,
                     const CsvStyle &style = {});
