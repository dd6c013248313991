// A class at work without a socket: who may join, what each toss answers and
// when, the coin's stream, the teacher's controls, a write that fails, and a
// class taken up again after the teacher's game was lost.
#include "classroom/classfile.h"
#include "classroom/classsession.h"
#include "classroom/classstate.h"
#include "engine/labgenerator.h"
#include "testfiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What one pupil's connection has heard, in order.
struct Ear
{
    // Each frame the session sent, parsed from its JSON text into an object in arrival order; text
    // that is not a JSON object becomes an empty object, so lastType and lastReason then read as
    // empty strings.
    QList<QJsonObject> frames;
    // The callback captures this, so the Ear must stay alive for as long as the session may still
    // answer through it; every test keeps its Ears as locals until the end.
    ClassSession::Reply reply()
    {
        return [this](const QString &frame) { frames.append(QJsonDocument::fromJson(frame.toUtf8()).object()); };
    }
    // Returns an empty string before anything is heard, so a QTRY_COMPARE against "welcome" keeps
    // polling instead of touching an empty list.
    QString lastType() const { return frames.isEmpty() ? QString() : frames.last().value("type").toString(); }
    QString lastReason() const { return frames.isEmpty() ? QString() : frames.last().value("reason").toString(); }
};

// Owns a temporary folder and a clock value that each session reads through its options; calling
// open() again builds a new session over the same folder, which is how the tests see a class taken
// up again.
class ClassFixture
{
public:
    ClassFixture() { open(); }

    // The old session is destroyed before the new one is made, so at most one session works over
    // the folder at a time.
    void open(int maxPupils = 60)
    {
        session.reset();
        ClassSessionOptions options;
        options.folder = folder.path();
        options.maxPupils = maxPupils;
        options.port = 8765;
        // Every message key comes back as "text of " plus the key, so the refusal test can tell
        // which key the session chose.
        options.text = [](const QString &key) { return QStringLiteral("text of ") + key; };
        // The clock returns the fixture's member through this, so a test moves time for the
        // session just by adding to now, as the lock test adds 60'000 to pass its minute.
        options.now = [this] { return now; };
        session = std::make_unique<ClassSession>(options);
    }

    // A pupil who joined by name; their number.
    int join(Ear &ear, const QString &name, const QString &address = QStringLiteral("10.0.0.2"))
    {
        // Joins with the session's own code and no token; the returned pupil number is what toss
        // and removePupil take.
        const int pupil = session->join({session->code(), name, std::nullopt}, address, ear.reply());
        // QTRY_COMPARE returns from its function on failure, which cannot compile inside a
        // function returning int, so it runs in a void lambda; a failure is still recorded by
        // QTest, but join then goes on and returns the number.
        [&] { QTRY_COMPARE(ear.lastType(), QStringLiteral("welcome")); }();
        return pupil;
    }

    void toss(int pupil, Ear &ear, CoinSide guess = CoinSide::Face, std::optional<CoinSide> side = std::nullopt)
    {
        // Counting frames before the toss and waiting for exactly one more means this toss was
        // answered, whether by a result or a refusal.
        const qsizetype heard = ear.frames.size();
        session->toss(pupil, {guess, side}, ear.reply());
        // Same void-lambda wrapping as in join, since toss cannot hold QTRY_COMPARE's early return
        // directly.
        [&] { QTRY_COMPARE(ear.frames.size(), heard + 1); }();
    }

    QByteArray file() const { return readBytes(session->filePath()); }

    QTemporaryDir folder;
    // Milliseconds, as the 60'000 added for a minute and the 3600'000 added for an hour show;
    // tests advance it to space tosses or let a lock lapse.
    qint64 now = 1'800'000'000'000;
    std::unique_ptr<ClassSession> session;
};

// Replays the class's stream without a session: same generator, same seed, each output mapped to a
// side with faceThreshold(50); element i is the side the (i+1)th simulated toss of a class with
// that seed must show.
QList<CoinSide> drawsOf(quint64 seed, int count)
{
    auto generator = Xoshiro256StarStar::fromSeed(seed);
    QList<CoinSide> sides;
    for (int i = 0; i < count; ++i)
        sides.append(isFace(generator.next(), faceThreshold(50)) ? CoinSide::Face : CoinSide::Pile);
    return sides;
}

} // namespace

