#pragma once

// What every window of the game shares: the font it was drawn for, the icon,
// and the bug-report dialog for failures.
void setUpApplication();
