#include "lab/labcontrols.h"

#include "engine/caption.h"
#include "engine/labgenerator.h"
#include "engine/numbertext.h"
#include "lab/flowlayout.h"
#include "lab/labstate.h"

#include <QApplication>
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
#include <QSpinBox>
#include <QStyle>

#include <cmath>

namespace {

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
}

void LabControls::createControls()
{
    m_source = new QWidget(this);
    m_source->setObjectName(QStringLiteral("source"));
    m_simulatedSource = new QRadioButton(this);
    m_simulatedSource->setObjectName(QStringLiteral("simulated"));
    m_simulatedSource->setChecked(true);
    m_ownSource = new QRadioButton(this);
    m_ownSource->setObjectName(QStringLiteral("mytosses"));
    m_samplesSource = new QRadioButton(this);
    m_samplesSource->setObjectName(QStringLiteral("samples"));
    const QList<QPair<QRadioButton *, LabSource>> sources = {
        {m_simulatedSource, LabSource::Simulated}, {m_ownSource, LabSource::History}, {m_samplesSource, LabSource::Samples}};
    for (const auto &[button, source] : sources) {
        connect(button, &QRadioButton::toggled, this, [this, source = source](bool on) {
            if (!on)
                return;
            emit sourceChosen(source);
            // The window decides; the buttons show what it decided.
            if (m_shown)
                showState(std::exchange(m_shown, std::nullopt).value());
        });
    }

    m_toss = makeButton(this, "toss");
    connect(m_toss, &QPushButton::clicked, this, &LabControls::tossPressed);

    m_batchLabel = new QLabel(this);
    m_batch = new QComboBox(this);
    m_batch->setObjectName(QStringLiteral("batch"));
    for (quint64 size : LabBatchSizes)
        m_batch->addItem(QString::number(size));
    m_batchLabel->setBuddy(m_batch);
    connect(m_batch, &QComboBox::currentIndexChanged, this, &LabControls::batchChosen);

    const auto numberField = [this](const char *name, quint64 low, quint64 high, QLabel *&label) {
        label = new QLabel(this);
        auto *field = new QSpinBox(this);
        field->setObjectName(QLatin1String(name));
        field->setRange(int(low), int(high));
        field->setGroupSeparatorShown(true);
        field->setKeyboardTracking(false);
        field->installEventFilter(this);
        label->setBuddy(field);
        return field;
    };
    m_sampleCount = numberField("samplecount", FewestSamples, MostSamples, m_sampleCountLabel);
    connect(m_sampleCount, &QSpinBox::valueChanged, this, [this](int count) { emit sampleCountChosen(quint64(count)); });
    m_sampleSize = numberField("samplesize", SmallestSampleSize, LargestSampleSize, m_sampleSizeLabel);
    connect(m_sampleSize, &QSpinBox::valueChanged, this, [this](int size) { emit sampleSizeChosen(quint64(size)); });

    m_run = makeButton(this, "run");
    connect(m_run, &QPushButton::clicked, this, &LabControls::runPressed);
    m_slow = makeButton(this, "slow");
    connect(m_slow, &QPushButton::clicked, this, &LabControls::slowPressed);
    m_newRun = makeButton(this, "newrun");
    connect(m_newRun, &QPushButton::clicked, this, &LabControls::newRunPressed);

    m_seedLabel = new QLabel(this);
    m_seed = new QLineEdit(this);
    m_seed->setObjectName(QStringLiteral("seed"));
    m_seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), m_seed));
    m_seed->installEventFilter(this);
    fitSeedField();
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
    m_help = makeButton(this, "help");
    connect(m_help, &QPushButton::clicked, this, &LabControls::helpPressed);
}

// Each group stays on one line; the groups wrap as the width needs. The
// keyboard goes through them in the order they stand on screen.
void LabControls::arrangeControls()
{
    auto *flow = new FlowLayout(this);
    flow->setContentsMargins(0, 0, 0, 0);
    const auto group = [this, flow](std::initializer_list<QWidget *> members, QWidget *box = nullptr) -> QWidget * {
        if (!box)
            box = new QWidget(this);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        for (QWidget *member : members) {
            line->addWidget(member);
            if (member->focusPolicy() & Qt::TabFocus)
                m_order.append(member);
        }
        flow->addWidget(box);
        return box;
    };
    group({m_toss});
    m_batchGroup = group({m_batchLabel, m_batch});
    m_samplesGroup = group({m_sampleCountLabel, m_sampleCount, m_sampleSizeLabel, m_sampleSize});
    m_samplesGroup->hide();
    group({m_run, m_slow, m_newRun});
    group({m_seedLabel, m_seed});
    group({m_probabilityLabel, m_probability, m_probabilitySlider});
    group({m_simulatedSource, m_ownSource, m_samplesSource}, m_source);
    group({m_csv, m_png, m_projectorButton, m_help});
    for (qsizetype i = 1; i < m_order.size(); ++i)
        setTabOrder(m_order.at(i - 1), m_order.at(i));
}

