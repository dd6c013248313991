#include "charts/projectorlook.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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

QFont projectorFont(const QFont &font)
{
    QFont large = font;
    large.setPointSizeF(std::max(ProjectorPoints, font.pointSizeF()));
    return large;
}

void setProjectorLook(QWidget *window, bool on, const QByteArray &normalGeometry)
{
    window->setFont(on ? projectorFont(QApplication::font()) : QFont());
    window->setPalette(on ? projectorPalette() : QPalette());
    if (on) {
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
        return;
    }
    window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window), normalGeometry] {
        if (!window || window->isFullScreen() || normalGeometry.isEmpty())
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (window->layout())
            window->layout()->activate();
        window->restoreGeometry(normalGeometry);
    });
}
