#include "lab/labundo.h"

void LabUndo::keep(const LabRunMark &replaced)
{
    m_marks.append(replaced);
    if (m_marks.size() > Depth)
        m_marks.removeFirst();
}

std::optional<LabRunMark> LabUndo::takeLast()
{
    if (m_marks.isEmpty())
        return std::nullopt;
    return m_marks.takeLast();
}
