#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Statistique": the figures as a table and, once widened, as a bar graph.
class StatsWindow : public QWidget
{
    Q_OBJECT
public:
    // The outer widths of the two states, in twips.
    static constexpr int NarrowTwips = 4200;
    static constexpr int WideTwips = 7380;
    // How long the graph takes to slide in or out.
    static constexpr int SlideMs = 200;

    explicit StatsWindow(QWidget *parent = nullptr);

    // Recomputes the figures and shows them in the table and the bars.
    void calcul();

    bool isSliding() const { return m_slide.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createTable();
    void createGraph();
    void load();
    void nameControls();
    void openGraph();
    void closeGraph();
    void startSlide(int targetTwips, qint16 failureId);
    void slideStep();

    QPushButton *m_close = nullptr;
    QPushButton *m_graph = nullptr;
    QPushButton *m_lessGraph = nullptr;
    QLabel *m_percentHeading = nullptr; // Label7
    QLabel *m_tossesLabel = nullptr;    // Label4
    QLabel *m_pileLabel = nullptr;      // Label3
    QLabel *m_faceLabel = nullptr;      // Label5
    QLabel *m_correctLabel = nullptr;   // Label6
    QLineEdit *m_tosses = nullptr;      // Text4
    QLineEdit *m_tossesPercent = nullptr; // Text7
    QLineEdit *m_pile = nullptr;        // Text3
    QLineEdit *m_pilePercent = nullptr; // Text1
    QLineEdit *m_face = nullptr;        // Text5
    QLineEdit *m_facePercent = nullptr; // Text2
    QLineEdit *m_correct = nullptr;     // Text6
    QLineEdit *m_correctPercent = nullptr; // Text8
    QLabel *m_faceBarLabel = nullptr;   // Label2
    QLabel *m_pileBarLabel = nullptr;   // Label1
    QLabel *m_correctBarLabel = nullptr; // Label8
    QLabel *m_scaleUnit = nullptr;      // Label12
    QProgressBar *m_faceBar = nullptr;
    QProgressBar *m_pileBar = nullptr;
    QProgressBar *m_correctBar = nullptr;

    QTimer m_slide;
    QElapsedTimer m_slideClock;
    int m_slideFrom = 0;
    int m_slideTo = 0;
    int m_slideWidth = 0;
    bool m_wide = false;
    qint16 m_slideFailureId = 0;
};
