#pragma once

// Measures of Qt's own widgets that Qt keeps to itself.

// The margin a line edit keeps on each side of its text, inside its frame;
// Qt offers no way to change it.
inline constexpr int LineEditTextMargin = 2;
