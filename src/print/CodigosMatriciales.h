#pragma once

#include <QImage>
#include <QString>

// QR and DataMatrix symbols for the items "QRCd" and "DMtx": one pixel per module, black on
// white, no quiet zone; the caller stretches the picture into the item's box. A text the
// encoder cannot hold gives a null picture.
QImage SimboloQR(const QString& texto);
QImage SimboloDataMatrix(const QString& texto);
