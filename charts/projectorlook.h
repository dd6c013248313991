#pragma once

#include <QFont>
#include <QPalette>

#include <functional>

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

class QWidget;

// Puts window on the projector (full screen, the projector's font for its
// screen and palette) or takes it off, back to normalGeometry once its smaller
// text has let its layout shrink, unless it went on the projector again
// meanwhile; then afterRestore runs.
void setProjectorLook(QWidget *window, bool on, const QByteArray &normalGeometry,
                      const std::function<void()> &afterRestore = {});
