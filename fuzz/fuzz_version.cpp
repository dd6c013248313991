// The update check's reading of version texts: the local file and the last
// line of the remote one.
#include "core/failure.h"
#include "platform/textcodec.h"
#include "services/update.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = decodeText(QByteArrayView(data, qsizetype(size)));
    try {
        versionNumber(text, 4);
    } catch (const Failure &) {
    }
    try {
        remoteVersionNumber(textLines(text));
    } catch (const Failure &) {
    }
    return 0;
}
