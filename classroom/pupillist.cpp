#include "classroom/pupillist.h"

#include "classroom/classtally.h"

#include <QTextDocument>

PupilList::PupilList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("pupils"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void PupilList::showPupils(const ClassTally &tally, const std::function<bool(int)> &connected, const Wording &words)
{
    const int chosen = chosenPupil();
    int row = 0;
    for (int pupil = 0; pupil < tally.pupilCount(); ++pupil) {
        if (tally.isRemoved(pupil))
            continue;
        QString line = tally.name(pupil) + QStringLiteral(" — ") + words.counted(QStringLiteral("Lancers"), tally.counts(pupil).tosses);
        const bool here = connected(pupil);
        if (!here)
            line += QStringLiteral(" — ") + words.text(QStringLiteral("Absent"));
        QListWidgetItem *entry = row < count() ? item(row) : new QListWidgetItem(this);
        if (entry->text() != line) {
            entry->setText(line);
            entry->setToolTip(Qt::convertFromPlainText(tally.name(pupil), Qt::WhiteSpaceNormal));
        }
        entry->setData(Qt::UserRole, pupil);
        if (entry->isSelected() != (pupil == chosen))
            entry->setSelected(pupil == chosen);
        ++row;
    }
    while (count() > row)
        delete takeItem(count() - 1);
}

int PupilList::chosenPupil() const
{
    const QList<QListWidgetItem *> chosen = selectedItems();
    return chosen.isEmpty() ? -1 : chosen.constFirst()->data(Qt::UserRole).toInt();
}