void LabControls::retranslate()
{
    const QList<QPair<QAbstractButton *, const char *>> buttons = {
        {m_simulatedSource, "Simulee"}, {m_ownSource, "MesLancers"}, {m_samplesSource, "Echantillons"},
        {m_newRun, "Nouvelle"},           {m_csv, "Csv"},
        {m_png, "Png"},           {m_projectorButton, "Projecteur"}, {m_help, "AideBouton"}};
    for (const auto &[button, key] : buttons) {
        button->setText(text(key));
        nameLabControl(button, button->text());
    }
    m_batchLabel->setText(text("ParAppui"));
    m_seedLabel->setText(text("Graine"));
    m_probabilityLabel->setText(text("Proba"));
    m_sampleCountLabel->setText(text("NombreEchantillons"));
    m_sampleSizeLabel->setText(text("TailleEchantillon"));
    const QList<QPair<QLabel *, QWidget *>> labelled = {{m_batchLabel, m_batch},
                                                        {m_seedLabel, m_seed},
                                                        {m_probabilityLabel, m_probability},
                                                        {m_sampleCountLabel, m_sampleCount},
                                                        {m_sampleSizeLabel, m_sampleSize}};
    for (const auto &[label, control] : labelled)
        nameLabControl(control, label->text().remove(QRegularExpression(QStringLiteral("\\s*:\\s*$"))));
    nameLabControl(m_probabilitySlider, m_probability->accessibleName());
    nameLabControl(m_source, text("Source"));
    for (int index = 0; index < LabBatchSizes.size(); ++index)
        m_batch->setItemText(index, wholeNumberText(locale(), LabBatchSizes.at(index)));

    const QList<QPair<QWidget *, const char *>> tips = {
        {m_batch, "InfoParAppui"},      {m_batchLabel, "InfoParAppui"},
        {m_run, "InfoContinu"},        {m_slow, "InfoLent"},           {m_newRun, "InfoNouvelle"},
        {m_seed, "InfoGraine"},        {m_seedLabel, "InfoGraine"},    {m_probability, "InfoProba"},
        {m_probabilityLabel, "InfoProba"}, {m_probabilitySlider, "InfoProba"}, {m_simulatedSource, "InfoSimulee"},
        {m_ownSource, "InfoMesLancers"}, {m_samplesSource, "InfoEchantillons"}, {m_png, "InfoPng"},
        {m_sampleCount, "InfoNombreEchantillons"}, {m_sampleCountLabel, "InfoNombreEchantillons"},
        {m_sampleSize, "InfoTailleEchantillon"}, {m_sampleSizeLabel, "InfoTailleEchantillon"},
        {m_projectorButton, "InfoProjecteur"}, {m_help, "InfoAide"}};
    for (const auto &[control, key] : tips)
        control->setToolTip(text(key));
    // The captions that depend on the state: shown again in the new language.
    if (m_shown)
        showState(std::exchange(m_shown, std::nullopt).value());
}

