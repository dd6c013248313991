#include "ui/look.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

int twips(int value)
{
    return qRound(value / double(TwipsPerPixel));
}

QSize twipsSize(int width, int height)
{
    return {twips(width), twips(height)};
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

QFont gameFont(qreal pointSize)
{
    QFont font;
    // Liberation Sans has the metrics of Arial, the closest to the drawing font.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(pointSize);
    return font;
}

void paintGreen(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    widget->setPalette(palette);
    // Buttons fill with the Button colour unless told otherwise.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

void makeFixedWindow(QWidget *window, bool toolWindow)
{
    window->setWindowFlags((toolWindow ? Qt::Tool : Qt::Window) | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

int outerWidth(const QWidget *window)
{
    return window->frameGeometry().width();
}

void setOuterWidth(QWidget *window, int pixels)
{
    const int frame = window->frameGeometry().width() - window->width();
    window->setFixedWidth(pixels - frame);
}

void widenToFit(QWidget *widget, int baseWidth, int rightLimit)
{
    const int wanted = qMax(baseWidth, widget->sizeHint().width());
    widget->resize(qMin(wanted, rightLimit - widget->x()), widget->height());
}

QString plainCaption(QString caption)
{
    // "&&" stands for a plain "&"; any other "&" marks the mnemonic.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

void nameForAssistiveTools(QWidget *control, const QString &caption, const QString &description)
{
    const QString name = plainCaption(caption).trimmed();
    control->setAccessibleName(name);
    control->setAccessibleDescription(description.isEmpty() ? name : description);
}
