#pragma once

#include <QString>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <new>
#include <utility>

// Every command and helper that can fail runs under a guard with one of these
// identifiers; bug reports quote them, so they never change.
namespace FailureId {
enum : qint16 {
    AboutCommand = 0,
    QuitCommand = 1,
    StartUp = 2,
    Shutdown = 3,
    TossCommand = 4,
    LanguageCommand = 5,
    StatisticsCommand = 6,
    StatsAtStartCommand = 7,
    MainCaptions = 8,
    UpdateCommand = 9,
    UpdateAtStartCommand = 10,
    AboutLoad = 11,
    ProductPageLink = 12,
    EmailLink = 13,
    WebSiteLink = 14,
    LanguageChooserLoad = 15,
    LanguageChooserSelection = 16,
    StatisticsClose = 17,
    StatisticsLoad = 18,
    GraphOpen = 19,
    GraphClose = 20,
    StatisticsCalcul = 21,
    ProfileLookup = 22,
    SpecialFolderLookup = 23,
    LockTest = 24,
    UpdateCheck = 25,
    WholeFileRead = 26,
    DonateCommand = 27,
    // Beyond the original table: identifiers of later additions.
    TossHistory = 28,
    ResetCommand = 29,
    LabCommand = 30,
    ClassroomCommand = 31,
};
}

// The classic run-time error numbers, which the maker's bug reports already use.
namespace FailureNumber {
enum : qint32 {
    InvalidCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    TypeMismatch = 13,
    BadFileName = 52,
    InputPastEndOfFile = 62,
    FileNotFound = 53,
    DeviceIO = 57,
    PathFileAccess = 75,
    PathNotFound = 76,
    ComponentNotRegistered = 339,
    InvalidPropertyValue = 380,
};
}

struct FailureInfo
{
    qint32 number = 0; // 0: no failure pending
    QString description;
    QString source;
};

// The failure waiting to be reported; ReportFailure clears it.
extern FailureInfo pendingFailure;

QString classicDescription(qint32 number);

class Failure : public std::exception
{
public:
    explicit Failure(qint32 number);
    const FailureInfo &info() const { return m_info; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    FailureInfo m_info;
    QByteArray m_what;
};

[[noreturn]] void raiseFailure(qint32 number);

// Shows a failure to the player. The real one (a dialog that can send a bug
// report) is installed by the program; without one, failures go to stderr.
using FailurePresenter = std::function<void(const FailureInfo &, qint16 id)>;
FailurePresenter setFailurePresenter(FailurePresenter presenter);

// Reports the pending failure under the guard's identifier, then clears it.
void ReportFailure(qint16 id);

// Records the exception being handled as the pending failure and reports it.
void reportCurrentException(qint16 id);

// Runs op; a failure inside it is reported under id and never reaches the caller.
// Returns false when op did not finish.
template <typename Op>
bool guard(qint16 id, Op &&op)
{
    try {
        op();
        return true;
    } catch (...) {
        reportCurrentException(id);
        return false;
    }
}

// The same for an operation with a result: a failure gives the neutral value.
template <typename R, typename Op>
R guardValue(qint16 id, R neutral, Op &&op)
{
    try {
        return op();
    } catch (...) {
        reportCurrentException(id);
        return neutral;
    }
}
