#pragma once

#include "engine/playedtoss.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <variant>

// The frames of the pupils' WebSocket, JSON text both ways. Other clients
// may speak it too: what is written here does not change.
//
// Pupil → server:
//   {"type":"join","code":"K7PQ2M","name":"Léa"}
//   {"type":"join","code":"K7PQ2M","token":"…"}
//   {"type":"toss","guess":"Pile"|"Face"}                     simulated coin
//   {"type":"toss","guess":"Pile"|"Face","side":"Pile"|"Face"} real coin
// Server → pupil:
//   {"type":"welcome","token":"…","name":"Léa","mode":"virtual"|"real","tosses":N,"faces":F,"rights":R}
//   {"type":"result","side":"Face","right":true,"tosses":N,"faces":F,"rights":R}
//   {"type":"error","reason":"code"|"full"|"name"|"rate"|"mode"|"paused"|"bad"|"removed","text":"…"}

// Who tosses the coin: the server (simulated) or each pupil (real).
enum class ClassMode { Virtual, Real };

enum class Refusal { Code, Full, Name, Rate, Mode, Paused, Bad, Removed };

// A frame is at most this long; a longer one closes its connection.
inline constexpr qint64 MaxFrameBytes = 1024;

struct PupilCounts
{
    quint64 tosses = 0;
    quint64 faces = 0;
    quint64 rights = 0;

    bool operator==(const PupilCounts &) const = default;
};

struct JoinRequest
{
    QString code;
    std::optional<QString> name;
    std::optional<QString> token;
};

struct TossRequest
{
    CoinSide guess = CoinSide::Pile;
    std::optional<CoinSide> side; // the pupil's own coin
};

// Anything else: not JSON, not an object, an unknown type, a field missing
// or of the wrong kind.
struct BadFrame
{
};

using PupilFrame = std::variant<BadFrame, JoinRequest, TossRequest>;

PupilFrame parsePupilFrame(QByteArrayView utf8);

QString welcomeFrame(const QString &token, const QString &name, ClassMode mode, const PupilCounts &counts);
QString resultFrame(CoinSide side, bool right, const PupilCounts &counts);
QString errorFrame(Refusal reason, const QString &text);

// The words of the protocol and of the class's file.
QString modeWord(ClassMode mode);
std::optional<ClassMode> modeFromWord(QStringView word);
QString sideWord(CoinSide side);
std::optional<CoinSide> sideFromWord(QStringView word);
QString refusalWord(Refusal reason);
