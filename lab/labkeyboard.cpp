#include "lab/labkeyboard.h"

#include "lab/labkeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

LabKeyboard::LabKeyboard(QWidget *window) : QObject(window), m_window(window)
{
    const auto key = [this](const char *name, const QList<QKeySequence> &keys, auto signal) {
        connect(addKey(name, keys), &QAction::triggered, this, signal);
    };
    key("runKey", {Qt::Key_R}, &LabKeyboard::runPressed);
    key("slowKey", {Qt::Key_T}, &LabKeyboard::slowPressed);
    key("newRunKey", {Qt::Key_N}, &LabKeyboard::newRunPressed);
    key("undoKey", {QKeySequence::Undo}, &LabKeyboard::undoPressed);
    const auto sourceKey = [this](const char *name, Qt::Key key, LabSource source) {
        connect(addKey(name, {key}), &QAction::triggered, this, [this, source] { emit sourceChosen(source); });
    };
    sourceKey("simulatedKey", Qt::Key_S, LabSource::Simulated);
    sourceKey("myTossesKey", Qt::Key_M, LabSource::History);
    sourceKey("samplesKey", Qt::Key_E, LabSource::Samples);
    connect(addKey("moreSamplesKey", {Qt::Key_K}), &QAction::triggered, this, [this] { emit sampleCountStepped(1); });
    connect(addKey("fewerSamplesKey", {Qt::SHIFT | Qt::Key_K}), &QAction::triggered, this,
            [this] { emit sampleCountStepped(-1); });
    key("projectorKey", {Qt::Key_F11}, &LabKeyboard::projectorToggled);
    key("controlsKey", {Qt::Key_C}, &LabKeyboard::controlsToggled);
    key("helpKey", {Qt::Key_F1}, &LabKeyboard::helpPressed);
    key("chartKey", {Qt::Key_V}, &LabKeyboard::chartCycled);
    key("scaleKey", {Qt::Key_L}, &LabKeyboard::nScaleToggled);
    key("escapeKey", {Qt::Key_Escape}, &LabKeyboard::escapePressed);
    m_csvKey = addKey("csvKey", {Qt::CTRL | Qt::Key_E});
    connect(m_csvKey, &QAction::triggered, this, &LabKeyboard::csvPressed);
    m_pngKey = addKey("pngKey", {Qt::CTRL | Qt::SHIFT | Qt::Key_E});
    connect(m_pngKey, &QAction::triggered, this, &LabKeyboard::pngPressed);
    // Where no layout puts a digit: a key that changes p never stands where a
    // tosses-per-press key does on another keyboard.
    connect(addKey("moreProbableKey", {Qt::Key_PageUp, Qt::KeypadModifier | Qt::Key_Plus}), &QAction::triggered,
            this, [this] { emit probabilityStepped(1); });
    connect(addKey("lessProbableKey", {Qt::Key_PageDown, Qt::KeypadModifier | Qt::Key_Minus}), &QAction::triggered,
            this, [this] { emit probabilityStepped(-1); });
    connect(addKey("zoomInKey", {QKeySequence::ZoomIn, Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus}),
            &QAction::triggered, this, [this] { emit zoomStepped(1); });
    connect(addKey("zoomOutKey", {QKeySequence::ZoomOut, Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus}),
            &QAction::triggered, this, [this] { emit zoomStepped(-1); });
    connect(addKey("zoomAllKey", {Qt::CTRL | Qt::Key_0}), &QAction::triggered, this,
            [this] { emit zoomStepped(0); });
    // Keys that go by the key's place, or by the widget that has the focus,
    // are read before the focused widget takes them (a list box would search
    // its items for the digit).
    qApp->installEventFilter(this);
}

// A key of the whole window: it works wherever the focus is in it.
QAction *LabKeyboard::addKey(const char *name, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(m_window);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    return action;
}

void LabKeyboard::setExportsEnabled(bool csv, bool png)
{
    m_csvKey->setEnabled(csv);
    m_pngKey->setEnabled(png);
}

bool LabKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // A key goes to the focused widget, then to each parent in turn: it is
    // read once, at the first.
    const bool first = widget == QApplication::focusWidget() || (widget == m_window && !QApplication::focusWidget());
    if (!first || widget->window() != m_window)
        return false;
    return pressKey(widget, static_cast<QKeyEvent *>(event));
}

bool LabKeyboard::pressKey(QWidget *focus, const QKeyEvent *key)
{
    // Digits typed into a field are the field's.
    const bool field = qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus)
        || qobject_cast<QAbstractSpinBox *>(focus->parentWidget());
    if (field)
        return false;
    const int index =
        batchIndexOfKey(key->key(), key->modifiers(), key->nativeScanCode(), QGuiApplication::platformName());
    if (index >= 0) {
        emit batchChosen(index);
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(focus);
    if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (focus->inherits("LabChartView") && key->key() == Qt::Key_Space) {
        emit tossPressed();
        return true;
    }
    return false;
}
