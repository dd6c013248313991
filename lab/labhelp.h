#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// A few short sentences on what each chart shows, what the funnel means and
// what to try first, in the window's language; F1, Escape or its button
// close it again.
class LabHelp : public QDialog
{
    Q_OBJECT
public:
    using Texts = std::function<QString(const char *key)>;

    // The language keys of its sentences, in their order.
    static const QList<const char *> &sentenceKeys();

    LabHelp(Texts texts, QWidget *parent);

    void retranslate();
    QStringList sentences() const;

private:
    Texts m_texts;
    QList<QLabel *> m_sentences;
    QPushButton *m_close = nullptr;
};
