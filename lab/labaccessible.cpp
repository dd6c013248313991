#include "lab/labaccessible.h"

#include <QAccessibleWidget>

namespace {

// A label's text as a reader moves through it; the label is read-only, and
// only its selection can be changed.
class TextLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextLabelAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QLabel *label() const { return static_cast<QLabel *>(object()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(type);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && label()->hasSelectedText()) {
            *startOffset = label()->selectionStart();
            *endOffset = *startOffset + int(label()->selectedText().size());
        }
    }
    int selectionCount() const override { return label()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { label()->setSelection(0, 0); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        label()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return label()->hasSelectedText() ? label()->selectionStart() : 0; }
    void setCursorPosition(int position) override { label()->setSelection(position, 0); }
    QString text(int startOffset, int endOffset) const override
    {
        return label()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};

// A notification whose name is the sentence it says. The name changes
// without an event of its own: the one event a reader gets is the showing.
class AnnouncerAccessible : public QAccessibleWidget
{
public:
    explicit AnnouncerAccessible(LabAnnouncer *announcer) : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return static_cast<LabAnnouncer *>(widget())->lastSaid();
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface *labAccessible(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == u"LabChartView")
        return new QAccessibleWidget(widget, QAccessible::Chart);
    if (className == u"LabAnnouncer")
        return new AnnouncerAccessible(static_cast<LabAnnouncer *>(widget));
    if (className == u"LabTextLabel")
        return new TextLabelAccessible(static_cast<QLabel *>(widget));
    return nullptr;
}

} // namespace

void installLabAccessibility()
{
    // Qt keeps one list of factories and adds each only once.
    QAccessible::installFactory(labAccessible);
}

LabAnnouncer::LabAnnouncer(QWidget *parent) : QWidget(parent)
{
    // Nothing to see: it speaks.
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &LabAnnouncer::announce);
}

void LabAnnouncer::say(const QString &sentence)
{
    m_pending = sentence;
    m_quiet.start();
}

void LabAnnouncer::announce()
{
    if (m_pending.isEmpty())
        return;
    m_said = m_pending;
    ++m_timesSaid;
    // The notification's showing is what a reader speaks.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit said(m_pending);
}
