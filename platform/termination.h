#pragma once

#include <functional>

// Runs handler from the event loop when the process is asked to end (SIGTERM
// at logout or from kill, SIGINT, SIGHUP), so that the game can shut down
// normally and keep its counts instead of dying with them. A later call
// replaces the handler.
void onTerminationRequest(std::function<void()> handler);