class TestClassSession : public QObject
{
    Q_OBJECT

private slots:
    void aPupilJoinsAndTosses()
    {
        ClassFixture fixture;
        QVERIFY(fixture.session->isOpen());
        QVERIFY(!fixture.session->isResumed());
        Ear ear;
        // The spaces around the name are trimmed before it reaches the welcome.
        const int pupil = fixture.join(ear, QStringLiteral("  Léa "));
        const QJsonObject welcome = ear.frames.last();
        QCOMPARE(welcome.value("name").toString(), QStringLiteral("Léa"));
        QCOMPARE(welcome.value("mode").toString(), QStringLiteral("virtual"));
        QCOMPARE(welcome.value("tosses").toInt(), 0);
        // The token only has to have the right shape here; its value is compared below through its
        // digest.
        QVERIFY(isTokenShape(welcome.value("token").toString()));
        // The state that knows the pupil was on disk before the token went out.
        const auto state = readClassState(classStatePath(fixture.session->filePath()));
        QVERIFY(state);
        // Only the digest of the token is kept in the state file, and it must match the token the
        // pupil was sent.
        QCOMPARE(state->pupils.value(0).tokenDigest, tokenDigestOf(welcome.value("token").toString()));

        fixture.toss(pupil, ear, CoinSide::Face);
        const QJsonObject result = ear.frames.last();
        QCOMPARE(result.value("type").toString(), QStringLiteral("result"));
        QCOMPARE(result.value("tosses").toInt(), 1);
        // The guess was Face, so the toss is right exactly when the drawn side is Face.
        QCOMPARE(result.value("right").toBool(), result.value("side").toString() == u"Face");
        // The class file's last line ends with name, guess, drawn side, 1 or 0 for right, and the
        // mode.
        QVERIFY(fixture.file().endsWith(",Léa,Face," + result.value("side").toString().toUtf8() + ","
                                        + (result.value("right").toBool() ? "1" : "0") + ",virtual\n"));
        QCOMPARE(fixture.session->tally().total(), 1u);
    }

    // Each toss takes the next output of the class's one stream, in the order
    // the tosses come, whoever tosses: the file repeats the class.
    void theDrawsFollowTheRecordedStream()
    {
        ClassFixture fixture;
        Ear lea;
        Ear tom;
        const int first = fixture.join(lea, QStringLiteral("Léa"));
        const int second = fixture.join(tom, QStringLiteral("Tom"));
        QList<CoinSide> drawn;
        for (int i = 0; i < 10; ++i) {
            // Spreads the ten tosses 200 ms apart instead of at one instant, where the refusals
            // test shows an eleventh toss is refused with "rate".
            fixture.now += 200;
            // Even i is Léa's toss, odd i is Tom's, so the two pupils alternate draws from the one
            // stream.
            fixture.toss(i % 2 ? second : first, i % 2 ? tom : lea);
            drawn.append(sideFromWord((i % 2 ? tom : lea).frames.last().value("side").toString()).value());
        }
        // Taken together in arrival order, the sides both pupils saw are the first ten outputs of
        // the session's seed.
        QCOMPARE(drawn, drawsOf(fixture.session->seed(), 10));
        // The seed is written in the file's header, so the same draws can be made again from the
        // file alone.
        QVERIFY(fixture.file().contains("# seed: " + QByteArray::number(fixture.session->seed()) + "\n"));
    }

    void refusals_data()
    {
        // The situation picks the steps below; reason is the word the last refusal frame heard by
        // other must carry.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a wrong code") << "wrong code" << "code";
        QTest::newRow("no name") << "no name" << "name";
        QTest::newRow("a name of control characters") << "bad name" << "name";
        QTest::newRow("an unknown token without a name") << "unknown token" << "name";
        QTest::newRow("a full class") << "full" << "full";
        QTest::newRow("eleven tosses at once") << "rate" << "rate";
        QTest::newRow("paused") << "paused" << "paused";
        QTest::newRow("a side with the simulated coin") << "side when virtual" << "mode";
        QTest::newRow("no side with real coins") << "no side when real" << "mode";
        QTest::newRow("a removed pupil tosses") << "removed toss" << "removed";
        QTest::newRow("a removed pupil comes back") << "removed rejoin" << "removed";
    }

