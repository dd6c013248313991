#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What a class keeps beside its file, written whole after every change: who
// the pupils are, by their tokens, the port it listened on and whether it is
// paused. Only a digest of each token is kept, so that the file does not
// let anyone who reads it act as a pupil.

struct ClassPupilState
{
    QString tokenDigest; // tokenDigestOf
    QString name;
    bool removed = false;

    bool operator==(const ClassPupilState &) const = default;
};

struct ClassState
{
    quint16 port = 0;
    bool paused = false;
    QList<ClassPupilState> pupils;

    bool operator==(const ClassState &) const = default;
};

// Beside "… .csv", "… state.json".
QString classStatePath(const QString &classFilePath);

QString tokenDigestOf(const QString &token);

QByteArray classStateText(const ClassState &state);

// nullopt, with the reason in error, for a missing file, one that is not a
// regular file, is larger than a class could make, or does not read whole.
std::optional<ClassState> readClassState(const QString &path, QString *error = nullptr);
