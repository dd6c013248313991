#include "lab/labcontrols.h"

#include "engine/caption.h"
#include "engine/labgenerator.h"
#include "lab/flowlayout.h"
#include "lab/labstate.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// A key of the whole window: it works wherever the focus is in it.
QAction *addKey(QWidget *owner, const char *name, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(owner);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    owner->addAction(action);
    return action;
}

QPushButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

void nameLabControl(QWidget *control, const QString &caption)
{
    control->setAccessibleName(plainCaption(caption));
}

LabControls::LabControls(Texts texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
{
    createControls();
    arrangeControls();
    createKeys();
}

void LabControls::createControls()
{
    m_simulatedSource = new QRadioButton(this);
    m_simulatedSource->setObjectName(QStringLiteral("simulated"));
    m_simulatedSource->setChecked(true);
    m_ownSource = new QRadioButton(this);
    m_ownSource->setObjectName(QStringLiteral("mytosses"));
    connect(m_ownSource, &QRadioButton::toggled, this, [this](bool own) {
        emit ownTossesChosen(own);
        // The window decides; the buttons show what it decided.
        if (m_shown)
            showState(std::exchange(m_shown, std::nullopt).value());
    });

    m_toss = makeButton(this, "toss");
    connect(m_toss, &QPushButton::clicked, this, &LabControls::tossPressed);

    m_batchLabel = new QLabel(this);
    m_batch = new QComboBox(this);
    m_batch->setObjectName(QStringLiteral("batch"));
    for (quint64 size : LabBatchSizes)
        m_batch->addItem(QLocale().toString(size));
    m_batchLabel->setBuddy(m_batch);
    connect(m_batch, &QComboBox::currentIndexChanged, this, &LabControls::batchChosen);

    m_run = makeButton(this, "run");
    connect(m_run, &QPushButton::clicked, this, &LabControls::runPressed);
    m_newRun = makeButton(this, "newrun");
    connect(m_newRun, &QPushButton::clicked, this, &LabControls::newRunPressed);

    m_seedLabel = new QLabel(this);
    m_seed = new QLineEdit(this);
    m_seed->setObjectName(QStringLiteral("seed"));
    m_seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), m_seed));
    m_seed->setMinimumWidth(m_seed->fontMetrics().horizontalAdvance(QStringLiteral("18446744073709551615")) + 16);
    m_seed->installEventFilter(this);
    m_seedLabel->setBuddy(m_seed);
    connect(m_seed, &QLineEdit::editingFinished, this, &LabControls::applySeedField);

    m_probabilityLabel = new QLabel(this);
    m_probability = new QDoubleSpinBox(this);
    m_probability->setObjectName(QStringLiteral("probability"));
    m_probability->setRange(MinPercentFace / 100.0, MaxPercentFace / 100.0);
    m_probability->setSingleStep(0.01);
    m_probability->setDecimals(2);
    m_probability->setKeyboardTracking(false);
    m_probability->installEventFilter(this);
    m_probabilityLabel->setBuddy(m_probability);
    connect(m_probability, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { emit probabilityChosen(int(std::lround(value * 100))); });
    m_probabilitySlider = new QSlider(Qt::Horizontal, this);
    m_probabilitySlider->setObjectName(QStringLiteral("probabilitySlider"));
    m_probabilitySlider->setRange(MinPercentFace, MaxPercentFace);
    m_probabilitySlider->setPageStep(10);
    m_probabilitySlider->setMinimumWidth(120);
    connect(m_probabilitySlider, &QSlider::valueChanged, this, &LabControls::probabilityChosen);

    m_csv = makeButton(this, "csv");
    connect(m_csv, &QPushButton::clicked, this, &LabControls::csvPressed);
    m_png = makeButton(this, "png");
    connect(m_png, &QPushButton::clicked, this, &LabControls::pngPressed);
    m_projectorButton = makeButton(this, "projector");
    m_projectorButton->setCheckable(true);
    connect(m_projectorButton, &QPushButton::clicked, this, [this](bool on) {
        emit projectorChosen(on);
        if (m_shown)
            m_projectorButton->setChecked(m_shown->projector);
    });
}

