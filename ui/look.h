#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>

class QMenuBar;
class QPushButton;
class QWidget;

// Sizes of the windows are kept in twips, as they were drawn: 1440 to the inch,
// so 15 to a device-independent pixel. Qt scales those pixels with the screen.
inline constexpr int TwipsPerPixel = 15;

int twips(int value);
QSize twipsSize(int width, int height);
QRect twipsRect(int left, int top, int width, int height);
int pixelsToTwips(int pixels);

// The font the windows were drawn for, or the closest sans serif at hand.
QFont gameFont(qreal pointSize = 8.25);

// The dark green of the game's table, for a window and the controls on it.
void paintGreen(QWidget *widget);

// A fixed-size window without minimize and maximize buttons; a tool window
// stays out of the task bar. A window manager that maximizes or fills the
// screen with it anyway sees it go back to its own size.
void makeFixedWindow(QWidget *window, bool toolWindow);

// Centres a window on the screen it is on.
void centreOnScreen(QWidget *window);

// The left edge that keeps a window of the given outer width on its screen:
// preferredLeft where the window fits there, else moved left by just enough
// (never past the screen's left edge).
int leftEdgeOnScreen(const QWidget *window, int preferredLeft, int outerWidthPixels);

// The width of a window with its frame, and the way to set it.
int outerWidth(const QWidget *window);
void setOuterWidth(QWidget *window, int pixels);

// The area inside a push button where its style draws the caption, centred
// and never shortened.
QRect buttonCaptionArea(const QPushButton *button);

// The width a control needs to show its caption whole. A push button's size
// hint keeps a minimum width of the style's own, which the windows' drawn
// buttons do not: its caption, its frame and the style's margin suffice.
int captionWidth(const QWidget *control);

// Widens a control whose caption is longer than its drawn width, up to the
// x-coordinate rightLimit of its parent, so that no text is cut.
void widenToFit(QWidget *widget, int baseWidth, int rightLimit);

// The width a menu bar needs to show all its titles, up to its own margin
// after the last one.
int menuTitlesWidth(const QMenuBar *bar);

// Gives a control the name and description that screen readers announce,
// from its caption.
void nameForAssistiveTools(QWidget *control, const QString &caption,
                           const QString &description = {});

// The contrast ratio of two colours, from 1 to 21, as the Web Content
// Accessibility Guidelines measure it from their relative luminance.
double contrastRatio(const QColor &first, const QColor &second);

// Black or white, whichever stands out more from the background.
QColor focusMarkColour(const QColor &background);

// Draws a ring around whichever control inside container has the keyboard
// focus, its inner line in focusMarkColour of the background and its outer
// line in the other of black and white: the styles' own focus marks are faint
// or missing on the game's colours.
void showFocusMarks(QWidget *container);

// The ring showFocusMarks draws around a control's geometry.
QRect focusMarkOuterRect(const QRect &control);
QRect focusMarkInnerRect(const QRect &control);
