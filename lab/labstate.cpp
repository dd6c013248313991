#include "lab/labstate.h"

#include "engine/keyvaluefile.h"
#include "engine/numbertext.h"
#include "engine/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <vector>

namespace {

const QByteArray Section = "[Virolo v2 - Lab]";

// Past this the file is not one this program wrote.
constexpr qint64 MaxStateBytes = 64 * 1024;

std::optional<bool> flagValue(const QString &text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Stores a value that reads, and says whether it did.
template <typename Value, typename Target>
bool store(const std::optional<Value> &value, Target &target)
{
    if (value)
        target = *value;
    return value.has_value();
}

// A whole number within [low, high], or none.
std::optional<quint64> numberWithin(const QString &text, quint64 low, quint64 high)
{
    std::optional<quint64> number = wholeNumberFromText(text);
    if (number && (*number < low || *number > high))
        number.reset();
    return number;
}

std::vector<KeyValueField> fieldsOf(LabState &state)
{
    return {
        {QStringLiteral("Seed"), [&state](const QString &value) { return store(wholeNumberFromText(value), state.seed); }},
        {QStringLiteral("Probability"),
         [&state](const QString &value) { return store(percentFromText(value), state.percentFace); }},
        {QStringLiteral("Batch"),
         [&state](const QString &value) {
             std::optional<quint64> batch = wholeNumberFromText(value);
             if (batch && !LabBatchSizes.contains(*batch))
                 batch.reset();
             return store(batch, state.batchSize);
         }},
        {QStringLiteral("Tosses"), [&state](const QString &value) { return store(wholeNumberFromText(value), state.tosses); }},
        {QStringLiteral("Projector"), [&state](const QString &value) { return store(flagValue(value), state.projector); }},
        {QStringLiteral("Geometry"),
         [&state](const QString &value) {
             const auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(),
                                                                 QByteArray::AbortOnBase64DecodingErrors);
             return store(decoded ? std::optional<QByteArray>(*decoded) : std::nullopt, state.geometry);
         }},
        {QStringLiteral("Samples"),
         [&state](const QString &value) {
             return store(numberWithin(value, FewestSamples, MostSamples), state.sampleCount);
         }},
        {QStringLiteral("SampleSize"),
         [&state](const QString &value) {
             return store(numberWithin(value, SmallestSampleSize, LargestSampleSize), state.sampleSize);
         }},
    };
}

QByteArray probabilityText(int percentFace)
{
    return QByteArray::number(faceProbability(percentFace), 'f', QLocale::FloatingPointShortest);
}

} // namespace

LabState readLabState(const QString &path, QStringList *badKeys)
{
    LabState state;
    const KeyValueReading reading = readKeyValueFile(path, MaxStateBytes, fieldsOf(state));
    if (badKeys)
        *badKeys = reading.badKeys;
    return state;
}

NamedKeys keysToName(const QStringList &badKeys)
{
    NamedKeys named;
    named.keys = badKeys.mid(0, NamedKeys::MaxNamedKeys);
    named.others = int(badKeys.size() - named.keys.size());
    return named;
}

bool writeLabState(const QString &path, const LabState &state, QString *error)
{
    QByteArray text = Section + '\n';
    if (state.seed)
        text += "Seed=" + QByteArray::number(*state.seed) + '\n';
    text += "Probability=" + probabilityText(state.percentFace) + '\n';
    text += "Batch=" + QByteArray::number(state.batchSize) + '\n';
    if (state.tosses > 0)
        text += "Tosses=" + QByteArray::number(state.tosses) + '\n';
    text += QByteArray("Projector=") + (state.projector ? "true" : "false") + '\n';
    if (!state.geometry.isEmpty())
        text += "Geometry=" + state.geometry.toBase64() + '\n';
    text += "Samples=" + QByteArray::number(state.sampleCount) + '\n';
    text += "SampleSize=" + QByteArray::number(state.sampleSize) + '\n';

    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeWholeFile(path, text, error);
}