    void refusals()
    {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        ClassFixture fixture;
        // A class of one pupil, so the "full" row needs a single earlier join.
        fixture.open(1);
        ClassSession &session = *fixture.session;
        Ear ear;
        Ear other;
        const QString code = session.code();
        // Every join made through this helper answers into other, leaving ear with Léa's welcome
        // and her token.
        const auto join = [&](std::optional<QString> name, std::optional<QString> token = std::nullopt) {
            return session.join({code, name, token}, QStringLiteral("10.0.0.9"), other.reply());
        };
        if (situation == u"wrong code") {
            QCOMPARE(session.join({QStringLiteral("ZZZZZZ"), QStringLiteral("Léa"), std::nullopt}, "10.0.0.9",
                                  other.reply()), -1);
        } else if (situation == u"no name") {
            // No name and a token of 32 letters the class never issued: refused, and the expected
            // reason for this row is "name".
            QCOMPARE(join(std::nullopt, QString(32, u'a')), -1);
        } else if (situation == u"bad name") {
            QCOMPARE(join(QStringLiteral("\x01\x02")), -1);
        } else if (situation == u"unknown token") {
            // A token of the right shape but unknown to this class is refused with "name" when no
            // name comes with it.
            QCOMPARE(join(std::nullopt, newPupilToken()), -1);
        } else if (situation == u"full") {
            fixture.join(ear, QStringLiteral("Léa"));
            QCOMPARE(join(QStringLiteral("Tom")), -1);
        } else {
            const int pupil = fixture.join(ear, QStringLiteral("Léa"));
            if (situation == u"rate") {
                // Ten tosses at the same clock value are all answered with results; the toss after
                // the branches is the eleventh and is refused with "rate".
                for (int i = 0; i < 10; ++i)
                    fixture.toss(pupil, ear);
                QCOMPARE(ear.lastType(), QStringLiteral("result"));
            } else if (situation == u"paused") {
                session.setPaused(true);
            } else if (situation == u"side when virtual") {
                // Giving a side while the coin is simulated is refused with "mode"; the common
                // toss below is skipped for this row.
                session.toss(pupil, {CoinSide::Face, CoinSide::Face}, other.reply());
            } else if (situation == u"no side when real") {
                // With real coins, the toss without a side made below is refused with "mode".
                session.setMode(ClassMode::Real);
            } else {
                session.removePupil(pupil);
                if (situation == u"removed rejoin")
                    QCOMPARE(join(std::nullopt, ear.frames.first().value("token").toString()), -1);
            }
            // Every other row ends with one toss answered into other, so its refusal is what the
            // check below reads.
            if (situation != u"side when virtual" && situation != u"removed rejoin")
                session.toss(pupil, {CoinSide::Face, std::nullopt}, other.reply());
        }
        QTRY_COMPARE(other.lastReason(), reason);
        // The two lists run in parallel: a reason at index i must come with the text of the key at
        // index i, e.g. "rate" at index 3 gives "text of ErreurRythme".
        const QStringList reasons = {"code", "full", "name", "rate", "mode", "paused", "bad", "removed"};
        const QStringList keys = {"ErreurCode", "ErreurPlein", "ErreurNom", "ErreurRythme",
                                  "ErreurMode", "ErreurPause", "ErreurMauvais", "ErreurRetire"};
        QCOMPARE(other.frames.last().value("text").toString(), "text of " + keys.at(reasons.indexOf(reason)));
        // A refused toss is not counted.
        QCOMPARE(session.tally().total(), situation == u"rate" ? 10u : 0u);
    }

