// The class's server with real clients on 127.0.0.1: the page over HTTP and
// everything it refuses, and the pupils' WebSocket with what a school's
// network may throw at it.
#include "classroom/classfile.h"
#include "classroom/classserver.h"
#include "classroom/classsession.h"
#include "classroom/pupilpage.h"
#include "testfiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <memory>

namespace {

// A pupil's browser, as far as the WebSocket goes.
struct Client
{
    // origin is handed to QWebSocket, which sends it as the Origin header of the handshake. Every
    // text message is parsed and appended to frames in arrival order. Text that is not a JSON
    // object becomes an empty object, so the frame count stays in step.
    explicit Client(const QString &origin = QString()) : socket(origin)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket, [this](const QString &text) {
            frames.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
    }

    // Returns false if the socket is not connected within 5 s, so the caller can wrap the call in
    // QVERIFY.
    bool open(quint16 port)
    {
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }

    void send(const QJsonObject &frame)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    // Waits for the count-th frame and returns it.
    QJsonObject frame(qsizetype count)
    {
        // A frame that never comes is an empty one, which the test then finds wrong.
        static_cast<void>(QTest::qWaitFor([&] { return frames.size() >= count; }, 5000));
        // Frames are counted from 1, so frame(1) is the welcome after a join. value() gives an
        // empty object for an index past the end.
        return frames.value(count - 1);
    }

    // True once either side has closed the socket within 5 s.
    bool closed()
    {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }

