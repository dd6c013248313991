#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The head of an HTTP/1.x answer (status line and header lines), read as it
// arrives in pieces of any size and refused as soon as it goes wrong: past
// maxBytes in all (a server that never ends its head, or sends endless header
// lines, costs no more than that), a status line or a header line that is not
// HTTP, or two Content-Length values that differ. Interim answers (1xx) are
// passed over, their bytes counted in the same limit. Only the few fields the
// download needs are kept.
class HttpHead
{
public:
    enum class State { Reading, Complete, Refused };

    explicit HttpHead(qint64 maxBytes);

    // Reads bytes up to the end of the head and returns how many it took:
    // what follows is the body's. Takes nothing once complete or refused.
    qsizetype take(QByteArrayView bytes);

    State state() const { return m_state; }
    // Why the head was refused.
    QString refusal() const { return m_refusal; }

    int status() const { return m_status; }
    // The body's length as announced; nothing when there is no such field.
    std::optional<qint64> contentLength() const { return m_contentLength; }
    // Whether a Transfer-Encoding field came (the length is then not the body's).
    bool hasTransferEncoding() const { return m_transferEncoding; }
    // The Location field's value, as it came.
    QByteArray location() const { return m_location; }

private:
    bool takeLine(QByteArrayView line);
    bool takeStatusLine(QByteArrayView line);
    bool takeField(QByteArrayView line);
    bool refuse(const QString &reason);
    void startAgain();

    qint64 m_maxBytes;
    qint64 m_taken = 0;
    State m_state = State::Reading;
    QString m_refusal;
    QByteArray m_line;
    bool m_statusRead = false;
    int m_status = 0;
    std::optional<qint64> m_contentLength;
    bool m_transferEncoding = false;
    QByteArray m_location;
};
