/*
 * Finds the address pupils type and builds the joining URL from it; lanAddress keeps the first
 * IPv4 entry of the first interface that is up and not loopback, in the order Qt lists them.
 */
#include "classroom/lanaddress.h"

#include <QNetworkInterface>

QString lanAddress()
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
        }
    }
    // Only this machine reaches this address.
    return QStringLiteral("127.0.0.1");
}

QString joiningUrl(const QString &address, quint16 port, const QString &code)
{
    return QStringLiteral("http://%1:%2/?code=%3").arg(address).arg(port).arg(code);
}