    // Twenty wrong codes lock the address for a minute, even with the right
    // code; a pupil already in the class comes back with their token.
    void wrongCodesLockTheirAddress()
    {
        ClassFixture fixture;
        ClassSession &session = *fixture.session;
        Ear lea;
        // Léa joins from the address before it is locked, so her token can be tested afterwards.
        fixture.join(lea, QStringLiteral("Léa"), QStringLiteral("10.0.0.66"));
        Ear guesser;
        // Twenty wrong codes, all from the same address.
        for (int i = 0; i < 20; ++i)
            session.join({QStringLiteral("AAAAAA"), QStringLiteral("X"), std::nullopt}, "10.0.0.66", guesser.reply());
        Ear late;
        // Now even the right code is refused from that address, and the reason given is still
        // "code".
        QCOMPARE(session.join({session.code(), QStringLiteral("Tom"), std::nullopt}, "10.0.0.66", late.reply()), -1);
        QCOMPARE(late.lastReason(), QStringLiteral("code"));
        Ear back;
        // A pupil coming back with their token gets in despite the lock.
        QVERIFY(session.join({session.code(), std::nullopt, lea.frames.first().value("token").toString()}, "10.0.0.66",
                             back.reply()) >= 0);
        Ear elsewhere;
        QVERIFY(session.join({session.code(), QStringLiteral("Tom"), std::nullopt}, "10.0.0.67", elsewhere.reply()) >= 0);
        // Once 60'000 ms have passed, new names are accepted from the locked address again.
        fixture.now += 60'000;
        Ear later;
        QVERIFY(session.join({session.code(), QStringLiteral("Zoé"), std::nullopt}, "10.0.0.66", later.reply()) >= 0);
    }

    void takenNamesGetANumber()
    {
        ClassFixture fixture;
        Ear first;
        Ear second;
        fixture.join(first, QStringLiteral("Léa"));
        fixture.join(second, QStringLiteral("Léa"));
        // A name already taken gets " 2" appended for the second pupil to choose it.
        QCOMPARE(second.frames.last().value("name").toString(), QStringLiteral("Léa 2"));
    }

    void realCoinsCountThePupilsOwnSide()
    {
        ClassFixture fixture;
        Ear ear;
        const int pupil = fixture.join(ear, QStringLiteral("Léa"));
        // Spies on modeChanged to prove setMode emits the signal once per change.
        QSignalSpy modeChanged(fixture.session.get(), &ClassSession::modeChanged);
        fixture.session->setMode(ClassMode::Real);
        QCOMPARE(modeChanged.count(), 1);
        // The welcome made now for an already joined pupil carries the new mode.
        QCOMPARE(QJsonDocument::fromJson(fixture.session->welcomeOf(pupil).toUtf8()).object().value("mode").toString(),
                 QStringLiteral("real"));
        // With real coins the pupil reports the side; guessing Pile and reporting Face gives side
        // Face and right false.
        fixture.toss(pupil, ear, CoinSide::Pile, CoinSide::Face);
        QCOMPARE(ear.frames.last().value("side").toString(), QStringLiteral("Face"));
        QCOMPARE(ear.frames.last().value("right").toBool(), false);
        QVERIFY(fixture.file().contains("# mode: real\n"));
        // The toss line records the reported side and "real" as its mode.
        QVERIFY(fixture.file().endsWith(",Léa,Pile,Face,0,real\n"));
    }

    void aRemovedPupilIsMarkedAndNoLongerCounts()
    {
        ClassFixture fixture;
        Ear lea;
        Ear tom;
        const int first = fixture.join(lea, QStringLiteral("Léa"));
        const int second = fixture.join(tom, QStringLiteral("Tom"));
        fixture.toss(first, lea);
        fixture.toss(second, tom);
        QSignalSpy removed(fixture.session.get(), &ClassSession::pupilRemoved);
        fixture.session->removePupil(second);
        // The signal's first argument is the removed pupil's number.
        QCOMPARE(removed.value(0).value(0).toInt(), second);
        // Two tosses were counted; removing Tom leaves only Léa's one in the tally.
        QCOMPARE(fixture.session->tally().total(), 1u);
        // Polled, since the removal line is checked after removePupil returns; it carries the name
        // and the clock's time as text.
        QTRY_VERIFY(fixture.file().endsWith("\n# removed: Tom," + utcTimeText(fixture.now).toUtf8() + "\n"));
        QCOMPARE(fixture.file().count(",Tom,"), 1); // the toss stays in the file
    }

