#include "core/gameconfig.h"

GameConfig gameConfig;

GameConfig GameConfig::defaults()
{
    GameConfig config;
    config.Langue = QStringLiteral("Francais");
    return config;
}
