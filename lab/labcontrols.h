#pragma once

#include "lab/labworker.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

// Gives a control the name screen readers announce, from its caption.
void nameLabControl(QWidget *control, const QString &caption);

// What the controls show; the window works it out from its run and state.
struct LabControlsState
{
    LabSource source = LabSource::Simulated;
    bool batchGoing = false; // or samples being drawn
    bool continuous = false;
    bool slow = false;     // one toss a second
    bool drawn = false;    // there is a run to export
    bool pictured = false; // and its charts are on screen
    bool projector = false;
    quint64 seed = 0;
    int percentFace = 50;
    int batchIndex = 0;
    quint64 sampleCount = 100;
    quint64 sampleSize = 1000;

    bool operator==(const LabControlsState &) const = default;
};

// The lab's row of controls. Each asks the window for something by a signal;
// the window decides, and says what they show.
class LabControls : public QWidget
{
    Q_OBJECT
public:
    using Texts = std::function<QString(const char *key)>;
    explicit LabControls(Texts texts, QWidget *parent = nullptr);

    // Captions and names in the language of the texts.
    void retranslate();
    void showState(const LabControlsState &state);

    // The control that has the keyboard focus whenever no field needs it.
    QWidget *tossControl() const;
    // The last control of the keyboard order, which the charts follow.
    QWidget *lastControl() const;
    // Whether the keyboard focus is on one of the controls, or on one of
    // those that only the simulated coin uses.
    bool hasFocusInside() const;
    bool coinControlHasFocus() const;

signals:
    void tossPressed();
    void runPressed();
    void slowPressed();
    void newRunPressed();
    void batchChosen(int index);
    void seedChosen(quint64 seed);
    void probabilityChosen(int percentFace);
    void sourceChosen(LabSource source);
    void sampleCountChosen(quint64 count);
    void sampleSizeChosen(quint64 size);
    void csvPressed();
    void pngPressed();
    void projectorChosen(bool on);
    void helpPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString text(const char *key) const { return m_texts(key); }
    void createControls();
    void arrangeControls();
    void applySeedField();
    void fitSeedField();
    void showCaptions(const LabControlsState &state);

    Texts m_texts;
    std::optional<LabControlsState> m_shown;

    QWidget *m_source = nullptr;
    QRadioButton *m_simulatedSource = nullptr;
    QRadioButton *m_ownSource = nullptr;
    QRadioButton *m_samplesSource = nullptr;
    QPushButton *m_toss = nullptr;
    QWidget *m_batchGroup = nullptr;
    QLabel *m_batchLabel = nullptr;
    QComboBox *m_batch = nullptr;
    QWidget *m_samplesGroup = nullptr; // in place of the batch for the samples
    QLabel *m_sampleCountLabel = nullptr;
    QSpinBox *m_sampleCount = nullptr;
    QLabel *m_sampleSizeLabel = nullptr;
    QSpinBox *m_sampleSize = nullptr;
    QPushButton *m_run = nullptr;
    QPushButton *m_slow = nullptr;
    QPushButton *m_newRun = nullptr;
    QLabel *m_seedLabel = nullptr;
    QLineEdit *m_seed = nullptr;
    QLabel *m_probabilityLabel = nullptr;
    QDoubleSpinBox *m_probability = nullptr;
    QSlider *m_probabilitySlider = nullptr;
    QPushButton *m_csv = nullptr;
    QPushButton *m_png = nullptr;
    QPushButton *m_projectorButton = nullptr;
    QPushButton *m_help = nullptr;
    QList<QWidget *> m_order; // as on screen, and in the keyboard's order
};
