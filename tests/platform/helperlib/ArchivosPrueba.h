#pragma once
// The files the helper library's tests read and write, and the PDFs they start from.

#include <QFile>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <gtest/gtest.h>

inline QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

inline QString LeerTexto(const QString& ruta)
{
    return QString::fromUtf8(Leer(ruta));
}

// Fails the test when the file cannot be written; `ejecutable` gives its owner the right to run it.
inline void Escribir(const QString& ruta, const QByteArray& datos, bool ejecutable = false)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
    f.close();
    if (ejecutable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// A PDF of `paginas` pages written by Qt; the pages listed in `apaisadas` are landscape.
inline void CrearPdf(const QString& ruta, int paginas, QList<int> apaisadas = {})
{
    QPdfWriter w(ruta);
    w.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&w);
    for (int i = 1; i <= paginas; ++i) {
        if (i > 1) {
            w.setPageOrientation(apaisadas.contains(i) ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
            w.newPage();
        }
        p.drawText(100, 100, QStringLiteral("Página %1").arg(i));
    }
}
