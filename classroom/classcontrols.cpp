/*
 * Builds the classroom's mode choice and command buttons and ties each one to a window-wide key,
 * and both emit the same signal, so a button and its key always ask for the same thing. The window
 * hands a ClassControlsState to showState, which enables or disables each button together with its
 * key. showState retranslates only when the pause caption has to change. Captions are looked up by
 * key through m_captions, and arrangeButtons lays the grid out again whenever the widths may have
 * changed.
 */
#include "classroom/classcontrols.h"

#include "engine/caption.h"

#include <QAction>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>

namespace {

// The tooltip's text as text: "&" and "<" in a translation never turn it into markup.
QString plainTip(const QString &text)
{
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace

ClassControls::ClassControls(Texts texts, QWidget *window)
    : QWidget(window)
    , m_texts(std::move(texts))
    , m_window(window)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    m_virtual = new QRadioButton(this);
    m_virtual->setObjectName(QStringLiteral("virtual"));
    m_real = new QRadioButton(this);
    m_real->setObjectName(QStringLiteral("real"));
    // The radio buttons sit in m_captions so that retranslate captions them too, with the tooltips
    // "InfoSimulee" and "InfoReelle"; they have no entry in m_keys.
    m_captions = {{m_virtual, "Simulee"}, {m_real, "Reelle"}};
    connect(m_virtual, &QRadioButton::clicked, this, [this] { emit modeChosen(ClassMode::Virtual); });
    connect(m_real, &QRadioButton::clicked, this, [this] { emit modeChosen(ClassMode::Real); });
    connect(addKey(QKeySequence(Qt::Key_S)), &QAction::triggered, this, [this] { emit modeChosen(ClassMode::Virtual); });
    connect(addKey(QKeySequence(Qt::Key_R)), &QAction::triggered, this, [this] { emit modeChosen(ClassMode::Real); });
    grid->addWidget(m_virtual, 0, 0);
    grid->addWidget(m_real, 0, 1);

    // The buttons have no text yet, so this first arrangement sees narrow size hints; retranslate
    // arranges them again once the captions are set. The list's order is the order on screen and
    // the order of the indexes used for m_captions below.
    const QList<QPushButton *> buttons = {
        addButton("pause", QKeySequence(Qt::Key_P), &ClassControls::pausePressed),
        addButton("remove", QKeySequence(Qt::Key_Delete), &ClassControls::removePressed),
        addButton("csv", QKeySequence(Qt::CTRL | Qt::Key_E), &ClassControls::csvPressed),
        addButton("spreadsheet", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &ClassControls::spreadsheetPressed),
        addButton("names", QKeySequence(Qt::Key_N), &ClassControls::namesPressed),
        addButton("joinbox", QKeySequence(Qt::Key_J), &ClassControls::joinBoxPressed),
        addButton("projector", QKeySequence(Qt::Key_F11), &ClassControls::projectorPressed),
        addButton("end", QKeySequence(Qt::CTRL | Qt::Key_End), &ClassControls::endPressed)};
    m_buttons = buttons;
    arrangeButtons();
    m_captions += {{buttons.at(0), "Pause"},  {buttons.at(1), "Retirer"},   {buttons.at(2), "Csv"},
                   {buttons.at(3), "Tableur"}, {buttons.at(4), "Noms"},      {buttons.at(5), "Rejoindre"},
                   {buttons.at(6), "Projecteur"}, {buttons.at(7), "Terminer"}};
    // Escape has a key but no button, so there is nothing here to enable or caption.
    connect(addKey(QKeySequence(Qt::Key_Escape)), &QAction::triggered, this, &ClassControls::escapePressed);
}

// Two buttons a row while both captions fit in half the width; a longer
// caption, as a longer language has, takes a row of its own.
void ClassControls::arrangeButtons()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    // horizontalSpacing() can be negative, hence the max with 0. For example, a width of 300 and a
    // spacing of 6 give a half of 147, so a button whose hint is 160 wide spans both columns.
    const int half = (contentsRect().width() - std::max(0, grid->horizontalSpacing())) / 2;
    int row = 1;
    int column = 0;
    for (QPushButton *button : std::as_const(m_buttons)) {
        const bool wide = button->sizeHint().width() > half;
        // A wide button never shares a row. If a narrow button already holds column 0, it stays
        // alone and the wide one starts the next row. Trace: narrow, wide, narrow land at (1,0),
        // at (2,0) spanning two columns, and at (3,0).
        if (wide && column == 1) {
            ++row;
            column = 0;
        }
        grid->removeWidget(button);
        grid->addWidget(button, row, column, 1, wide ? 2 : 1);
        column = wide ? 2 : column + 1;
        if (column == 2) {
            ++row;
            column = 0;
        }
    }
}

void ClassControls::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a change of width can change which buttons count as wide.
    if (event->size().width() != event->oldSize().width())
        arrangeButtons();
}

void ClassControls::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        arrangeButtons();
}

// A key of the whole window: it works wherever the focus is in it.
QAction *ClassControls::addKey(const QKeySequence &key)
{
    auto *action = new QAction(this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    return action;
}

QPushButton *ClassControls::addButton(const char *name, const QKeySequence &key, void (ClassControls::*pressed)())
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, pressed);
    QAction *action = addKey(key);
    action->setObjectName(QLatin1String(name) + QStringLiteral("Key"));
    connect(action, &QAction::triggered, this, pressed);
    // m_keys pairs each button with its key so that showState can switch both at once.
    m_keys.insert(button, action);
    return button;
}

void ClassControls::retranslate()
{
    for (const auto &[button, key] : std::as_const(m_captions)) {
        const char *caption = key;
        // Only the pause button changes its caption with the shown state, reading "Reprendre"
        // while paused. Its tooltip still comes from "InfoPause", because the tooltip's key is
        // built from the stored key and not from the caption.
        if (button->objectName() == u"pause" && m_shown && m_shown->paused)
            caption = "Reprendre";
        button->setText(text(caption));
        button->setAccessibleName(plainCaption(button->text()));
        button->setToolTip(plainTip(text((QByteArray("Info") + key).constData())));
    }
    arrangeButtons();
}

void ClassControls::showState(const ClassControlsState &state)
{
    if (m_shown == state)
        return;
    // The pause caption needs a retranslate on the first call, when nothing was shown yet, and
    // whenever paused flips.
    const bool pauseCaptionChanges = !m_shown || m_shown->paused != state.paused;
    m_shown = state;
    const QSignalBlocker quiet[] = {QSignalBlocker(m_virtual), QSignalBlocker(m_real)};
    (state.mode == ClassMode::Real ? m_real : m_virtual)->setChecked(true);
    // Pause, end and the mode buttons need a class that is open and not ended, and remove also
    // needs a chosen pupil. Export, names, join box and projector stay on for an open class even
    // after it has ended.
    const bool live = state.open && !state.ended;
    for (const auto &[button, key] : std::as_const(m_captions)) {
        const QString name = button->objectName();
        bool enabled = live;
        if (name == u"remove")
            enabled = live && state.pupilChosen;
        else if (name == u"csv" || name == u"spreadsheet" || name == u"names" || name == u"joinbox"
                 || name == u"projector")
            enabled = state.open;
        button->setEnabled(enabled);
        // A radio button is no QPushButton, so the cast gives null, the lookup finds no key, and
        // only the button itself changes.
        if (QAction *key = m_keys.value(qobject_cast<QPushButton *>(button)))
            key->setEnabled(enabled);
    }
    if (pauseCaptionChanges)
        retranslate();
}
