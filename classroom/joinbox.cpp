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
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_address->setFocusPolicy(Qt::TabFocus);
    m_codeCaption = textLabel(this, "codeCaption");
    m_code = textLabel(this, "code");
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_code->setFocusPolicy(Qt::TabFocus);
    m_qrLabel = new QLabel(this);
    m_qrLabel->setObjectName(QStringLiteral("qrCode"));
    m_qrLabel->setAlignment(Qt::AlignCenter);
    m_qrLabel->setMinimumSize(120, 120);
    m_qrLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : {m_addressCaption, m_address, m_codeCaption, m_code})
        layout->addWidget(widget);
    layout->addWidget(m_qrLabel, 1);
    applySizes();
}

void JoinBox::setJoining(const QString &address, const QString &code, const QString &url)
{
    m_address->setText(address);
    m_code->setText(code);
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
    applySizes();
}

// The address and the code in large bold type; the code larger still, its
// letters spaced, as a teacher would write it on the board.
void JoinBox::applySizes()
{
    QFont address = font();
    address.setBold(true);
    address.setPointSizeF(m_projector ? 26 : 16);
    m_address->setFont(address);
    QFont code = address;
    code.setPointSizeF(m_projector ? 48 : 30);
    code.setLetterSpacing(QFont::PercentageSpacing, 115);
    code.setStyleHint(QFont::Monospace);
    m_code->setFont(code);
}

void JoinBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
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