    // The socket lives as long as the Client. frames keeps every message since the socket opened
    // and is never cleared.
    QWebSocket socket;
    QList<QJsonObject> frames;
};

QJsonObject joinFrame(const QString &code, const QString &name)
{
    return {{"type", "join"}, {"code", code}, {"name", name}};
}

QJsonObject tossFrame(const QString &guess = QStringLiteral("Face"))
{
    return {{"type", "toss"}, {"guess", guess}};
}

// Sends bytes as they are and reads until the server closes: one HTTP
// exchange, with the event loop running for the server in this same thread.
QByteArray exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    QByteArray answer;
    // The request is written only once the connection is made, and each chunk is collected as it
    // arrives.
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { answer += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    // An answer cut short is one the test then finds wrong.
    static_cast<void>(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    // Bytes that came in after the last readyRead are added here.
    return answer + socket.readAll();
}

// Builds one session in a fresh temporary folder and one server on it. The session's texts are
// "text of" plus the key. Its clock is the member now, which tests move forward to pass time
// without waiting. The page words are the file and key joined by a slash, so a body holding
// English/PageTitre shows which language was chosen.
class ServerFixture
{
public:
    ServerFixture()
    {
        ClassSessionOptions options;
        options.folder = folder.path();
        options.text = [](const QString &key) { return QStringLiteral("text of ") + key; };
        options.now = [this] { return now; };
        session = std::make_unique<ClassSession>(options);
        const PageWords words = [](const QString &file, const QString &, const QString &key) {
            return file + u'/' + key;
        };
        server = std::make_unique<ClassServer>(*session, pupilPages(words, QStringLiteral("en")));
        // QVERIFY returns from the function it sits in, which a constructor cannot do. The lambda,
        // called at once, gives it a void function to leave. Tests read the port back through
        // port().
        [&] { QVERIFY(server->listen(true, 0)); }();
    }

    quint16 port() const { return server->port(); }
    QString code() const { return session->code(); }

    // A client that joined under name.
    std::unique_ptr<Client> joined(const QString &name)
    {
        auto client = std::make_unique<Client>();
        // The same lambda lets QVERIFY and QCOMPARE run in a function that returns a client. On
        // failure the client is returned anyway, and QtTest records the failure.
        [&] {
            QVERIFY(client->open(port()));
            client->send(joinFrame(code(), name));
            QCOMPARE(client->frame(1).value("type").toString(), QStringLiteral("welcome"));
        }();
        return client;
    }

    // Members are built in declaration order: the folder before the session that writes into it,
    // and the session before the server that is given it. Destruction runs in reverse.
    QTemporaryDir folder;
    // The clock is in milliseconds, since adding 60 000 to it lifts the one-minute lock.
    qint64 now = 1'800'000'000'000;
    std::unique_ptr<ClassSession> session;
    std::unique_ptr<ClassServer> server;
};

} // namespace

// Each test builds its own fixture, so every test gets a new session, a new class code and a new
// port.
class TestClassServer : public QObject
{
    Q_OBJECT

private slots:
    // Rows give the raw request, the expected Content-Type and a fragment the body must hold. A
    // lang parameter wins over Accept-Language. Otherwise the highest q wins: fr-CH, with its
    // default q of 1, beats en;q=0.5, and an unoffered first choice such as ru gives way to de-AT.
    // With neither, the class's own en is used.
    void thePageAndItsFiles_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("inBody"); // "" for no body at all
        QTest::newRow("the page in French by the browser's languages")
            << QByteArray("GET /?code=AAAAAA HTTP/1.1\r\nHost: x\r\nAccept-Language: en;q=0.5, fr-CH, de\r\n\r\n")
            << QByteArray("text/html; charset=utf-8") << QByteArray("<html lang=\"fr\">");
        QTest::newRow("English asked for")
            << QByteArray("GET /?lang=en HTTP/1.1\r\nHost: x\r\nAccept-Language: fr\r\n\r\n")
            << QByteArray("text/html; charset=utf-8") << QByteArray("<title>English/PageTitre</title>");
        QTest::newRow("the class's language otherwise")
            << QByteArray("GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n") << QByteArray("text/html; charset=utf-8")
            << QByteArray("<html lang=\"en\">");
        QTest::newRow("its style") << QByteArray("GET /page.css HTTP/1.1\r\nHost: x\r\n\r\n")
                                   << QByteArray("text/css; charset=utf-8") << QByteArray("box-sizing");
        QTest::newRow("its script") << QByteArray("GET /page.js HTTP/1.1\r\nHost: x\r\n\r\n")
                                    << QByteArray("text/javascript; charset=utf-8") << QByteArray("textContent");
        QTest::newRow("German by the browser's languages")
            << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nAccept-Language: ru, de-AT;q=0.9, fr;q=0.5\r\n\r\n")
            << QByteArray("text/html; charset=utf-8") << QByteArray("<title>Deutsch/PageTitre</title>");
        QTest::newRow("HEAD: the head alone") << QByteArray("HEAD / HTTP/1.1\r\nHost: x\r\n\r\n")
                                              << QByteArray("text/html; charset=utf-8") << QByteArray();
    }

