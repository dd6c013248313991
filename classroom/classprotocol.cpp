/*
 * Reads pupils' JSON frames into a PupilFrame, turning anything malformed into BadFrame. Builds
 * the server's welcome, result and error frames as compact JSON. The word converters are the same
 * ones the class file uses to write and read, so a single spelling serves both the wire and the
 * file. They match only exact words.
 */
#include "classroom/classprotocol.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Longer fields than these are no code, name or token of ours; the frame cap
// bounds them anyway.
constexpr qsizetype MaxCodeField = 32;
// Tokens are held to this length too.
constexpr qsizetype MaxNameField = 200;

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void addCounts(QJsonObject &object, const PupilCounts &counts)
{
    object.insert(QStringLiteral("tosses"), qint64(counts.tosses));
    object.insert(QStringLiteral("faces"), qint64(counts.faces));
    object.insert(QStringLiteral("rights"), qint64(counts.rights));
}

// A missing key gives an undefined value, which is not a string, while an empty string passes.
std::optional<QString> stringField(const QJsonObject &object, const QString &key, qsizetype maxLength)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().size() > maxLength)
        return std::nullopt;
    return value.toString();
}

PupilFrame joinFrom(const QJsonObject &object)
{
    const auto code = stringField(object, QStringLiteral("code"), MaxCodeField);
    if (!code)
        return BadFrame{};
    JoinRequest join{*code, std::nullopt, std::nullopt};
    const bool hasName = object.contains(QStringLiteral("name"));
    const bool hasToken = object.contains(QStringLiteral("token"));
    // A name or token that is present must be a string within bounds; a null or a number makes the
    // whole frame bad rather than leaving the field out.
    if (hasName && !(join.name = stringField(object, QStringLiteral("name"), MaxNameField)))
        return BadFrame{};
    if (hasToken && !(join.token = stringField(object, QStringLiteral("token"), MaxNameField)))
        return BadFrame{};
    // At least one of name and token is needed: {"type":"join","code":"AB12","token":"t"} is a
    // join with no name.
    if (!hasName && !hasToken)
        return BadFrame{};
    return join;
}

PupilFrame tossFrom(const QJsonObject &object)
{
    // A missing or non-string guess becomes an empty string, which no side word matches.
    const auto guess = sideFromWord(object.value(QStringLiteral("guess")).toString());
    if (!guess)
        return BadFrame{};
    TossRequest toss{*guess, std::nullopt};
    // side is optional, but when present it must be a side word.
    if (object.contains(QStringLiteral("side")) && !(toss.side = sideFromWord(object.value(QStringLiteral("side")).toString())))
        return BadFrame{};
    return toss;
}

} // namespace

PupilFrame parsePupilFrame(QByteArrayView utf8)
{
    // The size is checked first, so an oversized frame is refused without being parsed.
    if (utf8.size() > MaxFrameBytes)
        return BadFrame{};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return BadFrame{};
    const QJsonObject object = document.object();
    // A missing or non-string type reads as empty and ends as BadFrame.
    const QString type = object.value(QStringLiteral("type")).toString();
    if (type == u"join")
        return joinFrom(object);
    if (type == u"toss")
        return tossFrom(object);
    return BadFrame{};
}

QString welcomeFrame(const QString &token, const QString &name, ClassMode mode, const PupilCounts &counts)
{
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("welcome")},
                       {QStringLiteral("token"), token},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("mode"), modeWord(mode)}};
    addCounts(object, counts);
    return compact(object);
}

QString resultFrame(CoinSide side, bool right, const PupilCounts &counts)
{
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("result")},
                       {QStringLiteral("side"), sideWord(side)},
                       {QStringLiteral("right"), right}};
    addCounts(object, counts);
    return compact(object);
}

QString errorFrame(Refusal reason, const QString &text)
{
    return compact(QJsonObject{{QStringLiteral("type"), QStringLiteral("error")},
                               {QStringLiteral("reason"), refusalWord(reason)},
                               {QStringLiteral("text"), text}});
}

QString modeWord(ClassMode mode)
{
    return mode == ClassMode::Real ? QStringLiteral("real") : QStringLiteral("virtual");
}

std::optional<ClassMode> modeFromWord(QStringView word)
{
    if (word == u"virtual")
        return ClassMode::Virtual;
    if (word == u"real")
        return ClassMode::Real;
    return std::nullopt;
}

QString sideWord(CoinSide side)
{
    return side == CoinSide::Face ? QStringLiteral("Face") : QStringLiteral("Pile");
}

std::optional<CoinSide> sideFromWord(QStringView word)
{
    if (word == u"Face")
        return CoinSide::Face;
    if (word == u"Pile")
        return CoinSide::Pile;
    return std::nullopt;
}

QString refusalWord(Refusal reason)
{
    switch (reason) {
    case Refusal::Code: return QStringLiteral("code");
    case Refusal::Full: return QStringLiteral("full");
    case Refusal::Name: return QStringLiteral("name");
    case Refusal::Rate: return QStringLiteral("rate");
    case Refusal::Mode: return QStringLiteral("mode");
    case Refusal::Paused: return QStringLiteral("paused");
    case Refusal::Bad: return QStringLiteral("bad");
    case Refusal::Removed: return QStringLiteral("removed");
    }
    // Reached only for a value outside the listed enumerators, which is reported as "bad".
    return QStringLiteral("bad");
}
