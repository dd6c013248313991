#pragma once

#include <QFont>
#include <QPalette>

// The look of a view on a classroom projector, shared by the lab's window,
// its charts and any other view of a lab at work.

inline constexpr qreal ProjectorLineWidth = 3;

// Text large enough to read from the back of a classroom, whatever the
// screen's size and scale: a line of text is a thirtieth of the screen's
// height (20 points on a screen 800 pixels high), and never below 12 points.
qreal projectorPointsFor(int screenHeight);

// Black on white: a contrast of 21 to 1.
QPalette projectorPalette();

// font at the projector's size for a screen that many pixels high.
QFont projectorFont(const QFont &font, int screenHeight);
