#pragma once

#include <QFont>
#include <QPalette>

// The look of a view on a classroom projector, shared by the lab's window,
// its charts and any other view of a lab at work.

// Text large enough to read from the back of a classroom.
inline constexpr qreal ProjectorPoints = 20;
inline constexpr qreal ProjectorLineWidth = 3;

// Black on white: a contrast of 21 to 1.
QPalette projectorPalette();

// font at the projector's size at least.
QFont projectorFont(const QFont &font);
