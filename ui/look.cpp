#include "ui/look.h"

#include "engine/caption.h"
#include "ui/accessibility.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace {

// Sends a window that a window manager maximized or put in full screen back
// to its fixed size: the game's windows are drawn for that one size.
class FixedSizeKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            QPointer<QWidget> window = static_cast<QWidget *>(watched);
            const Qt::WindowStates tooBig = Qt::WindowMaximized | Qt::WindowFullScreen;
            if (window->windowState() & tooBig) {
                // Not from inside the change itself: the platform is still applying it.
                QTimer::singleShot(0, window, [window, tooBig] {
                    if (window)
                        window->setWindowState(window->windowState() & ~tooBig);
                });
            }
        }
        return false;
    }
};

// The margin around a control that its focus ring takes: one pixel clear of
// the control, then two of ring, one line in each of black and white.
constexpr int RingGap = 1;
constexpr int RingWidth = 2;

class RingStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return RingGap + RingWidth;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A ring drawn above the control's neighbours, so that nothing beside it hides
// it; Qt keeps it on the control's parent and leaves it out of what screen
// readers see.
class FocusRing : public QFocusFrame
{
public:
    explicit FocusRing(QWidget *container)
        : QFocusFrame(container)
        , m_container(container)
    {
        auto *style = new RingStyle;
        style->setParent(this);
        setStyle(style);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            setWidget(now && m_container->isAncestorOf(now) ? now : nullptr);
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRect control = rect().adjusted(RingGap + RingWidth, RingGap + RingWidth,
                                              -(RingGap + RingWidth), -(RingGap + RingWidth));
        const QRect outer = focusMarkOuterRect(control);
        const QRect middle = outer.adjusted(1, 1, -1, -1);
        QWidget *background = parentWidget() ? parentWidget() : this;
        const QColor inner = focusMarkColour(background->palette().color(background->backgroundRole()));
        // The outer line in the other colour keeps the ring plain where it
        // crosses a picture or a neighbour of another colour.
        const QColor other = inner == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
        QPainter painter(this);
        for (const QRect &part : QRegion(middle).subtracted(focusMarkInnerRect(control)))
            painter.fillRect(part, inner);
        for (const QRect &part : QRegion(outer).subtracted(middle))
            painter.fillRect(part, other);
    }

private:
    QWidget *m_container;
};

double relativeLuminance(const QColor &colour)
{
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

} // namespace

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

// The first installed of the families the windows were drawn for. Liberation
// Sans has the metrics of Arial, the closest to the drawing font. Naming one
// installed family spares the font matcher its search through the fallbacks
// of a missing one: 5 million instructions, one start-up's in thirteen.
static QString gameFamily()
{
    static const QString family = [] {
        // The installed list, not hasFamily(), which asks the matcher for aliases.
        const QStringList installed = QFontDatabase::families();
        for (const char *name : {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                                 "DejaVu Sans"}) {
            if (installed.contains(QLatin1String(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        }
        return QString(); // the desktop's own sans serif
    }();
    return family;
}

QFont gameFont(qreal pointSize)
{
    QFont font;
    if (!gameFamily().isEmpty())
        font.setFamily(gameFamily());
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
    installAccessibleRoles();
    window->setWindowFlags((toolWindow ? Qt::Tool : Qt::Window) | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    // Screen readers would otherwise take a tool window for a mere panel.
    if (toolWindow)
        markAccessibleAsWindow(window);
    window->installEventFilter(new FixedSizeKeeper(window));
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

int leftEdgeOnScreen(const QWidget *window, int preferredLeft, int outerWidthPixels)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return preferredLeft;
    const QRect area = screen->availableGeometry();
    const int rightmost = area.x() + area.width() - outerWidthPixels;
    return qMax(area.x(), qMin(preferredLeft, rightmost));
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

QRect buttonCaptionArea(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
}

int captionWidth(const QWidget *control)
{
    const auto *button = qobject_cast<const QPushButton *>(control);
    if (!button)
        return control->sizeHint().width();
    const int frame = button->width() - buttonCaptionArea(button).width();
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() + frame + margin;
}

void widenToFit(QWidget *widget, int baseWidth, int rightLimit)
{
    const int wanted = qMax(baseWidth, captionWidth(widget));
    widget->resize(qMin(wanted, rightLimit - widget->x()), widget->height());
}

int menuTitlesWidth(const QMenuBar *bar)
{
    const QList<QAction *> titles = bar->actions();
    if (titles.isEmpty())
        return 0;
    const QStyle *style = bar->style();
    const int margin = style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar)
        + style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
    return bar->actionGeometry(titles.last()).right() + 1 + margin;
}

void nameForAssistiveTools(QWidget *control, const QString &caption, const QString &description)
{
    const QString name = plainCaption(caption).trimmed();
    control->setAccessibleName(name);
    control->setAccessibleDescription(description.isEmpty() ? name : description);
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor focusMarkColour(const QColor &background)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
}

void showFocusMarks(QWidget *container)
{
    new FocusRing(container);
}

// Clear of the control, so that the ring shows beside the control's own
// border whatever its colour.
QRect focusMarkOuterRect(const QRect &control)
{
    const int margin = RingGap + RingWidth;
    return control.adjusted(-margin, -margin, margin, margin);
}

QRect focusMarkInnerRect(const QRect &control)
{
    return control.adjusted(-RingGap, -RingGap, RingGap, RingGap);
}
