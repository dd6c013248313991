#include "services/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace Dialogs {
namespace {

QStyle::StandardPixmap stylePixmapOf(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QStyle::SP_MessageBoxInformation;
    case Icon::Exclamation: return QStyle::SP_MessageBoxWarning;
    case Icon::Critical: return QStyle::SP_MessageBoxCritical;
    case Icon::None: break;
    }
    return QStyle::SP_CustomBase;
}

QStyle::StandardPixmap stylePixmapOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return QStyle::SP_DialogYesButton;
    case QMessageBox::No: return QStyle::SP_DialogNoButton;
    default: return QStyle::SP_DialogOkButton;
    }
}

// The style makes a new icon each time it is asked, and Qt's pixmap cache
// keeps a scaled copy of each new icon's picture: a box made after every
// toss would leave more behind each time. One icon of each kind, made once,
// has one copy in the cache.
const QIcon &sharedIcon(QStyle::StandardPixmap pixmap)
{
    static QHash<int, QIcon> icons;
    auto found = icons.constFind(int(pixmap));
    if (found == icons.constEnd())
        found = icons.insert(int(pixmap), QApplication::style()->standardIcon(pixmap));
    return *found;
}

// What the box would draw with its own icons, drawn with the shared ones.
void useSharedIcons(QMessageBox &box, Icon icon)
{
    if (icon != Icon::None) {
        const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        const QWidget *parent = box.nativeParentWidget();
        const qreal ratio = parent && parent->windowHandle() ? parent->windowHandle()->devicePixelRatio()
                                                             : qApp->devicePixelRatio();
        box.setIconPixmap(sharedIcon(stylePixmapOf(icon)).pixmap(QSize(side, side), ratio));
    }
    for (QAbstractButton *button : box.buttons()) {
        if (!button->icon().isNull())
            button->setIcon(sharedIcon(stylePixmapOf(box.standardButton(button))));
    }
}

class MessageBoxBackend : public Backend
{
public:
    bool ask(Icon icon, const QString &title, const QString &text, DefaultAnswer preset) override
    {
        return show(icon, title, text, QMessageBox::Yes | QMessageBox::No,
                    preset == DefaultAnswer::No ? QMessageBox::No : QMessageBox::Yes)
            == QMessageBox::Yes;
    }

    void inform(Icon icon, const QString &title, const QString &text) override
    {
        show(icon, title, text, QMessageBox::Ok, QMessageBox::Ok);
    }

private:
    static int show(Icon icon, const QString &title, const QString &text,
                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preset)
    {
        // Texts from language files carry CR LF; the box wants plain line breaks.
        QString plainText = text;
        plainText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The owner may be closed and deleted while the box's loop runs (the
        // game ending on a logout); the box then goes with it, and the guard
        // keeps this function from touching it again.
        QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, title, plainText, buttons,
                                                    QApplication::activeWindow());
        useSharedIcons(*box, icon);
        box->setTextFormat(Qt::PlainText);
        box->setDefaultButton(preset);
        const int answer = box->exec();
        delete box;
        return answer;
    }
};

std::unique_ptr<Backend> &current()
{
    static std::unique_ptr<Backend> backend = std::make_unique<MessageBoxBackend>();
    return backend;
}

} // namespace

bool ask(Icon icon, const QString &title, const QString &text, DefaultAnswer preset)
{
    return current()->ask(icon, title, text, preset);
}

void inform(Icon icon, const QString &title, const QString &text)
{
    current()->inform(icon, title, text);
}

std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> backend)
{
    if (!backend)
        backend = std::make_unique<MessageBoxBackend>();
    return std::exchange(current(), std::move(backend));
}

} // namespace Dialogs