    // The answer waits for the disk: the line is in the file before it goes.
    void theTossIsOnDiskBeforeItsAnswer()
    {
        ClassFixture fixture;
        Ear ear;
        const int pupil = fixture.join(ear, QStringLiteral("Léa"));
        std::function<void()> held;
        // With a hook set, the session hands the sending of each answer to it instead of sending
        // at once; the test keeps it in held.
        fixture.session->setAnswerHook([&held](std::function<void()> send) { held = std::move(send); });
        fixture.session->toss(pupil, {CoinSide::Face, std::nullopt}, ear.reply());
        // Polling until the hook is called means the session has finished its part and is only
        // waiting to send.
        QTRY_VERIFY(held);
        QCOMPARE(ear.lastType(), QStringLiteral("welcome"));
        // The toss line is already in the file while the pupil has heard nothing past the welcome.
        QVERIFY(fixture.file().contains(",Léa,Face,"));
        // Only running the held function delivers the result.
        held();
        QCOMPARE(ear.lastType(), QStringLiteral("result"));
    }

    // A write that fails loses nothing that a pupil was told: their tosses
    // are refused, the class pauses, and the file decides the counts again.
    void aWriteThatFailsPausesTheClass()
    {
        ClassFixture fixture;
        ClassSession &session = *fixture.session;
        Ear ear;
        const int pupil = fixture.join(ear, QStringLiteral("Léa"));
        fixture.toss(pupil, ear);
        // Waits until the state file holds something, so the session's own writes for the first
        // toss are done before the file is replaced.
        QTRY_COMPARE(readBytes(classStatePath(session.filePath())).isEmpty(), false);
        const QString path = session.filePath();
        // The file with its one toss is kept so that it can be put back afterwards.
        const QByteArray kept = readBytes(path);
        QVERIFY(QFile::remove(path));
        // A directory at the file's path makes appending the next line fail.
        QVERIFY(QDir().mkdir(path)); // no longer a file that lines can be added to
        QSignalSpy failed(&session, &ClassSession::writeFailed);
        fixture.now += 1000;
        session.toss(pupil, {CoinSide::Face, std::nullopt}, ear.reply());
        // One writeFailed signal for the failed toss.
        QTRY_COMPARE(failed.count(), 1);
        // The pupil is answered with "paused", not with a result that was never written.
        QCOMPARE(ear.lastReason(), QStringLiteral("paused"));
        QVERIFY(session.isPaused());
        // Resuming while the file still cannot be written keeps the class paused.
        session.setPaused(false);
        // Either the class stays paused, or unpausing tried to write again and failed a second
        // time.
        QVERIFY(session.isPaused() || failed.count() == 2);
        QVERIFY(QDir().rmdir(path));
        // The kept bytes are put back, so the file again holds exactly one toss.
        writeBytes(path, kept);
        session.setPaused(false);
        QVERIFY(!session.isPaused());
        // Counts come back from the file: one toss, and the refused toss is not among them.
        QCOMPARE(session.tally().counts(pupil).tosses, 1u);
        fixture.now += 1000;
        fixture.toss(pupil, ear);
        // The next accepted toss is the pupil's second, as both the answer and the file show.
        QCOMPARE(ear.frames.last().value("tosses").toInt(), 2);
        QCOMPARE(readClassFile(path).tosses.size(), 2);
    }

    // The teacher's game lost mid-class: the next opening takes the class up
    // again, with its code, its counts and its coin's place in the stream.
    void aClassNotEndedIsTakenUpAgain()
    {
        ClassFixture fixture;
        Ear lea;
        const int pupil = fixture.join(lea, QStringLiteral("Léa"));
        for (int i = 0; i < 5; ++i) {
            // Tosses 150 ms apart, clear of the rate refusal.
            fixture.now += 150;
            fixture.toss(pupil, lea);
        }
        const QString code = fixture.session->code();
        const quint64 seed = fixture.session->seed();
        const QString token = lea.frames.first().value("token").toString();
        // The port is remembered with the class, and the reopened session reports it as the wanted
        // port.
        fixture.session->setListeningPort(40123);
        fixture.session->setPaused(true);
        // An hour later, whereas the next test shows a class twelve hours old is not taken up.
        fixture.now += 3600'000;
        // A new session over the same folder, as when the game opens again after its loss.
        fixture.open();

        ClassSession &session = *fixture.session;
        QVERIFY(session.isResumed());
        QCOMPARE(session.code(), code);
        QCOMPARE(session.seed(), seed);
        QCOMPARE(session.wantedPort(), quint16(40123));
        // The pause set before the loss is still in force.
        QVERIFY(session.isPaused());
        QCOMPARE(session.tally().total(), 5u);
        Ear back;
        // The token gives back the same pupil number, with no name needed.
        QCOMPARE(session.join({code, std::nullopt, token}, QStringLiteral("10.0.0.2"), back.reply()), pupil);
        QTRY_COMPARE(back.lastType(), QStringLiteral("welcome"));
        QCOMPARE(back.frames.last().value("tosses").toInt(), 5);
        QCOMPARE(back.frames.last().value("name").toString(), QStringLiteral("Léa"));
        session.setPaused(false);
        fixture.toss(pupil, back);
        // The sixth toss draws the sixth output of the seed's stream: the coin goes on from its
        // place instead of restarting.
        QCOMPARE(sideFromWord(back.frames.last().value("side").toString()), drawsOf(seed, 6).last());
    }

