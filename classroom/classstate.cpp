/*
 * Turns a class's state to and from indented JSON kept beside its file. classStateText writes the
 * port, the pause and each pupil's digest, name and removed flag, and readClassState reads them
 * back. The reader refuses the whole file when any field or any pupil does not check out.
 * tokenDigestOf reduces a token to the hex of its SHA-256 before it reaches a ClassPupilState.
 */
#include "classroom/classstate.h"

#include "classroom/pupilname.h"
#include "engine/regularfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Far more than MostPupils pupils' lines.
constexpr qint64 MaxStateBytes = 1024 * 1024;

// Accepts a pupil only with a 64-character digest (the length of a hex SHA-256), a name that is
// neither empty nor longer than twice the typed limit, and a removed field that is a JSON boolean;
// a missing field fails these checks.
std::optional<ClassPupilState> pupilFrom(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QString digest = object.value(QStringLiteral("token")).toString();
    const QString name = object.value(QStringLiteral("name")).toString();
    const QJsonValue removed = object.value(QStringLiteral("removed"));
    // A name the class gave may have " 2" after the longest a pupil may type.
    if (digest.size() != 64 || name.isEmpty() || name.size() > 2 * MaxPupilNameLength || !removed.isBool())
        return std::nullopt;
    return ClassPupilState{digest, name, removed.toBool()};
}

} // namespace

QString classStatePath(const QString &classFilePath)
{
    QString path = classFilePath;
    // "Class.csv" and "Class" both give "Class state.json".
    if (path.endsWith(QLatin1String(".csv")))
        path.chop(4);
    return path + QStringLiteral(" state.json");
}

QString tokenDigestOf(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QByteArray classStateText(const ClassState &state)
{
    QJsonArray pupils;
    for (const ClassPupilState &pupil : state.pupils)
        pupils.append(QJsonObject{{QStringLiteral("token"), pupil.tokenDigest},
                                  {QStringLiteral("name"), pupil.name},
                                  {QStringLiteral("removed"), pupil.removed}});
    const QJsonObject object{{QStringLiteral("port"), int(state.port)},
                             {QStringLiteral("paused"), state.paused},
                             {QStringLiteral("pupils"), pupils}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<ClassState> readClassState(const QString &path, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file(path);
    QString why;
    if (!openRegularFile(file, QIODevice::ReadOnly, &why))
        return fail(why);
    if (file.size() > MaxStateBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(MaxStateBytes));
    const QJsonDocument document = QJsonDocument::fromJson(file.read(MaxStateBytes + 1));
    const QJsonObject object = document.object();
    // A missing or non-numeric port reads as -1, so it is refused along with anything outside 0 to
    // 65535.
    const int port = object.value(QStringLiteral("port")).toInt(-1);
    const QJsonValue paused = object.value(QStringLiteral("paused"));
    if (!document.isObject() || port < 0 || port > 65535 || !paused.isBool()
        || !object.value(QStringLiteral("pupils")).isArray())
        return fail(QStringLiteral("not a class's state"));
    ClassState state{quint16(port), paused.toBool(), {}};
    // One unreadable pupil refuses the whole state; no pupil is skipped.
    for (const QJsonValue &value : object.value(QStringLiteral("pupils")).toArray()) {
        const auto pupil = pupilFrom(value);
        if (!pupil)
            return fail(QStringLiteral("a pupil that cannot be read"));
        state.pupils.append(*pupil);
    }
    return state;
}
