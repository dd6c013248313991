#include "charts/projectorlook.h"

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
