#pragma once

#include "classroom/classexport.h"
#include "classroom/classviews.h"
#include "interfaces/classroommodule.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

class ClassControls;
class JoinBox;
class LabCharts;
class PupilList;
class PupilScatter;
class QLabel;

// The teacher's window: how to join, the class pooling live on three views,
// the counts, and the controls. The class's server listens while it is open.
class ClassWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ClassWindow(const ClassroomHost &host, QWidget *parent = nullptr);
    ~ClassWindow() override;

    // The class at work, on its own thread.
    LiveClass &liveClass() { return *m_class; }
    // What the window shows now.
    const ClassView &shownView() const { return m_view; }
    // "http://ADDR:PORT/?code=CODE"; "" when not listening.
    QString joinUrl() const { return m_url; }
    bool isListening() const { return !m_url.isEmpty() && !m_stoppedListening; }
    QString summary() const;
    QString verdict() const;
    QString status() const;
    bool isProjector() const { return m_projector; }
    quint64 refreshes() const { return m_refreshes; }
    LabCharts *charts() const { return m_charts; }
    PupilScatter *scatter() const { return m_scatter; }
    PupilList *pupils() const { return m_pupils; }

    // The actions behind the keys.
    void setMode(ClassMode mode);
    void togglePause();
    void removeChosenPupil();
    void endClass();
    void exportCsv(CsvForm form);
    void setProjector(bool on);
    void setNamesShown(bool shown);
    void setJoinBoxShown(bool shown);
    void leaveProjector();

    // Shows what changed since the last time: the window does it ten times a second.
    void refresh();

signals:
    void refreshed();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString text(const char *key) const;
    QString cachedText(const QString &key, bool lab) const;
    Wording words() const;
    Wording labWords() const;
    void createWidgets();
    void connectControls();
    void retranslate();
    void startClass();
    void tellLater(const QString &message);
    void updateControls();
    void showStatus();
    void showVerdict();
    void describeWhenDue();
    void describe();
    void forgetShown();
    void arrangeFor(bool projector);

    ClassroomHost m_host;
    std::unique_ptr<LiveClass> m_class;
    ClassView m_view;
    bool m_stoppedListening = false;
    // The texts looked up so far, until the language changes: the host reads
    // the language file at every lookup, and the pupils' list needs one a pupil.
    mutable QHash<QString, QString> m_texts;
    mutable QHash<QString, QString> m_labTexts;
    QString m_url;
    QString m_problem;
    QString m_portNote;
    QString m_failure;

    bool m_projector = false;
    bool m_namesShown = true;
    bool m_joinBoxShown = true;
    QByteArray m_normalGeometry;

    QTimer m_refreshTimer;
    quint64 m_refreshes = 0;
    quint64 m_shownVersion = ~quint64(0);
    quint64 m_shownTotal = ~quint64(0);
    ClassCounts m_counts{-1, 0, 0, 0, 0};
    QElapsedTimer m_sinceDescribed;
    bool m_describeDue = false;

    ClassControls *m_controls = nullptr;
    JoinBox *m_joinBox = nullptr;
    QLabel *m_countsLabel = nullptr;
    QLabel *m_status = nullptr;
    PupilList *m_pupils = nullptr;
    LabCharts *m_charts = nullptr;
    PupilScatter *m_scatter = nullptr;
    QLabel *m_verdict = nullptr;
    QLabel *m_summary = nullptr;
    QWidget *m_side = nullptr;
    class QBoxLayout *m_sideLayout = nullptr;
    class QBoxLayout *m_mainLayout = nullptr;
    class QBoxLayout *m_band = nullptr; // on the projector, above the views
};
