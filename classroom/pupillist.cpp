/*
 * Keeps a list widget in step with the class's pupils by rewriting rows in place, so the teacher's
 * selection survives each refresh.
 */
#include "classroom/pupillist.h"

#include <QTextDocument>

PupilList::PupilList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("pupils"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void PupilList::showPupils(const QList<PupilLine> &pupils, const Wording &words)
{
    // Read by pupil number before any row changes, since a removal ahead of the chosen pupil
    // shifts its row.
    const int chosen = chosenPupil();
    int row = 0;
    for (const PupilLine &pupil : pupils) {
        QString line = pupil.name + QStringLiteral(" — ") + words.counted(QStringLiteral("Lancers"), pupil.counts.tosses);
        if (!pupil.connected)
            line += QStringLiteral(" — ") + words.text(QStringLiteral("Absent"));
        QListWidgetItem *entry = row < count() ? item(row) : new QListWidgetItem(this);
        // Text and tooltip are set only when the line changed, which spares work at ten refreshes
        // a second.
        if (entry->text() != line) {
            entry->setText(line);
            entry->setToolTip(Qt::convertFromPlainText(pupil.name, Qt::WhiteSpaceNormal));
        }
        entry->setData(Qt::UserRole, pupil.number);
        if (entry->isSelected() != (pupil.number == chosen))
            entry->setSelected(pupil.number == chosen);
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
