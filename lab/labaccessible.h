#pragma once

#include <QLabel>
#include <QTimer>

// What screen readers need of the lab beyond Qt's own widgets, for Qt 6.4,
// which has no announcements and reads labels without their text:
// - each chart is an object of the role "chart" (LabChartView, in charts/);
// - LabTextLabel is a label whose text a reader can move through;
// - LabAnnouncer says a sentence without taking the focus.
// Installed once, when the first lab window opens.
void installLabAccessibility();

// A label of the lab that screen readers read as text (its caret, words and lines).
class LabTextLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// Says sentences to a screen reader, politely: an object of the role
// "notification" that announces itself each time its sentence changes, which
// Orca speaks after what it is saying, without moving the focus. A burst of
// sentences (a key held down) is said once, its last.
class LabAnnouncer : public QWidget
{
    Q_OBJECT
public:
    explicit LabAnnouncer(QWidget *parent = nullptr);

    // How long a sentence waits for a newer one.
    static constexpr int QuietMs = 250;

    void say(const QString &sentence);
    // The last sentence said, and how many have been.
    QString lastSaid() const { return m_said; }
    int timesSaid() const { return m_timesSaid; }

signals:
    void said(const QString &sentence);

private:
    void announce();

    QTimer m_quiet;
    QString m_pending;
    QString m_said;
    int m_timesSaid = 0;
};
