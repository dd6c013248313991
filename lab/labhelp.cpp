/*
 * Builds the help dialog: one word-wrapped, selectable label for each key of sentenceKeys, named
 * after its key, then a close button in the reject role. F1 pressed inside the dialog rejects it
 * too. Every text comes through the Texts function, so retranslate can be called again after a
 * language change and refills the title, sentences and button in place. sentences() reads back the
 * labels' current texts in key order.
 */
#include "lab/labhelp.h"

#include "lab/labaccessible.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

const QList<const char *> &LabHelp::sentenceKeys()
{
    static const QList<const char *> keys = {"AideGraphes", "AideEntonnoir", "AideEssayer", "AideEchantillons",
                                             "AideTouches"};
    return keys;
}

LabHelp::LabHelp(Texts texts, QWidget *parent) : QDialog(parent), m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("help"));
    auto *layout = new QVBoxLayout(this);
    // retranslate pairs label i with key i, so there must be exactly one label per key, appended
    // in this order.
    for (const char *key : sentenceKeys()) {
        auto *sentence = new LabTextLabel(this);
        sentence->setObjectName(QLatin1String(key));
        sentence->setWordWrap(true);
        sentence->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(sentence);
        m_sentences.append(sentence);
    }
    auto *buttons = new QDialogButtonBox(this);
    m_close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("closeHelp"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // F1 closes what it opened.
    auto *again = new QAction(this);
    again->setShortcut(Qt::Key_F1);
    connect(again, &QAction::triggered, this, &QDialog::reject);
    addAction(again);
    // The labels and the button were created empty, so the first texts come from this call.
    retranslate();
    m_close->setFocus();
}

void LabHelp::retranslate()
{
    setWindowTitle(m_texts("AideTitre"));
    for (qsizetype i = 0; i < m_sentences.size(); ++i) {
        m_sentences.at(i)->setText(m_texts(sentenceKeys().at(i)));
        // The accessible name is reset with the text on every retranslate, so it always follows
        // the current language.
        m_sentences.at(i)->setAccessibleName(m_sentences.at(i)->text());
    }
    m_close->setText(m_texts("AideFermer"));
}

QStringList LabHelp::sentences() const
{
    QStringList all;
    for (const QLabel *sentence : m_sentences)
        all.append(sentence->text());
    return all;
}
