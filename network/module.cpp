// The shared module that the game loads on its first download. It holds only
// network code: none of the game's own state, which lives in the executable.
#include "network/httpdownload.h"

#include <string_view>

extern "C" Q_DECL_EXPORT StartDownload viroloNetworkSetUp2()
{
    return setUpNetwork();
}

static_assert(std::string_view(NetworkEntryName) == "viroloNetworkSetUp2",
              "the exported entry must carry the name the game looks for");
