// The teacher's game killed (kill -9) in the middle of a class: every toss a
// pupil heard of is in the class's file once, and the next start takes the
// class up again with its code, where pupils come back to their counts.
#include "classroom/classfile.h"
#include "scriptedpupils.h"
#include "testfiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The game started with its classroom on this machine's loopback, on private files.
class Teacher
{
public:
    explicit Teacher(const QString &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VIROLO_CLASSROOM_LOOPBACK"), QStringLiteral("1"));
        game.setProcessEnvironment(environment);
        game.setProcessChannelMode(QProcess::SeparateChannels);
        game.start(qEnvironmentVariable("VIROLO_APP_DIR") + QStringLiteral("/virolo"),
                   {QStringLiteral("--classroom"), QStringLiteral("--port"), QStringLiteral("0")});
    }

    ~Teacher()
    {
        if (game.state() != QProcess::NotRunning) {
            game.terminate();
            if (!game.waitForFinished(10000))
                game.kill();
            game.waitForFinished(5000);
        }
    }

    // The one line the game prints: "http://ADDR:PORT/?code=CODE".
    QUrl joiningUrl()
    {
        if (!QTest::qWaitFor([this] { return game.canReadLine() || game.state() == QProcess::NotRunning; }, 20000))
            return {};
        return QUrl(QString::fromUtf8(game.readLine().trimmed()));
    }

    QProcess game;
};

QString codeOf(const QUrl &url)
{
    return url.query().section(u'=', 1);
}

} // namespace

class TestClassKill : public QObject
{
    Q_OBJECT

private slots:
    void noAnsweredTossIsLost()
    {
        QTemporaryDir home;
        const QStringList names = {QStringLiteral("Léa"), QStringLiteral("Tom"), QStringLiteral("Zoé")};
        QString code;
        QUrl url;
        QStringList tokens;
        for (int round = 0; round < 3; ++round) {
            Teacher teacher(home.path());
            const QUrl joining = teacher.joiningUrl();
            QVERIFY2(joining.isValid() && !joining.isEmpty(), teacher.game.readAllStandardError().constData());
            if (round == 0) {
                code = codeOf(joining);
                url = joining;
            } else {
                // The same class, on the same port since it was free.
                QCOMPARE(codeOf(joining), code);
                QCOMPARE(joining.port(), url.port());
            }
            ScriptedPupils pupils(ScriptedPupils::webSocketUrl(joining), code);
            if (round == 0) {
                pupils.join(names);
                QVERIFY(QTest::qWaitFor([&] { return pupils.joined() == names.size(); }, 10000));
                for (int k = 0; k < names.size(); ++k)
                    tokens.append(pupils.pupil(k).token);
            } else {
                // Each pupil comes back with their token, to the counts of the file.
                const ClassRecord before = readClassFile(classFile(home.path()));
                pupils.rejoin(tokens);
                QVERIFY(QTest::qWaitFor([&] { return pupils.joined() == names.size(); }, 10000));
                for (int k = 0; k < names.size(); ++k) {
                    QCOMPARE(pupils.pupil(k).last.value("name").toString(), names.at(k));
                    QCOMPARE(pupils.pupil(k).last.value("tosses").toInt(), tossesOf(before, names.at(k)));
                }
            }
            const ClassRecord start = readClassFile(classFile(home.path()));
            // Answered tosses, one pupil after another, then more in flight when the kill comes.
            QList<QList<QString>> heard(names.size());
            for (int i = 0; i < 4; ++i) {
                for (int k = 0; k < names.size(); ++k) {
                    const qint64 before = pupils.results();
                    pupils.toss(k);
                    QVERIFY(QTest::qWaitFor([&] { return pupils.results() == before + 1; }, 10000));
                    heard[k].append(pupils.pupil(k).last.value("side").toString());
                }
            }
            for (int k = 0; k < names.size(); ++k)
                pupils.toss(k);
            teacher.game.kill();
            QVERIFY(teacher.game.waitForFinished(10000));

            const ClassRecord after = readClassFile(classFile(home.path()));
            for (int k = 0; k < names.size(); ++k) {
                QStringList sides;
                for (const ClassTossLine &toss : after.tosses.sliced(start.tosses.size())) {
                    if (toss.pupil == names.at(k))
                        sides.append(sideWord(toss.side));
                }
                // Each answered toss once, in its order; the one in flight at most once more.
                QCOMPARE(sides.mid(0, heard.at(k).size()), heard.at(k));
                QVERIFY2(sides.size() <= heard.at(k).size() + 1, qPrintable(sides.join(u',')));
            }
            QCOMPARE(after.unreadLines, 0);
        }
    }

private:
    static QString classFile(const QString &home)
    {
        const QDir folder(home + QStringLiteral("/Kasto Interactives"));
        const QStringList classes = folder.entryList({QStringLiteral("Virolo v2 class *.csv")});
        return classes.size() == 1 ? folder.filePath(classes.first()) : QString();
    }

    static int tossesOf(const ClassRecord &record, const QString &pupil)
    {
        return int(std::count_if(record.tosses.cbegin(), record.tosses.cend(),
                                 [&pupil](const ClassTossLine &toss) { return toss.pupil == pupil; }));
    }
};

QTEST_GUILESS_MAIN(TestClassKill)
#include "tst_classkill.moc"
