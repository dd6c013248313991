#include "ui/accessibility.h"

#include "engine/caption.h"
#include "ui/widgetmetrics.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {

constexpr char WindowRole[] = "accessibleAsWindow";

// A menu item that can be checked. Qt's own item tells only "checked", and only
// while it is, so an unchecked option looked like a plain command.
class CheckableMenuItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CheckableMenuItem(QMenu *menu, QAction *action)
        : m_menu(menu)
        , m_action(action)
    {
    }

    bool isValid() const override { return m_menu && m_action; }
    QObject *object() const override { return m_action; }
    QWindow *window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!m_action)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return plainCaption(m_action->text());
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect area = m_menu->actionGeometry(m_action);
        return {m_menu->mapToGlobal(area.topLeft()), area.size()};
    }

    // Qt's bridge to the desktop's screen readers passes a check box's state
    // whether checked or not; a menu item's "checkable" it drops.
    QAccessible::Role role() const override { return QAccessible::CheckBox; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.invisible = !m_menu->isVisible() || !m_action->isVisible();
        state.disabled = !m_action->isEnabled();
        state.focused = m_menu->activeAction() == m_action;
        state.checkable = true;
        state.checked = m_action->isChecked();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString &name) override
    {
        if (m_action && (name == toggleAction() || name == pressAction()))
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// A figure cell: text to read, select and copy, never to edit. Qt calls every
// line edit editable, read-only or not.
class ReadOnlyCell : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ReadOnlyCell(QLineEdit *cell)
        : QAccessibleWidget(cell, QAccessible::EditableText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = false;
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return cell()->text();
        return QAccessibleWidget::text(kind);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && cell()->hasSelectedText()) {
            *startOffset = cell()->selectionStart();
            *endOffset = *startOffset + int(cell()->selectedText().size());
        }
    }
    int selectionCount() const override { return cell()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { cell()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        cell()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return cell()->cursorPosition(); }
    void setCursorPosition(int position) override { cell()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return cell()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(cell()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString text = cell()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(cell()->font());
        const int textWidth = metrics.horizontalAdvance(text);
        const int start = (cell()->alignment() & Qt::AlignHCenter) ? (cell()->width() - textWidth) / 2
                                                                     : LineEditTextMargin;
        const QRect area(start + metrics.horizontalAdvance(text.left(offset)), 0,
                         metrics.horizontalAdvance(text.at(offset)), cell()->height());
        return {cell()->mapToGlobal(area.topLeft()), area.size()};
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return cell()->cursorPositionAt(cell()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QLineEdit *cell() const { return static_cast<QLineEdit *>(widget()); }
};

QMenu *menuOf(QAction *action)
{
    for (QObject *owner : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(owner))
            return menu;
    }
    return nullptr;
}

QAccessibleInterface *gameAccessible(const QString &className, QObject *object)
{
    if (className == u"FigureCell")
        return new ReadOnlyCell(static_cast<QLineEdit *>(object));
    if (auto *widget = qobject_cast<QWidget *>(object); widget && widget->isWindow()
        && widget->property(WindowRole).toBool())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto *action = qobject_cast<QAction *>(object); action && action->isCheckable()) {
        if (QMenu *menu = menuOf(action))
            return new CheckableMenuItem(menu, action);
    }
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(gameAccessible);
}

void markAccessibleAsWindow(QWidget *window)
{
    window->setProperty(WindowRole, true);
}
