/*
 * Builds the lab's CSV exports in memory and hands each one whole to writeWholeFile. CsvText
 * collects bytes: an optional byte-order mark at construction, then "# " comment lines and
 * separator-joined rows in call order. labCsvText and samplesCsvText write the product line, the
 * rules for repeating the run, the caller's notes, the header and one row per checkpoint or
 * sample. Numbers in rows take the style's decimal separator, while numbers in comments stay
 * plain.
 */
#include "engine/labcsv.h"

#include "engine/labfigures.h"
#include "engine/wholefile.h"
#include "product.h"

namespace {

// These lines restate the rule in labgenerator.h, so that a simulated run can be rebuilt from its
// seed and p. They must change whenever that rule changes.
void repeatableRunLines(CsvText &csv, quint64 seed, int percentFace)
{
    csv.comment("seed: " + CsvText::number(seed));
    csv.comment("p: " + CsvText::plainNumber(faceProbability(percentFace)) + " (probability of Face)");
    csv.comment("generator: xoshiro256** (64-bit) whose four state words are four successive SplitMix64 outputs"
                " from the seed");
    csv.comment("toss: x = the next output and u = (x >> 11) * 2^-53: Face when u < p and Pile otherwise");
}

// Each note becomes one "# " line, after the fixed comments and before the header row.
void notesOf(CsvText &csv, const QStringList &notes)
{
    for (const QString &note : notes)
        csv.comment(note.toUtf8());
}

} // namespace

CsvText::CsvText(const CsvStyle &style) : m_style(style)
{
    // The mark is set before anything else is appended, so it is always the file's first three
    // bytes.
    if (style.byteOrderMark)
        m_text = "\xEF\xBB\xBF";
}

QByteArray CsvText::plainNumber(double value)
{
    // Fixed notation with the fewest digits that still read back as the same double: 0.37 gives
    // "0.37", not "0.370000", and never an exponent.
    return QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
}

QByteArray CsvText::number(double value) const
{
    QByteArray text = plainNumber(value);
    // Only the dot of the plain text is swapped. For example, 0.5 in a style whose decimal is ","
    // becomes "0,5".
    return m_style.decimal == u"." ? text : text.replace('.', m_style.decimal.toUtf8());
}

void CsvText::comment(const QByteArray &line)
{
    m_text += "# " + line + '\n';
}

void CsvText::row(const QList<QByteArray> &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The separator goes only between fields, so a row has no trailing separator.
        if (i > 0)
            m_text += m_style.separator;
        m_text += fields.at(i);
    }
    m_text += '\n';
}

CsvStyle csvStyle(CsvForm form, const QLocale &locale)
{
    if (form == CsvForm::Plain)
        return {};
    const QString decimal = locale.decimalPoint();
    // With a decimal comma, ";" parts the fields so that "0,5" stays one cell. Any other decimal
    // keeps ",".
    return {decimal, decimal == u"," ? ';' : ',', true};
}

CsvForm defaultCsvForm(const QLocale &locale)
{
    // The spreadsheet form is chosen only where it would differ from the plain one.
    return locale.decimalPoint() == u"." ? CsvForm::Plain : CsvForm::Spreadsheet;
}

QByteArray labCsvText(const LabRun &run, const CsvStyle &style, const QStringList &notes)
{
    CsvText csv(style);
    csv.comment(QByteArray(Product::Title) + ' ' + Product::versionText().toUtf8());
    // A simulated run can be repeated from its seed. A player's tosses cannot, so for them only
    // the p behind the funnel is stated.
    if (run.isSimulated()) {
        repeatableRunLines(csv, run.seed(), run.percentFace());
    } else {
        csv.comment("tosses: the player's own in the order played");
        csv.comment("p: " + CsvText::plainNumber(faceProbability(run.percentFace())) + " (the fair coin for the funnel)");
    }
    csv.comment("share = faces / n");
    csv.comment("funnel = p +- 1.96 * sqrt(p * (1 - p) / n) clipped to 0 and 1: it holds 95% of runs at each n");
    csv.comment("face_minus_np = faces - n * p");
    csv.comment("longest_run counts runs of either side");
    notesOf(csv, notes);
    csv.row({"n", "faces", "share", "funnel_low", "funnel_high", "face_minus_np", "longest_run"});

    const double p = faceProbability(run.percentFace());
    const QString dot = QStringLiteral(".");
    for (const LabCheckpoint &row : run.checkpoints()) {
        const ShareFunnel funnel = shareFunnel(p, row.n);
        // The exact hundredths are formatted in the C locale without a plus sign, then the dot is
        // replaced. For example, 37 faces at n = 75 and p = 0.5 give "-0.5", which becomes "-0,5"
        // in a comma style.
        const QString difference =
            faceMinusNpText(faceMinusNp(row.faces, row.n, run.percentFace()), QLocale::c(), false);
        // Counts use the integer overload, so they never carry a decimal separator.
        csv.row({CsvText::number(row.n), CsvText::number(row.faces), csv.number(double(row.faces) / double(row.n)),
                 csv.number(funnel.low), csv.number(funnel.high),
                 QString(difference).replace(dot, style.decimal).toUtf8(), CsvText::number(row.longestRun)});
    }
    return csv.text();
}

QByteArray samplesCsvText(const LabSamples &samples, const CsvStyle &style, const QStringList &notes)
{
    CsvText csv(style);
    csv.comment(QByteArray(Product::Title) + ' ' + Product::versionText().toUtf8());
    repeatableRunLines(csv, samples.seed(), samples.percentFace());
    csv.comment(CsvText::number(samples.count()) + " samples of n = " + CsvText::number(samples.sampleSize())
                + " tosses: sample i holds tosses (i - 1) * n + 1 to i * n of the run");
    csv.comment("share = faces / n");
    csv.comment("inside = 1 when the share lies in p +- 1.96 * sqrt(p * (1 - p) / n) (closed interval)");
    notesOf(csv, notes);
    csv.row({"sample", "faces", "share", "inside"});
    // Samples are numbered from 1, as in the comment that places sample i at tosses (i − 1)·n + 1
    // to i·n.
    for (qsizetype i = 0; i < samples.faces().size(); ++i)
        csv.row({CsvText::number(quint64(i) + 1), CsvText::number(samples.faces()[i]), csv.number(samples.share(i)),
                 samples.isInside(i) ? "1" : "0"});
    return csv.text();
}

bool writeLabCsv(const QString &path, const LabRun &run, QString *error, const CsvStyle &style)
{
    // The written file carries no notes; only labCsvText takes them.
    return writeWholeFile(path, labCsvText(run, style), error);
}

bool writeSamplesCsv(const QString &path, const LabSamples &samples, QString *error, const CsvStyle &style)
{
    return writeWholeFile(path, samplesCsvText(samples, style), error);
}
