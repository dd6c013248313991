// The shared module that the game loads when the teacher first opens the
// classroom. It holds the window, the server and the class's files, and none
// of the game's own state, which lives in the executable and comes in
// through the host.
#include "classroom/classwindow.h"
#include "interfaces/classroommodule.h"

#include <string_view>

extern "C" Q_DECL_EXPORT QWidget *viroloClassroomWindow1(const ClassroomHost &host)
{
    return new ClassWindow(host);
}

static_assert(std::string_view(ClassroomEntryName) == "viroloClassroomWindow1",
              "the exported entry must carry the name the game looks for");
