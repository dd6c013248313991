// The shared module that the game loads when the player first opens the lab.
// It holds the window and Qt Charts, and none of the game's own state, which
// lives in the executable and comes in through the host.
#include "interfaces/labmodule.h"
#include "lab/labwindow.h"

#include <string_view>

extern "C" Q_DECL_EXPORT QWidget *viroloLabWindow2(const LabHost &host)
{
    return new LabWindow(host);
}

static_assert(std::string_view(LabEntryName) == "viroloLabWindow2",
              "the exported entry must carry the name the game looks for");