// Each group stays on one line; the groups wrap as the width needs.
void LabControls::arrangeControls()
{
    auto *flow = new FlowLayout(this);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto group = [this, flow](std::initializer_list<QWidget *> members) {
        auto *box = new QWidget(this);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        for (QWidget *member : members)
            line->addWidget(member);
        flow->addWidget(box);
    };
    group({m_toss});
    group({m_batchLabel, m_batch});
    group({m_run, m_newRun});
    group({m_seedLabel, m_seed});
    group({m_probabilityLabel, m_probability, m_probabilitySlider});
    group({m_simulatedSource, m_ownSource});
    group({m_csv, m_png, m_projectorButton});

    const QList<QWidget *> order = {m_toss, m_batch, m_run, m_newRun, m_simulatedSource, m_ownSource, m_seed,
                                    m_probability, m_probabilitySlider, m_csv, m_png, m_projectorButton};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void LabControls::createKeys()
{
    for (int index = 0; index < LabBatchSizes.size(); ++index) {
        const auto key = Qt::Key(Qt::Key_1 + index);
        QAction *action = addKey(this, "batch", {QKeySequence(key), QKeySequence(Qt::KeypadModifier | key)});
        action->setObjectName(QStringLiteral("batch%1").arg(index + 1));
        connect(action, &QAction::triggered, this, [this, index] { emit batchChosen(index); });
    }
    connect(addKey(this, "tossKey", {QKeySequence(Qt::Key_Space)}), &QAction::triggered, this,
            &LabControls::tossPressed);
    connect(addKey(this, "runKey", {QKeySequence(Qt::Key_R)}), &QAction::triggered, this,
            &LabControls::runPressed);
    connect(addKey(this, "newRunKey", {QKeySequence(Qt::Key_N)}), &QAction::triggered, this,
            &LabControls::newRunPressed);
    m_csvKey = addKey(this, "csvKey", {QKeySequence(Qt::CTRL | Qt::Key_E)});
    connect(m_csvKey, &QAction::triggered, this, &LabControls::csvPressed);
    m_pngKey = addKey(this, "pngKey", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    connect(m_pngKey, &QAction::triggered, this, &LabControls::pngPressed);
    connect(addKey(this, "projectorKey", {QKeySequence(Qt::Key_F11)}), &QAction::triggered, this,
            &LabControls::projectorToggled);
    connect(addKey(this, "escapeKey", {QKeySequence(Qt::Key_Escape)}), &QAction::triggered, this,
            &LabControls::escapePressed);
    connect(addKey(this, "simulatedKey", {QKeySequence(Qt::Key_S)}), &QAction::triggered, this,
            [this] { m_simulatedSource->setChecked(true); });
    connect(addKey(this, "myTossesKey", {QKeySequence(Qt::Key_M)}), &QAction::triggered, this,
            [this] { m_ownSource->setChecked(true); });
    connect(addKey(this, "moreProbableKey",
                   {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)}),
            &QAction::triggered, this, [this] { emit probabilityStepped(1); });
    connect(addKey(this, "lessProbableKey",
                   {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)}),
            &QAction::triggered, this, [this] { emit probabilityStepped(-1); });
}

void LabControls::retranslate()
{
    const QList<QPair<QAbstractButton *, const char *>> buttons = {
        {m_simulatedSource, "Simulee"}, {m_ownSource, "MesLancers"}, {m_newRun, "Nouvelle"},
        {m_csv, "Csv"}, {m_png, "Png"}, {m_projectorButton, "Projecteur"}};
    for (const auto &[button, key] : buttons) {
        button->setText(text(key));
        nameLabControl(button, button->text());
    }
    m_batchLabel->setText(text("ParAppui"));
    m_seedLabel->setText(text("Graine"));
    m_probabilityLabel->setText(text("Proba"));
    const QList<QPair<QLabel *, QWidget *>> labelled = {
        {m_batchLabel, m_batch}, {m_seedLabel, m_seed}, {m_probabilityLabel, m_probability}};
    for (const auto &[label, control] : labelled)
        nameLabControl(control, label->text().remove(QRegularExpression(QStringLiteral("\\s*:\\s*$"))));
    nameLabControl(m_probabilitySlider, m_probability->accessibleName());
    // The toss and run captions depend on the state: shown again in the new language.
    if (m_shown)
        showState(std::exchange(m_shown, std::nullopt).value());
}

