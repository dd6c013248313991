#pragma once

#include <QRect>

// The arithmetic of the lab window's room on a screen, apart from the window.

// A window's geometry moved, and shrunk where it must be, to lie within the
// available part of the screen (frame, the room its frame takes around it).
QRect fitOnScreen(const QRect &wanted, const QRect &available, const QMargins &frame = {});

// The lab window's size on a first opening: its usual size, or less on a
// small screen (or a large scale), with room left for its frame.
QSize firstSize(const QRect &available, const QMargins &frame);

// The width of the column of text beside the charts on the projector: a
// little over a quarter of the screen, for lines of about thirty characters.
int projectorColumnWidth(int screenWidth);

// The charts' minimum height, each, that lets a window whose other parts
// take rest pixels fit in available: the usual minimum when there is room,
// less on a small screen, never below a floor at which the curves still show.
int chartMinimumHeight(int available, int rest, int charts);