// The captions follow what a press would do now.
void LabControls::showState(const LabControlsState &state)
{
    // Views come twenty times a second; the controls change far less often.
    if (m_shown == state)
        return;
    const bool captionsChange = !m_shown || m_shown->batchGoing != state.batchGoing
        || m_shown->continuous != state.continuous || m_shown->slow != state.slow || m_shown->source != state.source;
    m_shown = state;
    if (captionsChange)
        showCaptions(state);

    const bool simulated = state.source == LabSource::Simulated;
    const bool samples = state.source == LabSource::Samples;
    // Pressed again, it stops what goes on, whatever started it.
    m_toss->setEnabled(simulated || samples);
    m_run->setEnabled(simulated && !state.batchGoing && !state.slow);
    m_slow->setEnabled(simulated && !state.batchGoing && !state.continuous);
    for (QWidget *control : std::initializer_list<QWidget *>{m_batch, m_batchLabel})
        control->setEnabled(simulated);
    for (QWidget *control : std::initializer_list<QWidget *>{m_newRun, m_seed, m_probability, m_probabilitySlider,
                                                             m_seedLabel, m_probabilityLabel})
        control->setEnabled(simulated || samples);
    m_csv->setEnabled(state.drawn);
    m_png->setEnabled(state.pictured);
    if (!m_seed->hasFocus())
        m_seed->setText(QString::number(state.seed));

    const QSignalBlocker quiet[] = {QSignalBlocker(m_projectorButton), QSignalBlocker(m_probability),
                                    QSignalBlocker(m_probabilitySlider), QSignalBlocker(m_batch),
                                    QSignalBlocker(m_simulatedSource), QSignalBlocker(m_ownSource),
                                    QSignalBlocker(m_samplesSource), QSignalBlocker(m_sampleCount),
                                    QSignalBlocker(m_sampleSize)};
    m_projectorButton->setChecked(state.projector);
    m_probability->setValue(faceProbability(state.percentFace));
    m_probabilitySlider->setValue(state.percentFace);
    m_batch->setCurrentIndex(state.batchIndex);
    m_sampleCount->setValue(int(state.sampleCount));
    m_sampleSize->setValue(int(state.sampleSize));
    (simulated ? m_simulatedSource : samples ? m_samplesSource : m_ownSource)->setChecked(true);
}

// The samples have their own fields in place of the tosses per press, and
// the toss control draws new samples.
void LabControls::showCaptions(const LabControlsState &state)
{
    const bool samples = state.source == LabSource::Samples;
    const bool stops = state.batchGoing || state.continuous || state.slow;
    m_toss->setText(text(stops ? "Arreter" : samples ? "NouveauxEchantillons" : "Lancer"));
    m_toss->setToolTip(text(samples ? "InfoNouveauxEchantillons" : "InfoLancer"));
    m_csv->setToolTip(text(samples ? "InfoCsvEchantillons" : "InfoCsv"));
    m_run->setText(text(state.continuous ? "ArreterContinu" : "Continu"));
    m_slow->setText(text(state.slow ? "LentArreter" : "Lent"));
    for (QPushButton *button : {m_toss, m_run, m_slow})
        nameLabControl(button, button->text());
    // The keyboard stays where it was when its control goes.
    const bool batchHadFocus = m_batchGroup->isAncestorOf(QApplication::focusWidget());
    const bool samplesHadFocus = m_samplesGroup->isAncestorOf(QApplication::focusWidget());
    m_batchGroup->setVisible(!samples);
    m_samplesGroup->setVisible(samples);
    if (batchHadFocus && samples)
        m_sampleCount->setFocus();
    else if (samplesHadFocus && !samples)
        m_batch->setFocus();
}

QWidget *LabControls::tossControl() const
{
    return m_toss;
}

QWidget *LabControls::lastControl() const
{
    return m_order.constLast();
}

bool LabControls::hasFocusInside() const
{
    return isAncestorOf(QApplication::focusWidget());
}

bool LabControls::coinControlHasFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    for (const QWidget *control : std::initializer_list<const QWidget *>{
             m_toss, m_batch, m_run, m_slow, m_newRun, m_seed, m_probability, m_probabilitySlider, m_sampleCount,
             m_sampleSize}) {
        if (control == focus || control->isAncestorOf(focus))
            return true;
    }
    return false;
}

// The seed field holds the largest seed whole, in any font.
void LabControls::fitSeedField()
{
    const int frame = m_seed->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_seed);
    m_seed->setMinimumWidth(m_seed->fontMetrics().horizontalAdvance(QStringLiteral("18446744073709551615"))
                            + 2 * frame + m_seed->textMargins().left() + m_seed->textMargins().right() + 8);
}

void LabControls::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitSeedField();
    else if (event->type() == QEvent::LocaleChange)
        retranslate();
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
    const bool field = watched == m_seed || watched == m_probability || watched == m_sampleCount
        || watched == m_sampleSize;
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
                const QSignalBlocker quiet[] = {QSignalBlocker(m_probability), QSignalBlocker(m_sampleCount),
                                                QSignalBlocker(m_sampleSize)};
                m_probability->setValue(faceProbability(m_shown->percentFace));
                m_sampleCount->setValue(int(m_shown->sampleCount));
                m_sampleSize->setValue(int(m_shown->sampleSize));
            } else if (watched != m_seed) {
                static_cast<QAbstractSpinBox *>(watched)->interpretText();
            }
            m_toss->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
