#pragma once

#include "core/failure.h"
#include "interfaces/networkmodule.h"

#include <QString>
#include <QUrl>

// The bug-report dialog: shows a failure and, when the player agrees, sends a
// report to the maker. Installed once at start-up.
void installFailureReporter();

// The dialog's text and title for a failure under a guard's identifier.
QString failurePrompt(const FailureInfo &failure, qint16 id);
QString failureTitle();

// The address that carries the report; empty when no report address is set.
QUrl bugReportAddress(const FailureInfo &failure, qint16 id);

// The largest answer to a bug report that is kept: the server says a word of thanks.
inline constexpr qint64 BugAnswerLimit = 64 * KiB;

// The installed file that names the bug-report service.
inline constexpr char ReportConfigFile[] = "Report.cfg";