    void thePageAndItsFiles()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, inBody);
        ServerFixture fixture;
        const QByteArray answer = exchange(fixture.port(), request);
        const qsizetype end = answer.indexOf("\r\n\r\n");
        // The head keeps its final CRLF, so each header can be matched between two CRLFs; the body
        // starts after the blank line.
        const QByteArray head = answer.first(end + 2);
        const QByteArray body = answer.sliced(end + 4);
        QVERIFY2(head.startsWith("HTTP/1.1 200 OK\r\n"), head.constData());
        QVERIFY(head.contains("\r\nContent-Type: " + type + "\r\n"));
        QVERIFY(head.contains("\r\nContent-Security-Policy: default-src 'self'\r\n"));
        QVERIFY(head.contains("\r\nX-Content-Type-Options: nosniff\r\n"));
        QVERIFY(!head.toLower().contains("set-cookie"));
        // A HEAD answer has no body and must not claim Content-Length: 0, which would misstate the
        // size of the page a GET would send.
        if (inBody.isEmpty()) {
            QVERIFY(body.isEmpty());
            QVERIFY(!head.contains("Content-Length: 0\r\n"));
        } else {
            QVERIFY2(body.contains(inBody), body.left(400).constData());
            // Content-Length must match the bytes actually received.
            QVERIFY(head.contains("Content-Length: " + QByteArray::number(body.size()) + "\r\n"));
        }
    }

    // Methods other than GET and HEAD get 405, except OPTIONS *, whose asterisk target gives 400.
    // Any path other than the page's own files gives 404. This covers dot segments written
    // plainly, percent-encoded in either case or half encoded, backslashes, a double slash and a
    // trailing slash, so no path is normalised into a served file. Headers over 8 KiB give 431,
    // and an unparsable request or header line gives 400.
    void everythingElseIsRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("POST") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nhi") << QByteArray("405");
        QTest::newRow("PUT") << QByteArray("PUT /page.js HTTP/1.1\r\nHost: x\r\n\r\n") << QByteArray("405");
        QTest::newRow("OPTIONS") << QByteArray("OPTIONS * HTTP/1.1\r\nHost: x\r\n\r\n") << QByteArray("400");
        QTest::newRow("another file") << QByteArray("GET /etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n") << QByteArray("404");
        // Several rows carry no Host header yet expect 404, so a missing Host alone does not turn
        // them into 400.
        QTest::newRow("..") << QByteArray("GET /../Virolo%20v2.ini HTTP/1.1\r\n\r\n") << QByteArray("404");
        QTest::newRow("encoded ..") << QByteArray("GET /%2e%2e/%2E%2E/etc/passwd HTTP/1.1\r\n\r\n") << QByteArray("404");
        QTest::newRow("half encoded ..") << QByteArray("GET /.%2e/page.js HTTP/1.1\r\n\r\n") << QByteArray("404");
        QTest::newRow(".. after a file") << QByteArray("GET /page.js/../page.css HTTP/1.1\r\n\r\n") << QByteArray("404");
        QTest::newRow("backslashes") << QByteArray("GET /..\\..\\page.js HTTP/1.1\r\n\r\n") << QByteArray("404");
        QTest::newRow("a double slash") << QByteArray("GET //page.css HTTP/1.1\r\n\r\n") << QByteArray("404");
        QTest::newRow("a folder") << QByteArray("GET /page/ HTTP/1.1\r\n\r\n") << QByteArray("404");
        QTest::newRow("headers over 8 KiB")
            << QByteArray("GET / HTTP/1.1\r\nX-Filler: ") + QByteArray(9000, 'a') + "\r\n\r\n" << QByteArray("431");
        QTest::newRow("not HTTP") << QByteArray("hello there\r\n\r\n") << QByteArray("400");
        QTest::newRow("a header line without a colon") << QByteArray("GET / HTTP/1.1\r\nHost x\r\n\r\n") << QByteArray("400");
    }

    void everythingElseIsRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        ServerFixture fixture;
        const QByteArray answer = exchange(fixture.port(), request);
        // Refusals carry the same two headers as the page and no page markup.
        QVERIFY2(answer.startsWith("HTTP/1.1 " + status + ' '), answer.left(200).constData());
        QVERIFY(answer.contains("\r\nContent-Security-Policy: default-src 'self'\r\n"));
        QVERIFY(answer.contains("\r\nX-Content-Type-Options: nosniff\r\n"));
        QVERIFY(!answer.contains("<html"));
    }

    // A page of another site cannot drive a pupil's browser into the class.
    void aForeignOriginGets403()
    {
        ServerFixture fixture;
        // The handshake is written by hand so the Origin header can be anything. Another site, the
        // same host on another port, and the literal null are each refused with 403. A client with
        // the page's own scheme, host and port is let in.
        const QByteArray handshake = "GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(fixture.port())
            + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Sec-WebSocket-Version: 13\r\nOrigin: ";
        QVERIFY(exchange(fixture.port(), handshake + "http://evil.example\r\n\r\n").startsWith("HTTP/1.1 403 "));
        QVERIFY(exchange(fixture.port(), handshake + "http://127.0.0.1:1\r\n\r\n").startsWith("HTTP/1.1 403 "));
        QVERIFY(exchange(fixture.port(), handshake + "null\r\n\r\n").startsWith("HTTP/1.1 403 "));
        // The page's own origin is let in.
        Client own(QStringLiteral("http://127.0.0.1:%1").arg(fixture.port()));
        QVERIFY(own.open(fixture.port()));
    }

    // connectedPupilsChanged fires once on the join and once when the socket closes, hence two.
    // QTRY_COMPARE keeps the event loop running until the server has seen the close.
    void aPupilJoinsAndTosses()
    {
        ServerFixture fixture;
        QSignalSpy connected(fixture.server.get(), &ClassServer::connectedPupilsChanged);
        auto lea = fixture.joined(QStringLiteral("Léa"));
        QCOMPARE(fixture.server->connectedPupils(), 1);
        lea->send(tossFrame());
        const QJsonObject result = lea->frame(2);
        QCOMPARE(result.value("type").toString(), QStringLiteral("result"));
        QCOMPARE(result.value("tosses").toInt(), 1);
        lea->socket.close();
        QTRY_COMPARE(fixture.server->connectedPupils(), 0);
        QCOMPARE(connected.count(), 2);
    }

    // All wrong codes come over one socket, and each is answered with reason code while the
    // connection stays open. Once the address is locked, even the right code is refused with that
    // same reason. Moving the fixture's clock by 60 000 ms, with no real wait, lifts the lock, so
    // the session's clock drives it.
    void wrongCodesLockTheAddress()
    {
        ServerFixture fixture;
        Client guesser;
        QVERIFY(guesser.open(fixture.port()));
        for (int i = 1; i <= 20; ++i) {
            guesser.send(joinFrame(QStringLiteral("ZZZZZZ"), QStringLiteral("X")));
            QCOMPARE(guesser.frame(i).value("reason").toString(), QStringLiteral("code"));
        }
        guesser.send(joinFrame(fixture.code(), QStringLiteral("X")));
        QCOMPARE(guesser.frame(21).value("reason").toString(), QStringLiteral("code"));
        fixture.now += 60'000;
        guesser.send(joinFrame(fixture.code(), QStringLiteral("X")));
        QCOMPARE(guesser.frame(22).value("type").toString(), QStringLiteral("welcome"));
    }

    // Fifteen tosses go out at one unchanged clock time, and frame(16) waits for the welcome plus
    // fifteen answers. sliced(1) skips the welcome, and a result has no reason, hence result/.
    // Only the ten accepted tosses reach the tally.
    void tossesBeyondTheRateAreRefused()
    {
        ServerFixture fixture;
        auto lea = fixture.joined(QStringLiteral("Léa"));
        for (int i = 0; i < 15; ++i)
            lea->send(tossFrame());
        lea->frame(16);
        QList<QString> answers;
        for (const QJsonObject &frame : std::as_const(lea->frames).sliced(1))
            answers.append(frame.value("type").toString() + u'/' + frame.value("reason").toString());
        QCOMPARE(answers.count(QStringLiteral("result/")), 10);
        QCOMPARE(answers.count(QStringLiteral("error/rate")), 5);
        QCOMPARE(fixture.session->tally().total(), 10u);
    }

    // The 2000-character message closes only its own connection, with CloseCodeTooMuchData; the
    // other pupil's toss is still answered.
    void anOversizeFrameClosesItsConnectionOnly()
    {
        ServerFixture fixture;
        auto lea = fixture.joined(QStringLiteral("Léa"));
        auto tom = fixture.joined(QStringLiteral("Tom"));
        lea->socket.sendTextMessage(QString(2000, u'x'));
        QVERIFY(lea->closed());
        QCOMPARE(lea->socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
        tom->send(tossFrame());
        QCOMPARE(tom->frame(2).value("type").toString(), QStringLiteral("result"));
    }

    // Invalid JSON, a binary message and a second join on a joined connection are each answered
    // with reason bad. The third bad frame also closes the connection with
    // CloseCodePolicyViolated.
    void badFramesAreAnsweredThenTheThirdCloses()
    {
        ServerFixture fixture;
        auto lea = fixture.joined(QStringLiteral("Léa"));
        lea->socket.sendTextMessage(QStringLiteral("{not json"));
        QCOMPARE(lea->frame(2).value("reason").toString(), QStringLiteral("bad"));
        lea->socket.sendBinaryMessage("\x01\x02");
        QCOMPARE(lea->frame(3).value("reason").toString(), QStringLiteral("bad"));
        lea->send({{"type", "join"}, {"code", fixture.code()}, {"name", "Again"}}); // joined already
        QCOMPARE(lea->frame(4).value("reason").toString(), QStringLiteral("bad"));
        QVERIFY(lea->closed());
        QCOMPARE(lea->socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    }

    // The name comes back in the welcome and sits in the tally exactly as typed; index 0 is the
    // only pupil. The page is fetched to show that no name is written into it, and its script is
    // read from the resources.
    void aNameIsTextNeverMarkup()
    {
        ServerFixture fixture;
        const QString markup = QStringLiteral("<img src=x>");
        auto pupil = fixture.joined(markup);
        QCOMPARE(pupil->frames.first().value("name").toString(), markup);
        QCOMPARE(fixture.session->tally().name(0), markup);
        // The page never holds a name: it shows them through its script, as text.
        QVERIFY(!exchange(fixture.port(), "GET / HTTP/1.1\r\n\r\n").contains("<img"));
        QVERIFY(readBytes(QStringLiteral(":/classroom/page/page.js")).contains(".textContent = words.PageBienvenue"));
        QVERIFY(!readBytes(QStringLiteral(":/classroom/page/page.js")).contains("innerHTML"));
    }

    // The token comes from the welcome, frame 1. Destroying the Client drops its socket. A new
    // connection that joins with only the token gets the same name, the same token and its one
    // toss, and the tally still holds one pupil.
    void aPupilComesBackWithTheirToken()
    {
        ServerFixture fixture;
        auto lea = fixture.joined(QStringLiteral("Léa"));
        lea->send(tossFrame());
        lea->frame(2);
        const QString token = lea->frames.first().value("token").toString();
        lea.reset();
        Client back;
        QVERIFY(back.open(fixture.port()));
        back.send({{"type", "join"}, {"code", fixture.code()}, {"token", token}});
        const QJsonObject welcome = back.frame(1);
        QCOMPARE(welcome.value("type").toString(), QStringLiteral("welcome"));
        QCOMPARE(welcome.value("name").toString(), QStringLiteral("Léa"));
        QCOMPARE(welcome.value("token").toString(), token);
        QCOMPARE(welcome.value("tosses").toInt(), 1);
        QCOMPARE(fixture.session->tally().pupilCount(), 1);
    }

    // removePupil(0) pushes an error with reason removed and closes the connection. The old token
    // is refused afterwards with the same reason, and the closed client's frames stay readable.
    void aRemovedPupilIsToldAndSentAway()
    {
        ServerFixture fixture;
        auto lea = fixture.joined(QStringLiteral("Léa"));
        fixture.session->removePupil(0);
        QCOMPARE(lea->frame(2).value("reason").toString(), QStringLiteral("removed"));
        QVERIFY(lea->closed());
        Client back;
        QVERIFY(back.open(fixture.port()));
        back.send({{"type", "join"}, {"code", fixture.code()}, {"token", lea->frames.first().value("token")}});
        QCOMPARE(back.frame(1).value("reason").toString(), QStringLiteral("removed"));
    }

    // A toss while paused is refused with reason paused. After resuming, the next toss is counted
    // and answered.
    void pausedTossesAreRefused()
    {
        ServerFixture fixture;
        auto lea = fixture.joined(QStringLiteral("Léa"));
        fixture.session->setPaused(true);
        lea->send(tossFrame());
        QCOMPARE(lea->frame(2).value("reason").toString(), QStringLiteral("paused"));
        fixture.session->setPaused(false);
        lea->send(tossFrame());
        QCOMPARE(lea->frame(3).value("type").toString(), QStringLiteral("result"));
    }

    // setMode sends the joined pupil an unasked frame, frame 2, with mode real. In that mode a
    // toss without a side is refused with reason mode. With a side, the result echoes it, and
    // guessing Face against Pile is not right.
    void realCoinsAreToldToThePupils()
    {
        ServerFixture fixture;
        auto lea = fixture.joined(QStringLiteral("Léa"));
        fixture.session->setMode(ClassMode::Real);
        QCOMPARE(lea->frame(2).value("mode").toString(), QStringLiteral("real"));
        lea->send(tossFrame());
        QCOMPARE(lea->frame(3).value("reason").toString(), QStringLiteral("mode"));
        lea->send({{"type", "toss"}, {"guess", "Face"}, {"side", "Pile"}});
        const QJsonObject result = lea->frame(4);
        QCOMPARE(result.value("side").toString(), QStringLiteral("Pile"));
        QCOMPARE(result.value("right").toBool(), false);
    }

    // Each counted toss is in the file, flushed, before the pupil hears it.
    void theFileIsWrittenBeforeTheAnswer()
    {
        ServerFixture fixture;
        auto lea = fixture.joined(QStringLiteral("Léa"));
        std::function<void()> held;
        // The hook receives the function that would send the answer and keeps it instead of
        // calling it, so the test can look between the write and the answer.
        fixture.session->setAnswerHook([&held](std::function<void()> send) { held = std::move(send); });
        lea->send(tossFrame(QStringLiteral("Pile")));
        QTRY_VERIFY(held);
        // The 50 ms wait gives a premature answer time to arrive: only the welcome must be there,
        // while the file already holds the toss.
        QTest::qWait(50);
        QCOMPARE(lea->frames.size(), 1);
        const ClassRecord record = readClassFile(fixture.session->filePath());
        QCOMPARE(record.tosses.size(), 1);
        QCOMPARE(record.tosses.first().pupil, QStringLiteral("Léa"));
        // Calling the held function sends the result, whose side must be the one written to the
        // file.
        held();
        QCOMPARE(lea->frame(2).value("side").toString(), sideWord(record.tosses.first().side));
    }

    void aSilentConnectionIsDropped()
    {
        ServerFixture fixture;
        // Short limits keep the test to about a second: a ping every 100 ms, and a drop after 500
        // ms without an answer.
        ClassServerLimits limits;
        limits.pingEveryMs = 100;
        limits.silentForMs = 500;
        fixture.server->setLimits(limits);
        // A client that made the handshake and then never reads again.
        QTcpSocket silent;
        silent.connectToHost(QHostAddress::LocalHost, fixture.port());
        QVERIFY(silent.waitForConnected(5000));
        // Never reading means never answering the server's pings, so the server must close the
        // socket within 5 s.
        silent.write("GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QVERIFY(QTest::qWaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 5000));
        // One that answers pings stays.
        auto lea = fixture.joined(QStringLiteral("Léa"));
        // QWebSocket replies to pings by itself while the event loop runs; the one-second wait is
        // twice silentForMs.
        QTest::qWait(1000);
        QCOMPARE(lea->socket.state(), QAbstractSocket::ConnectedState);
    }

    void itListensOnlyWhileItLives()
    {
        // The fixture sits in a unique_ptr so the server alone can be destroyed while the session
        // and the client live on.
        auto fixture = std::make_unique<ServerFixture>();
        const quint16 port = fixture->port();
        auto lea = fixture->joined(QStringLiteral("Léa"));
        // Destroying the server closes the pupil's connection and stops listening: a new
        // connection to the same port must fail to connect within 2 s.
        fixture->server.reset();
        QVERIFY(lea->closed());
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!late.waitForConnected(2000));
    }
};

// As in the rules test, the moc include serves the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestClassServer)
#include "tst_classserver.moc"
