#include "engine/labcsv.h"

#include "engine/labfigures.h"
#include "engine/wholefile.h"
#include "product.h"

namespace {

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
}

QByteArray number(quint64 value)
{
    return QByteArray::number(value);
}

QByteArray commentLines(const LabRun &run)
{
    const QByteArray p = number(faceProbability(run.percentFace()));
    QByteArray text = QByteArray("# ") + Product::Title + ' ' + Product::versionText().toUtf8() + '\n';
    if (run.isSimulated()) {
        text += "# seed: " + number(run.seed()) + '\n';
        text += "# p: " + p + " (probability of Face)\n";
        text += "# generator: xoshiro256** (64-bit); its four state words are four successive"
                " SplitMix64 outputs from the seed\n";
        text += "# toss: x = the next output; u = (x >> 11) * 2^-53; Face when u < p, else Pile\n";
    } else {
        text += "# tosses: the player's own, in the order played\n";
        text += "# p: " + p + " (the fair coin, for the funnel)\n";
    }
    text += "# share = faces / n; funnel = p +- 1.96 * sqrt(p * (1 - p) / n), clipped to [0, 1];"
            " face_minus_np = faces - n * p; runs count either side\n";
    return text;
}

} // namespace

QByteArray labCsvText(const LabRun &run)
{
    QByteArray text = commentLines(run);
    text += "n,faces,share,funnel_low,funnel_high,face_minus_np,longest_run\n";
    const double p = faceProbability(run.percentFace());
    for (const LabCheckpoint &row : run.checkpoints()) {
        const ShareFunnel funnel = shareFunnel(p, row.n);
        const QString difference =
            faceMinusNpText(faceMinusNp(row.faces, row.n, run.percentFace()), QLocale::c(), false);
        text += number(row.n) + ',' + number(row.faces) + ',' + number(double(row.faces) / double(row.n)) + ','
            + number(funnel.low) + ',' + number(funnel.high) + ',' + difference.toLatin1() + ','
            + number(row.longestRun) + '\n';
    }
    return text;
}

bool writeLabCsv(const QString &path, const LabRun &run, QString *error)
{
    return writeWholeFile(path, labCsvText(run), error);
}
