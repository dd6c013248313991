#include "core/failure.h"

#include "product.h"

#include <cstdio>

FailureInfo pendingFailure;

namespace {

FailurePresenter &presenter()
{
    static FailurePresenter current;
    return current;
}

void printToStderr(const FailureInfo &info, qint16 id)
{
    std::fprintf(stderr, "Virolo: failure %d (%s) in %s, ID %d\n", int(info.number),
                 qPrintable(info.description), qPrintable(info.source), int(id));
}

} // namespace

QString classicDescription(qint32 number)
{
    switch (number) {
    case FailureNumber::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case FailureNumber::Overflow: return QStringLiteral("Overflow");
    case FailureNumber::OutOfMemory: return QStringLiteral("Out of memory");
    case FailureNumber::TypeMismatch: return QStringLiteral("Type mismatch");
    case FailureNumber::BadFileName: return QStringLiteral("Bad file name or number");
    case FailureNumber::InputPastEndOfFile: return QStringLiteral("Input past end of file");
    case FailureNumber::FileNotFound: return QStringLiteral("File not found");
    case FailureNumber::DeviceIO: return QStringLiteral("Device I/O error");
    case FailureNumber::PathFileAccess: return QStringLiteral("Path/File access error");
    case FailureNumber::PathNotFound: return QStringLiteral("Path not found");
    case FailureNumber::InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case FailureNumber::ComponentNotRegistered:
        return QStringLiteral("Component not correctly registered");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

Failure::Failure(qint32 number)
    : m_info{number, classicDescription(number), QString::fromLatin1(Product::Title)}
    , m_what(m_info.description.toUtf8())
{
}

void raiseFailure(qint32 number)
{
    throw Failure(number);
}

FailurePresenter setFailurePresenter(FailurePresenter newPresenter)
{
    return std::exchange(presenter(), std::move(newPresenter));
}

void ReportFailure(qint16 id)
{
    const FailureInfo failure = pendingFailure;
    if (failure.number != 0) {
        // The statistics window's progress bars are the only component that can be
        // missing; the game stays playable without them, so that failure stays quiet.
        if (failure.number == FailureNumber::ComponentNotRegistered
            && (id == FailureId::StatisticsCalcul || id == FailureId::StatisticsCommand))
            return;
        if (presenter())
            presenter()(failure, id);
        else
            printToStderr(failure, id);
    }
    pendingFailure = FailureInfo{};
}

void reportCurrentException(qint16 id)
{
    try {
        throw;
    } catch (const Failure &failure) {
        pendingFailure = failure.info();
    } catch (const std::bad_alloc &) {
        pendingFailure = Failure(FailureNumber::OutOfMemory).info();
    } catch (...) {
        pendingFailure = Failure(FailureNumber::InvalidCall).info();
    }
    ReportFailure(id);
}
