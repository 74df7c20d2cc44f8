#pragma once
// What the receipt printer is sent for a ticket or for the receipt of a cash movement, built
// from the printout's layout lines (CFGTICKE) as the user keeps them: each line's format gives a
// block of text lines in 40 columns; colour and width are switched by single bytes of the till's
// settings, the colour only when it changes and the width byte before every text line; in a
// ticket a line holding "ASCII=" sends the bytes it lists, raw. Text goes out in Windows-1252.
// No port here: the module writes what these functions answer.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>

// One line of a printout's layout.
struct TLineaDisenoTicket {
    QString Formato;
    QString Color;
    QString Texto;
    QString Anchura;
};

// The till's printer bytes and texts.
struct TAjustesImpresoraTicket {
    int Inicializacion = 17;
    int ColorRojo = 19;
    int ColorNegro = 19;
    int AnchuraSimple = 15;
    int AnchuraDoble = 14;
    // The user's ticket header (lines already apart) and the parameters' footer.
    QString Cabecera;
    QString Pie;
};

struct TLineaTicket {
    QString Descripcion;
    // Null for a line without quantity (only its amount prints).
    QVariant Cantidad;
    double Precio = 0;
    double Importe = 0;
    double Dto1 = 0;
    double PorcentajeIva = 0;
};

struct TDatosTicket {
    int NumeroAlbaran = 0;
    QDateTime Fecha;
    QDateTime Hora;
    QString Nombre;
    QString CIF;
    // The agent's name ("" without agent).
    QString NombreAgente;
    bool PagoContado = true;
    double ImporteAnticipo = 0;
    // The ticket's 24 totals in the sales engine's order.
    std::array<double, 24> Totales {};
    QList<TLineaTicket> Lineas;
    // Name=Value lines: "Efectivo" and "Cambio" as the ticket window shows them.
    QString OtrosDatos;
};

struct TDatosMovimientoCaja {
    int Contador = 0;
    QString Tipo;
    QDateTime Fecha;
    QDateTime Hora;
    QString Descripcion;
    double Importe = 0;
    QVariant NumeroEfecto;
    QVariant NumeroOrden;
    // The document's pending amount, asked only by the formats that print it.
    std::function<double()> Pendiente;
};

namespace ImpresionTicket
{
// Positions in TDatosTicket::Totales.
enum { kTotalAlbaran = 7, kBaseImponible1 = 9, kPorcentajeIVA1 = 12, kImporteIVA1 = 15 };

// A value through numeric template n (0 the standard one, 1 to 5 the extended ones); a value
// that is not a finite number as 0.
QString FormatearNumero(int Plantilla, double Valor);
// The text right-aligned in Ancho columns, at most its first Ancho characters ("%N.Ns").
QString Ajustar(const QString& Texto, int Ancho);
// The label and the value ending in column 40 (no blanks when they fill it or pass it).
QString LineaImporte(const QString& Etiqueta, const QString& Valor);

// A layout line's text lines.
QStringList BloqueTicket(const TLineaDisenoTicket& Linea, const TDatosTicket& Ticket,
                         const TAjustesImpresoraTicket& Ajustes);
QStringList BloqueRecibo(const TLineaDisenoTicket& Linea, const TDatosMovimientoCaja& Movimiento,
                         const TAjustesImpresoraTicket& Ajustes);

// The whole printout: the settings' starting byte, then every layout line in order.
QByteArray BytesTicket(const QList<TLineaDisenoTicket>& Diseno, const TDatosTicket& Ticket,
                       const TAjustesImpresoraTicket& Ajustes);
// A receipt starts with byte 17 whatever the settings, and has no raw lines.
QByteArray BytesRecibo(const QList<TLineaDisenoTicket>& Diseno, const TDatosMovimientoCaja& Movimiento,
                       const TAjustesImpresoraTicket& Ajustes);
// The bytes a raw line lists ("ASCII=27,112,0": 27, 112, 0), up to the first empty element; an
// element that is not a whole number is 0.
QByteArray BytesCrudos(const QString& Linea);
} // namespace ImpresionTicket
