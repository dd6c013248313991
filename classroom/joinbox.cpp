#include "classroom/joinbox.h"

#include "classroom/qrcode.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel *textLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

JoinBox::JoinBox(QWidget *parent) : QWidget(parent)
{
    m_addressCaption = textLabel(this, "addressCaption");
    m_address = textLabel(this, "address");
    m_address->setWordWrap(false);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_codeCaption = textLabel(this, "codeCaption");
    m_code = textLabel(this, "code");
    m_code->setWordWrap(false);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // They take the width they are given, and their type shrinks to fit it.
    for (QLabel *label : {m_address, m_code})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_qrLabel = new QLabel(this);
    m_qrLabel->setObjectName(QStringLiteral("qrCode"));
    m_qrLabel->setAlignment(Qt::AlignCenter);
    m_qrLabel->setMinimumSize(120, 120);
    m_qrLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *texts = new QVBoxLayout;
    for (QWidget *widget : {m_addressCaption, m_address, m_codeCaption, m_code})
        texts->addWidget(widget);
    texts->addStretch();
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(texts);
    m_layout->addWidget(m_qrLabel, 1);
    applySizes();
}

void JoinBox::setJoining(const QString &address, const QString &code, const QString &url)
{
    m_address->setText(address);
    m_code->setText(code);
    applySizes();
    m_qr = qrCodeImage(url);
    m_qrLabel->setAccessibleDescription(url);
    drawQrCode();
}

void JoinBox::setTexts(const QString &addressCaption, const QString &codeCaption, const QString &qrName)
{
    m_addressCaption->setText(addressCaption);
    m_codeCaption->setText(codeCaption);
    m_qrLabel->setAccessibleName(qrName);
    m_address->setAccessibleName(addressCaption);
    m_code->setAccessibleName(codeCaption);
}

QString JoinBox::address() const
{
    return m_address->text();
}

QString JoinBox::code() const
{
    return m_code->text();
}

void JoinBox::setProjector(bool on)
{
    m_projector = on;
    m_layout->setDirection(on ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // As a band, it leaves the height to the views: a code of a quarter of the
    // screen's height reads from the back of the room.
    m_qrLabel->setMaximumHeight(on ? 230 : QWIDGETSIZE_MAX);
    m_qrLabel->setAlignment(on ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    applySizes();
}

// The address and the code in large bold type, the code larger still, its
// letters spaced, as a teacher would write it on the board; both as large as
// their room allows up to that.
void JoinBox::applySizes()
{
    const auto fitted = [](QLabel *label, QFont font, qreal points) {
        font.setPointSizeF(points);
        const int room = label->width() - 2;
        const auto needed = [&label](const QFont &font) { return QFontMetrics(font).horizontalAdvance(label->text()); };
        if (room > 20 && needed(font) > room) {
            font.setPointSizeF(std::max(8.0, points * room / needed(font)));
            // Type does not scale in proportion to its size: a little less until it fits.
            while (needed(font) > room && font.pointSizeF() > 8.5)
                font.setPointSizeF(font.pointSizeF() - 0.5);
        }
        label->setFont(font);
    };
    QFont address = font();
    address.setBold(true);
    fitted(m_address, address, m_projector ? 28 : 17);
    QFont code = address;
    code.setLetterSpacing(QFont::PercentageSpacing, 115);
    fitted(m_code, code, m_projector ? 54 : 32);
}

void JoinBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applySizes();
    drawQrCode();
}

// Whole pixels a module, never smoothed: a blurred code does not read.
void JoinBox::drawQrCode()
{
    if (m_qr.isNull()) {
        m_qrLabel->clear();
        return;
    }
    const int room = std::min(m_qrLabel->width(), m_qrLabel->height());
    const int scale = std::max(1, room / m_qr.width());
    m_qrLabel->setPixmap(QPixmap::fromImage(m_qr.scaled(m_qr.size() * scale, Qt::IgnoreAspectRatio,
                                                        Qt::FastTransformation)));
}
