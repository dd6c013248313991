#include "lab/labstrip.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int Gap = 4;
// The large toss is this many lines of text high.
constexpr int LargeLines = 3;

} // namespace

LabStrip::LabStrip(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void LabStrip::setTexts(const Texts &texts)
{
    m_texts = texts;
    updateGeometry();
    update();
}

void LabStrip::setSides(const QList<CoinSide> &sides)
{
    const QList<CoinSide> shown = sides.mid(std::max<qsizetype>(0, sides.size() - Length));
    if (shown == m_sides)
        return;
    m_sides = shown;
    update();
}

void LabStrip::setLarge(bool large)
{
    if (large == m_large)
        return;
    m_large = large;
    updateGeometry();
    update();
}

QColor LabStrip::colourOf(CoinSide side)
{
    return side == CoinSide::Face ? QColor(10, 50, 160) : QColor(170, 80, 0);
}

int LabStrip::markSize() const
{
    return fontMetrics().height() + 2;
}

int LabStrip::largeSize() const
{
    return LargeLines * fontMetrics().height();
}

int LabStrip::captionWidth() const
{
    return fontMetrics().horizontalAdvance(m_texts.caption) + 2 * Gap;
}

int LabStrip::marksPerLine(int width) const
{
    return std::max(1, (width - captionWidth() + Gap) / (markSize() + Gap));
}

int LabStrip::heightForWidth(int width) const
{
    const int lines = (Length + marksPerLine(width) - 1) / marksPerLine(width);
    const int marks = lines * markSize() + (lines - 1) * Gap;
    return m_large ? largeSize() + Gap + marks : marks;
}

QSize LabStrip::sizeHint() const
{
    return {captionWidth() + Length * (markSize() + Gap), heightForWidth(captionWidth() + Length * (markSize() + Gap))};
}

QSize LabStrip::minimumSizeHint() const
{
    const int width = captionWidth() + 10 * (markSize() + Gap);
    return {width, heightForWidth(width)};
}

void LabStrip::paintMark(QPainter &painter, const QRect &box, CoinSide side, const QFont &font) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colourOf(side));
    if (side == CoinSide::Face)
        painter.drawEllipse(box);
    else
        painter.drawRect(box.adjusted(1, 1, -1, -1));
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, side == CoinSide::Face ? m_texts.faceMark : m_texts.pileMark);
}

void LabStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    int top = 0;
    if (m_large && !m_sides.isEmpty()) {
        const CoinSide latest = m_sides.constLast();
        QFont large = font();
        large.setPixelSize(int(largeSize() * 0.45));
        large.setBold(true);
        const QRect mark(0, 0, largeSize(), largeSize());
        paintMark(painter, mark, latest, large);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(mark.right() + 2 * Gap, 0, width() - mark.width() - 2 * Gap, largeSize()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         latest == CoinSide::Face ? m_texts.faceWord : m_texts.pileWord);
        top = largeSize() + Gap;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(QRect(0, top, captionWidth(), markSize()), Qt::AlignLeft | Qt::AlignVCenter, m_texts.caption);
    QFont letters = font();
    letters.setBold(true);
    letters.setPixelSize(std::max(6, int(markSize() * 0.55)));
    const int perLine = marksPerLine(width());
    const int size = markSize();
    for (int i = 0; i < m_sides.size(); ++i) {
        const int line = i / perLine;
        const int column = i % perLine;
        const QRect box(captionWidth() + column * (size + Gap), top + line * (size + Gap), size, size);
        paintMark(painter, box, m_sides.at(i), letters);
    }
}

void LabStrip::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}
