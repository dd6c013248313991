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

class QWidget;

// Puts window on the projector (full screen, the projector's font and
// palette) or takes it off, back to normalGeometry once its smaller text has
// let its layout shrink, unless it went on the projector again meanwhile.
void setProjectorLook(QWidget *window, bool on, const QByteArray &normalGeometry);
