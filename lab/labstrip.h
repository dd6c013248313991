#pragma once

#include "engine/playedtoss.h"

#include <QList>
#include <QWidget>

#include <optional>

// The last tosses as a strip of marks, the latest on the right: a round mark
// for Face and a square one for Pile, each with its letter, so that shape,
// colour and letter all tell them apart, also on a projector. In the slow
// mode the latest toss is shown large before them. The strip wraps onto more
// lines when it is narrow (the projector's column of text).
class LabStrip : public QWidget
{
    Q_OBJECT
public:
    // How many tosses the strip shows.
    static constexpr int Length = 30;

    explicit LabStrip(QWidget *parent = nullptr);

    struct Texts
    {
        QString caption;   // before the marks
        QString faceMark;  // a letter
        QString pileMark;
        QString faceWord;  // the large outcome's word
        QString pileWord;
    };
    void setTexts(const Texts &texts);

    // The sides to show, oldest first (at most Length are shown).
    void setSides(const QList<CoinSide> &sides);
    const QList<CoinSide> &sides() const { return m_sides; }

    // The latest toss shown large, or not.
    void setLarge(bool large);
    bool isLarge() const { return m_large; }

    // The marks' colours, each at 3:1 at least against the white.
    static QColor colourOf(CoinSide side);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int markSize() const;
    int largeSize() const;
    int captionWidth() const;
    int marksPerLine(int width) const;
    void paintMark(QPainter &painter, const QRect &box, CoinSide side, const QFont &font) const;

    Texts m_texts;
    QList<CoinSide> m_sides;
    bool m_large = false;
};
