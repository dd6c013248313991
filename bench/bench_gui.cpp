// Figures of the real game under a display: start-up to the main window on
// screen, the graph slide, a toss click to its outcome message, and the
// memory that each toss leaves behind.
// Usage: bench_gui startup|slide|toss|tossmemory (bench/run.sh runs it under Xvfb).
#include "platform/appfolder.h"
#include "ui/application.h"
#include "ui/look.h"
#include "ui/game.h"
#include "ui/statswindow.h"

#include "benchclock.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <vector>

namespace {

// The game started as main() starts it, its window shown.
MainWindow &showGame(Game &game)
{
    game.start();
    game.window().show();
    return game.window();
}

// The toss button, once the window is on screen.
QPushButton *tossButtonOnScreen(MainWindow &window)
{
    waitExposed(window.windowHandle());
    return window.findChild<QPushButton *>(QStringLiteral("lancer"));
}

int startup(int &argc, char **argv)
{
    QApplication app(argc, argv);
    setUpApplication();
    Game game;
    MainWindow &window = showGame(game);
    reportWhenExposed(&window, "virolo");
    return app.exec();
}

int slide(int &argc, char **argv)
{
    QApplication app(argc, argv);
    setUpApplication();
    Game game;
    MainWindow &window = showGame(game);
    StatsWindow *stats = window.statisticsWindow();
    stats->show();
    waitExposed(stats->windowHandle());
    for (const char *button : {"graph", "moingraph"}) {
        QElapsedTimer timer;
        timer.start();
        stats->findChild<QPushButton *>(QLatin1String(button))->click();
        while (stats->isSliding())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        std::printf("slide %s: %lld ms, ends at %d twips (outer width %d px)\n",
                    button[0] == 'g' ? "open " : "close", timer.elapsed(),
                    pixelsToTwips(outerWidth(stats)), outerWidth(stats));
    }
    return 0;
}

// The processor time this thread has had, in ms: against the time on the
// clock, it tells the game's own work from waiting for the processor.
double threadCpuMs()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Time from the click on the toss button to the outcome message on screen,
// in two parts: to the box being shown (the draw, the box made and laid
// out), and from there to its first frame (the window made and mapped by the
// display).
class MessageWatch : public QObject
{
public:
    // Times the message that this click brings; without it, the message is
    // only closed, and nothing is kept.
    void clicked()
    {
        sinceClick.start();
        cpuAtClick = threadCpuMs();
    }

    QElapsedTimer sinceClick;
    double cpuAtClick = 0;
    std::vector<double> toShown;
    std::vector<double> cpuToShown;
    std::vector<double> toFrame;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched) && sinceClick.isValid()) {
            toShown.push_back(sinceClick.nsecsElapsed() / 1e6);
            cpuToShown.push_back(threadCpuMs() - cpuAtClick);
        } else if (event->type() == QEvent::Expose && box && box->windowHandle() == watched) {
            if (sinceClick.isValid())
                toFrame.push_back(sinceClick.nsecsElapsed() / 1e6);
            sinceClick.invalidate();
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        return false;
    }
};

void clickToss(QPushButton *button)
{
    const QPointF centre = QRectF(button->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release); // returns once the message is closed
}

// The median, the 99th percentile and the worst of some figures.
QString spread(std::vector<double> figures)
{
    if (figures.empty())
        return QStringLiteral("none");
    std::sort(figures.begin(), figures.end());
    const auto at = [&figures](double share) { return figures[size_t(share * double(figures.size() - 1) + 0.5)]; };
    return QString::asprintf("median %.2f ms, 99th percentile %.2f ms, worst %.2f ms", at(0.5), at(0.99),
                             figures.back());
}

int toss(int &argc, char **argv)
{
    QApplication app(argc, argv);
    setUpApplication();
    Game game;
    QPushButton *button = tossButtonOnScreen(showGame(game));
    MessageWatch watch;
    app.installEventFilter(&watch);
    constexpr int Tosses = 300;
    for (int i = 0; i < Tosses; ++i) {
        watch.clicked();
        clickToss(button);
    }
    std::vector<double> mapped(watch.toFrame.size());
    for (size_t i = 0; i < mapped.size() && i < watch.toShown.size(); ++i)
        mapped[i] = watch.toFrame[i] - watch.toShown[i];
    std::printf("toss click to outcome message on screen over %d tosses: %s (target: one frame, 16 ms)\n",
                Tosses, qPrintable(spread(watch.toFrame)));
    std::printf("  of which click to the box shown: %s (processor time: %s); shown to its first frame: %s\n",
                qPrintable(spread(watch.toShown)), qPrintable(spread(watch.cpuToShown)), qPrintable(spread(mapped)));
    return 0;
}

// Bytes in use by the allocator: what a leak adds to, page by page or not.
qint64 heapInUse()
{
    return qint64(mallinfo2().uordblks);
}

int tossMemory(int &argc, char **argv)
{
    QApplication app(argc, argv);
    setUpApplication();
    Game game;
    QPushButton *button = tossButtonOnScreen(showGame(game));
    MessageWatch closer;
    app.installEventFilter(&closer);
    // The first tosses load what every later one shares (fonts, the box's classes).
    constexpr int WarmUp = 100;
    for (int i = 0; i < WarmUp; ++i)
        clickToss(button);
    // Three rounds in a row: a leak adds the same each round, a buffer that
    // grows by steps adds less and less.
    constexpr int Tosses = 1000;
    for (int round = 0; round < 3; ++round) {
        const qint64 heapBefore = heapInUse();
        const long residentBefore = residentKiB();
        for (int i = 0; i < Tosses; ++i)
            clickToss(button);
        const qint64 heapAfter = heapInUse();
        const long residentAfter = residentKiB();
        std::printf("memory per toss, tosses %d to %d: allocated %+.1f bytes, resident %+.1f bytes"
                    " (%ld KiB to %ld KiB; target: under 50 bytes)\n",
                    WarmUp + round * Tosses + 1, WarmUp + (round + 1) * Tosses,
                    double(heapAfter - heapBefore) / Tosses, (residentAfter - residentBefore) * 1024.0 / Tosses,
                    residentBefore, residentAfter);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    setApplicationFolder(QStringLiteral(VIROLO_APP_DIR));
    const QByteArray mode = argc > 1 ? argv[1] : "startup";
    if (mode == "slide")
        return slide(argc, argv);
    if (mode == "toss")
        return toss(argc, argv);
    if (mode == "tossmemory")
        return tossMemory(argc, argv);
    return startup(argc, argv);
}
