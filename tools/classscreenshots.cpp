// Opens the classroom in one language through the game's Options menu, has
// 30 scripted pupils join from this machine and toss, each a different number
// of times, and saves pictures of the teacher's window and of the same in
// projector mode. Run under Xvfb by scripts/screenshots.sh.
#include "classroom/liveclass.h"
#include "classroom/classwindow.h"
#include "scriptedpupils.h"
#include "shooting.h"
#include "ui/classroomopener.h"
#include "ui/game.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

using namespace Shooting;

const QStringList Names = {
    QStringLiteral("Léa"),    QStringLiteral("Hugo"),   QStringLiteral("Chloé"), QStringLiteral("Lucas"),
    QStringLiteral("Emma"),   QStringLiteral("Nathan"), QStringLiteral("Inès"),  QStringLiteral("Louis"),
    QStringLiteral("Jade"),   QStringLiteral("Gabriel"), QStringLiteral("Manon"), QStringLiteral("Arthur"),
    QStringLiteral("Zoé"),    QStringLiteral("Adam"),   QStringLiteral("Camille"), QStringLiteral("Raphaël"),
    QStringLiteral("Sarah"),  QStringLiteral("Tom"),    QStringLiteral("Lina"),  QStringLiteral("Noah"),
    QStringLiteral("Alice"),  QStringLiteral("Ethan"),  QStringLiteral("Rose"),  QStringLiteral("Jules"),
    QStringLiteral("Lou"),    QStringLiteral("Sacha"),  QStringLiteral("Anna"),  QStringLiteral("Yanis"),
    QStringLiteral("Mila"),   QStringLiteral("Théo")};

// Pupil k tosses a number of times spread over three decades, the same in every run.
int tossesOf(int k)
{
    return int(3 * std::pow(1.17, k));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!setUp(argc, argv, "virolo_classscreenshots"))
        return 2;
    useLinkedClassroom([](const ClassroomHost &host) -> QWidget * { return new ClassWindow(host); });

    Game game;
    game.start();
    game.window().show();
    game.window().findChild<QAction *>(QStringLiteral("classe"))->trigger();
    ClassWindow *classroom = openedWindow<ClassWindow>();
    if (!classroom || classroom->joinUrl().isEmpty()) {
        std::fprintf(stderr, "the classroom did not open: %s\n", classroom ? qPrintable(classroom->status()) : "");
        return 1;
    }
    classroom->resize(1260, 780);
    classroom->move(10, 10);

    ScriptedPupils pupils(ScriptedPupils::webSocketUrl(QUrl(classroom->joinUrl())), classroom->liveClass().start().code);
    pupils.join(Names);
    while (pupils.joined() < Names.size())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Ten tosses a second each at most, as the class allows.
    for (int round = 0; round < tossesOf(int(Names.size()) - 1); ++round) {
        for (int k = 0; k < Names.size(); ++k) {
            if (round < tossesOf(k))
                pupils.toss(k, (round + k) % 3 ? QStringLiteral("Face") : QStringLiteral("Pile"));
        }
        settle(105);
    }
    settle(1500);
    shootWindow(classroom, QStringLiteral("classroom"));

    QApplication::setActiveWindow(classroom);
    QTest::keyClick(classroom, Qt::Key_F11);
    classroom->setGeometry(classroom->screen()->geometry());
    settle(1500);
    shootWindow(classroom, QStringLiteral("classroom-projector"));
    return 0;
}
