#include "settings/profile.h"

#include "core/failure.h"
#include "platform/profilereader.h"

namespace {
// The reader keeps one place of its buffer for the terminating NUL.
constexpr qsizetype BufferSize = 1024;
} // namespace

QString ReadProfileText(const QString &file, const QString &section, const QString &key)
{
    return guardValue(FailureId::ProfileLookup, QString(), [&] {
        return readProfileString(file, section, key, BufferSize);
    });
}
