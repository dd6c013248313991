// The rules a class keeps at its door: the code and its lock, the tokens, the
// rate of tosses, the pupils' names and the frames they send.
#include "classroom/classcode.h"
#include "classroom/classprotocol.h"
#include "classroom/pupilname.h"
#include "classroom/tossrate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

// Unit tests of the rules without a server: each slot ending in _data supplies rows, and the slot
// of the same name without the suffix runs once for each row.
class TestClassRules : public QObject
{
    Q_OBJECT

private slots:
    // Draws 2000 codes and checks each one's length and characters. A generator that returned a
    // constant or a short cycle would fall well below the 1990 distinct codes required.
    void codesUseTheAlphabetWithoutLookAlikes()
    {
        QSet<QString> codes;
        for (int i = 0; i < 2000; ++i) {
            const QString code = newClassCode();
            QCOMPARE(code.size(), ClassCodeLength);
            for (const QChar c : code) {
                // The code itself is the failure message, so a code with a stray character is
                // printed in full.
                QVERIFY2(QByteArray(ClassCodeAlphabet).contains(char(c.unicode())), qPrintable(code));
                QVERIFY(!QStringLiteral("0O1IL").contains(c));
            }
            codes.insert(code);
        }
        QVERIFY(codes.size() > 1990); // 31^6 codes: repeats are rare
    }

