#pragma once

#include <QByteArrayView>
#include <QString>

// Text files are UTF-8; files made on Windows in its 8-bit code page still read,
// because bytes that are not valid UTF-8 are taken as Windows-1252.
QString decodeText(QByteArrayView bytes);
