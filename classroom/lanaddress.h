#pragma once

#include <QString>

// The address pupils type: the first IPv4 address of an interface that is up
// and is not the loopback, or 127.0.0.1 when there is none.
QString lanAddress();

// "http://ADDR:PORT/?code=CODE": what the board shows, the QR code holds and
// the game prints.
QString joiningUrl(const QString &address, quint16 port, const QString &code);
