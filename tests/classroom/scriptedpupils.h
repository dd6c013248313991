#pragma once

// Pupils played by a script, each on a WebSocket of its own to a class on
// this machine: for the tests, the bench and the screenshots. Each pupil
// joins by name, tosses when told, and keeps what the class answered and
// how long each answer took.
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QWebSocket>

#include <functional>
#include <memory>
#include <vector>

class ScriptedPupils : public QObject
{
public:
    struct Pupil
    {
        std::unique_ptr<QWebSocket> socket;
        QString name;
        QString token;
        bool joined = false;
        qint64 results = 0;
        qint64 refusals = 0;
        QJsonObject last;
        QList<qint64> sentAt; // ns on the clock, in the order sent
    };

    // ws://127.0.0.1:PORT/ws from the joining address http://…:PORT/?code=….
    static QUrl webSocketUrl(const QUrl &joining)
    {
        QUrl url = joining;
        url.setScheme(QStringLiteral("ws"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPath(QStringLiteral("/ws"));
        url.setQuery(QString());
        return url;
    }

    ScriptedPupils(const QUrl &webSocket, const QString &code) : m_url(webSocket), m_code(code) { m_clock.start(); }

    // Opens a connection for each name and joins with it.
    void join(const QStringList &names)
    {
        for (const QString &name : names)
            open({{QStringLiteral("name"), name}});
    }

    // Opens a connection for each token and comes back with it.
    void rejoin(const QStringList &tokens)
    {
        for (const QString &token : tokens)
            open({{QStringLiteral("token"), token}});
    }

    int joined() const
    {
        int count = 0;
        for (const auto &pupil : m_pupils)
            count += pupil->joined ? 1 : 0;
        return count;
    }

    qint64 results() const
    {
        qint64 count = 0;
        for (const auto &pupil : m_pupils)
            count += pupil->results;
        return count;
    }

    qint64 refusals() const
    {
        qint64 count = 0;
        for (const auto &pupil : m_pupils)
            count += pupil->refusals;
        return count;
    }

    void toss(int number, const QString &guess = QStringLiteral("Face"))
    {
        m_pupils.at(number)->sentAt.append(m_clock.nsecsElapsed());
        send(number, QJsonObject{{QStringLiteral("type"), QStringLiteral("toss")}, {QStringLiteral("guess"), guess}});
    }

    int size() const { return int(m_pupils.size()); }
    const Pupil &pupil(int number) const { return *m_pupils.at(number); }
    // Every answer's time from its toss, in nanoseconds.
    const QList<qint64> &roundTrips() const { return m_roundTrips; }

    // Called after each frame a pupil receives.
    std::function<void(int pupil)> onAnswer;

private:
    void open(const QJsonObject &who)
    {
        const int number = int(m_pupils.size());
        auto pupil = std::make_unique<Pupil>();
        pupil->name = who.value(QStringLiteral("name")).toString();
        pupil->socket = std::make_unique<QWebSocket>();
        QWebSocket *socket = pupil->socket.get();
        connect(socket, &QWebSocket::connected, this, [this, number, who] {
            QJsonObject join = who;
            join.insert(QStringLiteral("type"), QStringLiteral("join"));
            join.insert(QStringLiteral("code"), m_code);
            send(number, join);
        });
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, number](const QString &text) { receive(number, text); });
        m_pupils.push_back(std::move(pupil));
        socket->open(m_url);
    }

    void send(int number, const QJsonObject &frame)
    {
        m_pupils.at(number)->socket->sendTextMessage(
            QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    void receive(int number, const QString &text)
    {
        Pupil &pupil = *m_pupils.at(number);
        pupil.last = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString type = pupil.last.value(QStringLiteral("type")).toString();
        if (type == u"welcome") {
            pupil.joined = true;
            pupil.token = pupil.last.value(QStringLiteral("token")).toString();
        } else if (!pupil.sentAt.isEmpty()) {
            m_roundTrips.append(m_clock.nsecsElapsed() - pupil.sentAt.takeFirst());
            (type == u"result" ? pupil.results : pupil.refusals) += 1;
        }
        if (onAnswer)
            onAnswer(number);
    }

    QUrl m_url;
    QString m_code;
    QElapsedTimer m_clock;
    std::vector<std::unique_ptr<Pupil>> m_pupils;
    QList<qint64> m_roundTrips;
};