// The captions follow what a press would do now.
void LabControls::showState(const LabControlsState &state)
{
    // Views come twenty times a second; the controls change far less often.
    if (m_shown == state)
        return;
    const bool captionsChange
        = !m_shown || m_shown->batchGoing != state.batchGoing || m_shown->continuous != state.continuous;
    m_shown = state;

    if (captionsChange) {
        m_toss->setText(text(state.batchGoing ? "Arreter" : "Lancer"));
        m_run->setText(text(state.continuous ? "ArreterContinu" : "Continu"));
        nameLabControl(m_toss, m_toss->text());
        nameLabControl(m_run, m_run->text());
    }
    m_toss->setEnabled(state.simulated && !state.continuous);
    m_run->setEnabled(state.simulated && !state.batchGoing);
    for (QWidget *control : std::initializer_list<QWidget *>{m_batch, m_newRun, m_seed, m_probability,
                                                             m_probabilitySlider, m_batchLabel, m_seedLabel,
                                                             m_probabilityLabel})
        control->setEnabled(state.simulated);
    m_csv->setEnabled(state.drawn);
    m_png->setEnabled(state.pictured);
    m_csvKey->setEnabled(state.drawn);
    m_pngKey->setEnabled(state.pictured);
    // On the projector the room goes to the charts; the keys still do what these do.
    for (QWidget *control : std::initializer_list<QWidget *>{m_probabilitySlider, m_csv, m_png, m_projectorButton})
        control->setVisible(!state.projector);
    if (!m_seed->hasFocus())
        m_seed->setText(QString::number(state.seed));

    const QSignalBlocker quiet[] = {QSignalBlocker(m_projectorButton), QSignalBlocker(m_probability),
                                    QSignalBlocker(m_probabilitySlider), QSignalBlocker(m_batch),
                                    QSignalBlocker(m_simulatedSource), QSignalBlocker(m_ownSource)};
    m_projectorButton->setChecked(state.projector);
    m_probability->setValue(faceProbability(state.percentFace));
    m_probabilitySlider->setValue(state.percentFace);
    m_batch->setCurrentIndex(state.batchIndex);
    (state.simulated ? m_simulatedSource : m_ownSource)->setChecked(true);
}

QWidget *LabControls::tossControl() const
{
    return m_toss;
}

QWidget *LabControls::lastControl() const
{
    return m_projectorButton;
}

void LabControls::applySeedField()
{
    bool ok = false;
    const quint64 seed = m_seed->text().toULongLong(&ok, 10);
    if (ok && m_shown && seed != m_shown->seed)
        emit seedChosen(seed);
    if (m_shown)
        m_seed->setText(QString::number(m_shown->seed));
}

// Escape and Enter leave the seed and probability fields for the toss
// control, so that the window's keys work again; Escape first puts the
// field back as it was.
bool LabControls::eventFilter(QObject *watched, QEvent *event)
{
    const bool field = watched == m_seed || watched == m_probability;
    if (field && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool leaves = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
        if (leaves && event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (leaves) {
            if (key == Qt::Key_Escape && m_shown) {
                m_seed->setText(QString::number(m_shown->seed));
                const QSignalBlocker quiet(m_probability);
                m_probability->setValue(faceProbability(m_shown->percentFace));
            } else if (watched == m_probability) {
                m_probability->interpretText();
            }
            m_toss->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