    // Small letters are raised, and blanks and dashes are dropped whether they lead, trail or sit
    // inside the code.
    void typedCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("compared");
        QTest::newRow("as shown") << "K7PQ2M" << "K7PQ2M";
        QTest::newRow("small letters") << "k7pq2m" << "K7PQ2M";
        QTest::newRow("spaces and a dash") << " K7P-Q2M " << "K7PQ2M";
    }

    void typedCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, compared);
        QCOMPARE(typedClassCode(typed), compared);
    }

    // isTokenShape checks both length and case: it accepts the 32-character token but refuses it
    // upper-cased or one character short. Two tokens drawn in a row must also differ.
    void tokensAre128RandomBits()
    {
        const QString token = newPupilToken();
        QVERIFY(isTokenShape(token));
        QCOMPARE(token.size(), 32);
        QVERIFY(token != newPupilToken());
        QVERIFY(!isTokenShape(token.toUpper()));
        QVERIFY(!isTokenShape(token.left(31)));
    }

    // Times are milliseconds handed in by the caller, so the gate keeps no clock of its own. One
    // wrong code fewer than MaxWrongCodes leaves the address open, and the next one locks it.
    void twentyWrongCodesInAMinuteLockTheAddress()
    {
        CodeGate gate;
        const QString pupil = QStringLiteral("10.0.0.7");
        for (int i = 0; i < CodeGate::MaxWrongCodes - 1; ++i)
            gate.countWrongCode(pupil, 1000 + i);
        QVERIFY(!gate.isLocked(pupil, 2000));
        gate.countWrongCode(pupil, 2000);
        QVERIFY(gate.isLocked(pupil, 2000));
        // The lock runs from the wrong code that set it, and its end is exclusive: the address is
        // locked at 2000 + LockMs - 1 and open again at 2000 + LockMs.
        QVERIFY(gate.isLocked(pupil, 2000 + CodeGate::LockMs - 1));
        QVERIFY(!gate.isLocked(pupil, 2000 + CodeGate::LockMs));
        // Another address is not affected.
        QVERIFY(!gate.isLocked(QStringLiteral("10.0.0.8"), 2000));
    }

    // Far more wrong codes than the limit are sent in total, but they are spaced 4000 ms apart.
    // The gate must count only recent wrong codes, not every one ever sent.
    void wrongCodesSpreadOverMoreThanAMinuteDoNotLock()
    {
        CodeGate gate;
        const QString pupil = QStringLiteral("10.0.0.7");
        for (int i = 0; i < 3 * CodeGate::MaxWrongCodes; ++i)
            gate.countWrongCode(pupil, i * 4000); // one every 4 s: 15 a minute
        QVERIFY(!gate.isLocked(pupil, 3 * CodeGate::MaxWrongCodes * 4000));
    }

    // After the lock, twice MostAddresses other addresses each send one wrong code. However the
    // gate caps the addresses it keeps, the locked one must still be locked at 50 000 ms.
    void aFloodOfAddressesKeepsTheLockedOnes()
    {
        CodeGate gate;
        for (int i = 0; i < CodeGate::MaxWrongCodes; ++i)
            gate.countWrongCode(QStringLiteral("locked"), 0);
        for (int i = 0; i < 2 * CodeGate::MostAddresses; ++i)
            gate.countWrongCode(QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256), 1000 + i / 1000);
        QVERIFY(gate.isLocked(QStringLiteral("locked"), 50'000));
    }

    // Fifteen takes at 0 ms give ten, the burst. After that one toss comes back every 100 ms, so a
    // single take succeeds at 100 ms, and one take every 100 ms from 200 ms to 4900 ms succeeds
    // each time.
    void theRateAllowsABurstOfTenThenTenASecond()
    {
        TossRate rate;
        int taken = 0;
        for (int i = 0; i < 15; ++i)
            taken += rate.take(0) ? 1 : 0;
        QCOMPARE(taken, 10);
        QVERIFY(!rate.take(50));
        QVERIFY(rate.take(100)); // a tenth of a second later, one more
        QVERIFY(!rate.take(100));
        // A steady ten a second is always taken.
        for (qint64 ms = 200; ms < 5000; ms += 100)
            QVERIFY(rate.take(ms));
        // A clock that goes back gives nothing more.
        QVERIFY(!rate.take(10));
    }

    // An empty kept value marks a refused name. The length limit counts characters, not UTF-16
    // units: twenty emoji pass though they fill forty units, while twenty-one letters fail.
    // Control characters, a direction override and a lone surrogate are refused.
    void names_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept"); // "" for refused
        QTest::newRow("plain") << "Léa" << "Léa";
        QTest::newRow("trimmed") << "  Hugo \t" << "Hugo";
        // An e followed by a combining acute accent must come back as the single precomposed é.
        QTest::newRow("composed") << QStringLiteral("Le\u0301a") << QStringLiteral("L\u00e9a");
        QTest::newRow("twenty characters") << QString(20, u'a') << QString(20, u'a');
        QTest::newRow("twenty-one") << QString(21, u'a') << "";
        QTest::newRow("twenty emoji, forty UTF-16 units") << QString::fromUcs4(std::u32string(20, U'\U0001F600').c_str())
                                                          << QString::fromUcs4(std::u32string(20, U'\U0001F600').c_str());
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only blanks") << "   " << "";
        QTest::newRow("a line break") << "Lé\na" << "";
        QTest::newRow("a tab inside") << "Lé\ta" << "";
        QTest::newRow("a direction override") << QStringLiteral("L\u202Ea") << "";
        QTest::newRow("a broken surrogate") << QString(QChar(0xD800)) + u'a' << "";
        QTest::newRow("markup is just text") << "<b>Tom</b>" << "<b>Tom</b>";
    }

    void names()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const auto name = pupilNameFrom(typed);
        // value_or maps a refusal to an empty string, so one comparison checks both kept and
        // refused rows.
        QCOMPARE(name.value_or(QString()), kept);
    }

    // uniquePupilName looks names up only through the callback. With the name and the name plus 2
    // both taken, the answer is the name plus 3, so numbering starts at 2 and climbs past taken
    // numbers. A free name comes back unchanged.
    void aTakenNameGetsANumber()
    {
        const QSet<QString> taken = {QStringLiteral("Léa"), QStringLiteral("Léa 2"), QStringLiteral("Tom")};
        const auto isTaken = [&taken](const QString &name) { return taken.contains(name); };
        QCOMPARE(uniquePupilName(QStringLiteral("Léa"), isTaken), QStringLiteral("Léa 3"));
        QCOMPARE(uniquePupilName(QStringLiteral("Tom"), isTaken), QStringLiteral("Tom 2"));
        QCOMPARE(uniquePupilName(QStringLiteral("Zoé"), isTaken), QStringLiteral("Zoé"));
    }

    // A join needs a code and either a string name or a token. A toss needs a guess of Face or
    // Pile and may carry a side from the same two words. Anything else is bad, including an array,
    // text that is not JSON, JSON cut short and a frame over 1 KiB.
    void frames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("kind"); // bad, join, toss
        QTest::newRow("join with a name") << QByteArray("{\"type\":\"join\",\"code\":\"K7PQ2M\",\"name\":\"Léa\"}") << "join";
        // The token ab is not token-shaped, yet the frame parses as a join: parsing checks fields
        // and their types, not the token's shape.
        QTest::newRow("join with a token") << QByteArray("{\"type\":\"join\",\"code\":\"K7PQ2M\",\"token\":\"ab\"}") << "join";
        QTest::newRow("join without either") << QByteArray("{\"type\":\"join\",\"code\":\"K7PQ2M\"}") << "bad";
        QTest::newRow("join without a code") << QByteArray("{\"type\":\"join\",\"name\":\"Léa\"}") << "bad";
        QTest::newRow("a name that is a number") << QByteArray("{\"type\":\"join\",\"code\":\"K\",\"name\":7}") << "bad";
        QTest::newRow("simulated toss") << QByteArray("{\"type\":\"toss\",\"guess\":\"Face\"}") << "toss";
        QTest::newRow("real toss") << QByteArray("{\"type\":\"toss\",\"guess\":\"Pile\",\"side\":\"Face\"}") << "toss";
        QTest::newRow("unknown guess") << QByteArray("{\"type\":\"toss\",\"guess\":\"Heads\"}") << "bad";
        QTest::newRow("unknown side") << QByteArray("{\"type\":\"toss\",\"guess\":\"Face\",\"side\":\"edge\"}") << "bad";
        QTest::newRow("unknown type") << QByteArray("{\"type\":\"cheat\"}") << "bad";
        QTest::newRow("an array") << QByteArray("[1,2]") << "bad";
        QTest::newRow("not JSON") << QByteArray("toss please") << "bad";
        QTest::newRow("cut short") << QByteArray("{\"type\":\"toss\",\"gue") << "bad";
        // Apart from its 1100 filler bytes the frame is a valid toss, so only its size can make it
        // bad.
        QTest::newRow("over 1 KiB") << QByteArray("{\"type\":\"toss\",\"guess\":\"Face\",\"x\":\"") + QByteArray(1100, 'x') + "\"}"
                                    << "bad";
    }

    void frames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, kind);
        const PupilFrame parsed = parsePupilFrame(frame);
        const QString found = std::holds_alternative<JoinRequest>(parsed)   ? QStringLiteral("join")
                              : std::holds_alternative<TossRequest>(parsed) ? QStringLiteral("toss")
                                                                            : QStringLiteral("bad");
        QCOMPARE(found, kind);
    }

    // Each outgoing frame is parsed back into a QJsonObject, so the comparison ignores key order
    // and spacing. The counts given as {3, 2, 1} come out as tosses, faces and rights in that
    // order, and the text <wait> is carried through unescaped.
    void answersSpeakTheProtocol()
    {
        const auto object = [](const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); };
        const QJsonObject welcome =
            object(welcomeFrame(QStringLiteral("t0k"), QStringLiteral("Léa"), ClassMode::Real, {3, 2, 1}));
        QCOMPARE(welcome, (QJsonObject{{"type", "welcome"}, {"token", "t0k"}, {"name", "Léa"}, {"mode", "real"},
                                       {"tosses", 3}, {"faces", 2}, {"rights", 1}}));
        QCOMPARE(object(resultFrame(CoinSide::Face, true, {1, 1, 1})),
                 (QJsonObject{{"type", "result"}, {"side", "Face"}, {"right", true}, {"tosses", 1}, {"faces", 1},
                              {"rights", 1}}));
        QCOMPARE(object(errorFrame(Refusal::Paused, QStringLiteral("<wait>"))),
                 (QJsonObject{{"type", "error"}, {"reason", "paused"}, {"text", "<wait>"}}));
    }
};

// The moc include is needed because this source file declares the Q_OBJECT class itself.
// QTEST_GUILESS_MAIN runs every slot under a QCoreApplication.
QTEST_GUILESS_MAIN(TestClassRules)
#include "tst_classrules.moc"
