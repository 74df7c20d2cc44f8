#pragma once
// The vouchers handed out at the counter (VALETPV): a voucher made for a ticket line takes the
// ticket's number, date and customer name and the line's amount, and is written under the
// number after the highest one; when another till wrote that number first, under the next.

#include <QDateTime>
#include <QString>

class TSqlConnection;

struct TVale
{
    qint64 Numero = 0;
    int NumeroAlbaran = 0;
    QDateTime Fecha;
    double Importe = 0;
    QString Nombre;
    QString Texto = QStringLiteral(" ");
};

class TServicioVales
{
public:
    explicit TServicioVales(TSqlConnection& Conexion) : m_conexion(Conexion) {}

    // The voucher a ticket line gives: the ticket's number, date and name, the line's amount, a
    // blank text and the number the next voucher would take. False when the ticket cannot be
    // read.
    bool ValeDeLinea(int NumeroAlbaran, int Linea, TVale& Vale, QString& Error);
    // Writes the voucher under the highest number + 1 (the first is 1), the next one when another
    // till took it; Vale.Numero is the number written. False with the reason.
    bool Crear(TVale& Vale, QString& Error);

private:
    TSqlConnection& m_conexion;
};
