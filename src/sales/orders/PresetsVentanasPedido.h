#pragma once
// What the order window hands the EDI area's windows it opens by class name, typed here so that
// both sides name the same properties: the order response export gets exactly the order shown
// (its customer, the order as both ends of the range and its date as both ends of the dates),
// the FTP mailbox the customer and the page to open.

#include <QDate>
#include <QString>
#include <QVariantMap>

struct TPresetRespuestaPedidoEDI
{
    int CodigoCliente = 0;
    int DesdeRegistro = 0, HastaRegistro = 0;
    QDate DesdeFecha, HastaFecha;

    static TPresetRespuestaPedidoEDI DelPedido(int NumeroRegistro, int CodigoCliente, const QDate& Fecha)
    {
        return {CodigoCliente, NumeroRegistro, NumeroRegistro, Fecha, Fecha};
    }
    QVariantMap Propiedades() const
    {
        return {{QStringLiteral("CodigoCliente"), CodigoCliente},
                {QStringLiteral("DesdeRegistro"), DesdeRegistro},
                {QStringLiteral("HastaRegistro"), HastaRegistro},
                {QStringLiteral("DesdeFecha"), DesdeFecha},
                {QStringLiteral("HastaFecha"), HastaFecha}};
    }
};

struct TPresetBuzonFTP
{
    int CodigoCliente = 0;
    QString PaginaActiva; // "PagORDRSP": the order responses

    QVariantMap Propiedades() const
    {
        return {{QStringLiteral("CodigoCliente"), CodigoCliente}, {QStringLiteral("PaginaActiva"), PaginaActiva}};
    }
};
