#include "settings/settingsrecord.h"

#include "core/failure.h"
#include "engine/wholefile.h"
#include "platform/filehelpers.h"
#include "product.h"
#include "settings/language.h"
#include "settings/profile.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace {

const QString SettingsConfigSection = QStringLiteral("Kasto - Virolo v2.0 - Config");
const QString SettingsStatsSection = QStringLiteral("Kasto - Virolo v2.0 - Stats");

QString readValue(const QString &path, const QString &section, const QString &key)
{
    return expandLineBreaks(ReadProfileText(path, section, key));
}

QString flagText(qint16 flag)
{
    return flag != FlagFalse ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString settingsFolder()
{
    return SpecialFolderPath(AppDataFolderId) + QLatin1String(SettingsDir);
}

QString settingsFilePath()
{
    return settingsFolder() + QLatin1String(SettingsFileName);
}

QString tossHistoryPath()
{
    return settingsFolder() + QLatin1String(TossHistoryFileName);
}

bool isOversize(const QString &path)
{
    return QFileInfo(path).size() > MaxSettingsFileSize;
}

void readSettingsInto(const QString &path, GameConfig &config)
{
    config.Langue = readValue(path, SettingsConfigSection, QStringLiteral("Langue"));
    config.StatsAtStart = textToFlag(readValue(path, SettingsConfigSection, QStringLiteral("StatsAtStart")));
    config.UpdateAtStart = textToFlag(readValue(path, SettingsConfigSection, QStringLiteral("UpdateAtStart")));
    config.TirageTotal = textToInt16(readValue(path, SettingsStatsSection, QStringLiteral("TirageTotal")));
    config.TirageDeBon = textToInt16(readValue(path, SettingsStatsSection, QStringLiteral("TirageDeBon")));
    config.TirageDeFace = textToInt16(readValue(path, SettingsStatsSection, QStringLiteral("TirageDeFace")));
}

std::optional<GameConfig> readWholeSettings(const QString &path)
{
    if (isOversize(path))
        return std::nullopt;
    GameConfig config;
    try {
        readSettingsInto(path, config);
    } catch (const Failure &) {
        return std::nullopt;
    }
    return config;
}
QByteArray settingsFileText(const GameConfig &config)
{
    // A line break read from "%CRLF%" goes back as the marker, so the file keeps its lines.
    QString langue = config.Langue;
    langue.replace(QStringLiteral("\r\n"), QStringLiteral("%CRLF%"));

    const QStringList lines = {
        QStringLiteral("# Virolo v2. Configuration & Stat File"),
        QStringLiteral("# ") + QString::fromUtf8(Product::Copyright),
        QStringLiteral("# ") + QString::fromUtf8(Product::WebSite),
        QStringLiteral("#"),
        QStringLiteral("# please do not edit."),
        QString(),
        QStringLiteral("[") + SettingsConfigSection + QStringLiteral("]"),
        QString(),
        QStringLiteral("Langue=") + langue,
        QStringLiteral("StatsAtStart=") + flagText(config.StatsAtStart),
        QStringLiteral("UpdateAtStart=") + flagText(config.UpdateAtStart),
        QString(),
        QStringLiteral("[") + SettingsStatsSection + QStringLiteral("]"),
        QStringLiteral("TirageTotal=") + QString::number(config.TirageTotal),
        QStringLiteral("TirageDeBon=") + QString::number(config.TirageDeBon),
        QStringLiteral("TirageDeFace=") + QString::number(config.TirageDeFace),
    };
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

GameConfig withZeroCounts(GameConfig record)
{
    record.TirageTotal = record.TirageDeBon = record.TirageDeFace = 0;
    return record;
}

void writeSettingsFile(const GameConfig &record)
{
    WholeFileWriter file(settingsFilePath());
    if (!file.open())
        raiseFailure(FailureNumber::PathFileAccess);
    // A write that did not reach the disk whole: the old file stays.
    if (!file.write(settingsFileText(record)) || !file.commit())
        raiseFailure(FailureNumber::DeviceIO);
}

qint16 textToFlag(const QString &text)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return FlagTrue;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return FlagFalse;
    bool isNumber = false;
    const double number = QLocale::c().toDouble(text, &isNumber);
    if (!isNumber || !std::isfinite(number))
        raiseFailure(FailureNumber::TypeMismatch);
    return toFlag(number != 0);
}

qint16 textToInt16(const QString &text)
{
    qsizetype digits = 0;
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        digits = 1;
    if (digits == text.size())
        raiseFailure(FailureNumber::TypeMismatch);
    for (qsizetype i = digits; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            raiseFailure(FailureNumber::TypeMismatch);
    }
    bool fits = false;
    const int number = text.toInt(&fits);
    if (!fits || number < -32768 || number > 32767)
        raiseFailure(FailureNumber::Overflow);
    return qint16(number);
}
