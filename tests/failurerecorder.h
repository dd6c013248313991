/*
 * Installs itself as the failure presenter while it lives and stores each failure with its id in
 * reports. On destruction it puts back the presenter it replaced, so nested recorders must end in
 * reverse order of creation.
 */
#pragma once

#include "core/failure.h"

#include <QList>

// Collects the failures that reach the player instead of showing them.
class FailureRecorder
{
public:
    struct Report
    {
        qint16 id;
        FailureInfo info;
    };

    FailureRecorder()
    {
        m_previous = setFailurePresenter([this](const FailureInfo &info, qint16 id) {
            reports.append({id, info});
        });
    }
    ~FailureRecorder() { setFailurePresenter(m_previous); }

    QList<qint16> ids() const
    {
        QList<qint16> result;
        for (const Report &report : reports)
            result.append(report.id);
        return result;
    }

    QList<Report> reports;

private:
    FailurePresenter m_previous;
};
