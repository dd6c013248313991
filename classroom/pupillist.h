#pragma once

#include "engine/wording.h"

#include <QListWidget>

class ClassTally;

// The pupils of the class, one line each with their tosses, for the teacher
// to choose one to remove. A name is always shown as text, in the list and
// in its tooltip.
class PupilList : public QListWidget
{
    Q_OBJECT
public:
    explicit PupilList(QWidget *parent = nullptr);

    // Shows the pupils not removed, keeping the one chosen.
    void showPupils(const ClassTally &tally, const std::function<bool(int pupil)> &connected, const Wording &words);
    // The pupil chosen, -1 when none.
    int chosenPupil() const;
};