    void anEndedOrOldClassIsNotTakenUp_data()
    {
        // Each row is one reason a later opening starts a fresh class.
        QTest::addColumn<bool>("ended");
        QTest::addColumn<qint64>("later");
        // Ended properly, then reopened a minute later.
        QTest::newRow("ended") << true << qint64(60'000);
        // Never ended, but reopened twelve hours later.
        QTest::newRow("twelve hours later") << false << qint64(12 * 3600'000);
    }

    void anEndedOrOldClassIsNotTakenUp()
    {
        QFETCH(bool, ended);
        QFETCH(qint64, later);
        ClassFixture fixture;
        const QString code = fixture.session->code();
        QSignalSpy endedSignal(fixture.session.get(), &ClassSession::ended);
        if (ended)
            fixture.session->end();
        // ended is emitted once when end() is called, and not otherwise.
        QCOMPARE(endedSignal.count(), ended ? 1 : 0);
        const QString first = fixture.session->filePath();
        fixture.now += later;
        fixture.open();
        QVERIFY(!fixture.session->isResumed());
        QVERIFY(fixture.session->code() != code);
        QVERIFY(fixture.session->filePath() != first);
        // The old file stays on disk; it says ended only for the class that was ended.
        QCOMPARE(readClassFile(first).ended, ended);
    }

    // The verdict counts each pupil's guesses against the runs of their own coin.
    void theVerdictAddsUpEachPupilsGuesses()
    {
        ClassFixture fixture;
        // Real coins before anyone joins, so every toss below reports its own side.
        fixture.session->setMode(ClassMode::Real);
        Ear lea;
        Ear tom;
        const int first = fixture.join(lea, QStringLiteral("Léa"));
        const int second = fixture.join(tom, QStringLiteral("Tom"));
        // Léa sees three faces, then guesses Pile (against the run): wrong.
        // Tom's tosses come between hers and break no run of hers.
        for (int i = 0; i < 3; ++i) {
            fixture.toss(first, lea, CoinSide::Face, CoinSide::Face);
            fixture.toss(second, tom, CoinSide::Face, CoinSide::Pile);
        }
        fixture.toss(first, lea, CoinSide::Pile, CoinSide::Face);
        fixture.toss(second, tom, CoinSide::Pile, CoinSide::Pile); // with his run of Pile: right
        const HistoryAnalysis guesses = fixture.session->tally().guesses();
        // Eight tosses and four right: Léa's first three Face guesses on Face, none of Tom's three
        // Face guesses on Pile, Léa's Pile on Face wrong, Tom's Pile on Pile right.
        QCOMPARE(guesses.all, (HitCount{4, 8}));
        // Only Léa's fourth guess counts against a run, and it is wrong.
        QCOMPARE(guesses.againstRun, (HitCount{0, 1}));
        // Only Tom's fourth guess counts with a run, and it is right; the earlier guesses, after
        // fewer than three like sides, fall in neither count.
        QCOMPARE(guesses.withRun, (HitCount{1, 1}));
        // Three is Léa's own first three guesses, so streaks are counted per pupil: taken in
        // arrival order, Tom's wrong guesses would cut them to one.
        QCOMPARE(guesses.longestRightStreak, 3u);
    }

};

// No widgets are made, so a core application is enough.
QTEST_GUILESS_MAIN(TestClassSession)
#include "tst_classsession.moc"
