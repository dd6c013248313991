// Prints how fast the toss and the language lookup are.
#include "core/gameconfig.h"
#include "core/toss.h"
#include "settings/profile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

template <typename Op>
double bestMicroseconds(int rounds, Op op)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        op();
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    return *std::min_element(times.begin(), times.end());
}

void benchToss()
{
    constexpr int tosses = 32767;
    const double us = bestMicroseconds(20, [] {
        gameConfig = GameConfig();
        for (int i = 0; i < tosses; ++i)
            RecordToss(TossCoin(i % 2 ? CoinSide::Face : CoinSide::Pile));
    });
    std::printf("toss: %d tosses (TossCoin + RecordToss) in %.2f ms, %.1f million per second"
                " (target: under 5 ms)\n",
                tosses, us / 1000, tosses / us);
}

void benchLookup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bench.lng"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const char *sections[] = {"Kasto - Virolo - Main", "Kasto - Virolo - Stats",
                              "Kasto - Virolo - About", "Kasto - Virolo - Langue"};
    for (int s = 0; s < 4; ++s) {
        file.write(QByteArray("[") + sections[s] + "]\r\n");
        for (int k = 0; k < 25; ++k)
            file.write(QStringLiteral("Key%1=Un texte d'exemple numéro %1, assez long\r\n").arg(k).toUtf8());
    }
    file.close();

    constexpr int lookups = 2000;
    const QString section = QString::fromLatin1(sections[3]);
    const QString key = QStringLiteral("Key24"); // the last key: the whole file is scanned
    const double us = bestMicroseconds(5, [&] {
        for (int i = 0; i < lookups; ++i)
            ReadProfileText(path, section, key);
    });
    std::printf("lookup: %.2f us per ReadProfileText in a 100-key file (target: under 20 us)\n",
                us / lookups);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchToss();
    benchLookup();
    return 0;
}
