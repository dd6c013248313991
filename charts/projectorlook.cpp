/*
 * Gives a window the projector's look: a font sized from the screen's height, a black-on-white
 * palette and full screen. Switching it off resets the font and palette and leaves full screen,
 * then restores the saved geometry and calls afterRestore in a later turn of the event loop.
 */
#include "charts/projectorlook.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// 20 points, 26.7 pixels, on the 800 lines of a common projector.
constexpr qreal PointsPerScreenLine = 20.0 / 800.0;
constexpr qreal SmallestPoints = 12;

} // namespace

qreal projectorPointsFor(int screenHeight)
{
    // For example, 1080 lines give 27 points, while 400 lines would give 10 and are raised to 12.
    return std::max(SmallestPoints, PointsPerScreenLine * screenHeight);
}

QPalette projectorPalette()
{
    QPalette contrast;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        contrast.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        contrast.setColor(role, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        contrast.setColor(QPalette::Disabled, role, QColor(80, 80, 80));
    return contrast;
}

QFont projectorFont(const QFont &font, int screenHeight)
{
    QFont large = font;
    large.setPointSizeF(projectorPointsFor(screenHeight));
    return large;
}

void setProjectorLook(QWidget *window, bool on, const QByteArray &normalGeometry,
                      const std::function<void()> &afterRestore)
{
    window->setFont(on ? projectorFont(QApplication::font(), window->screen()->geometry().height()) : QFont());
    window->setPalette(on ? projectorPalette() : QPalette());
    if (on) {
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
        return;
    }
    window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    // The pointer guards against a window destroyed before the timer fires. Nothing is restored if
    // the window is full screen again or no geometry was saved.
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window), normalGeometry, afterRestore] {
        if (!window || window->isFullScreen() || normalGeometry.isEmpty())
            return;
        // Pending layout requests are handled first, so the saved geometry is set after the layout
        // has settled at the normal font.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (window->layout())
            window->layout()->activate();
        window->restoreGeometry(normalGeometry);
        if (afterRestore)
            afterRestore();
    });
}
