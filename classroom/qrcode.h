#pragma once

#include <QImage>
#include <QString>

// The QR code of text (libqrencode, error correction M), one pixel a module,
// black on white, with the quiet zone of four modules that readers need
// around it. A null image when text cannot be encoded.
QImage qrCodeImage(const QString &text);
