#pragma once

#include "classroom/liveclass.h"
#include "engine/wording.h"

#include <QListWidget>

// The pupils of the class, one line each with their tosses, for the teacher
// to choose one to remove. A name is always shown as text, in the list and
// in its tooltip.
class PupilList : public QListWidget
{
    Q_OBJECT
public:
    explicit PupilList(QWidget *parent = nullptr);

    // Shows the pupils, keeping the one chosen.
    void showPupils(const QList<PupilLine> &pupils, const Wording &words);
    // The pupil chosen, -1 when none.
    int chosenPupil() const;
};
