#pragma once

#include "classroom/classprotocol.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;
class QRadioButton;

// What the controls show; the window works it out from the class.
struct ClassControlsState
{
    ClassMode mode = ClassMode::Virtual;
    bool paused = false;
    bool ended = false;
    bool open = true;        // the class can take tosses at all
    bool pupilChosen = false;
    bool projector = false;
    bool namesShown = true;
    bool joinBoxShown = true;

    bool operator==(const ClassControlsState &) const = default;
};

// The classroom's buttons and the window's keys: every key has a button with
// a tooltip that says what it does. Each asks the window by a signal; the
// window decides, and says what they show.
class ClassControls : public QWidget
{
    Q_OBJECT
public:
    using Texts = std::function<QString(const char *key)>;
    // The keys belong to window, so that they work while these buttons are
    // out of sight (on the projector).
    ClassControls(Texts texts, QWidget *window);

    void retranslate();
    void showState(const ClassControlsState &state);

signals:
    void modeChosen(ClassMode mode);
    void pausePressed();
    void removePressed();
    void endPressed();
    void csvPressed();
    void spreadsheetPressed();
    void projectorPressed();
    void namesPressed();
    void joinBoxPressed();
    void escapePressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void arrangeButtons();
    QPushButton *addButton(const char *name, const QKeySequence &key, void (ClassControls::*pressed)());
    QAction *addKey(const QKeySequence &key);
    QString text(const char *key) const { return m_texts(key); }

    Texts m_texts;
    std::optional<ClassControlsState> m_shown;
    QRadioButton *m_virtual = nullptr;
    QRadioButton *m_real = nullptr;
    QList<QPair<QAbstractButton *, const char *>> m_captions; // button, key of its caption
    QWidget *m_window;
    QHash<QPushButton *, QAction *> m_keys;
    QList<QPushButton *> m_buttons; // in their order on screen
};
