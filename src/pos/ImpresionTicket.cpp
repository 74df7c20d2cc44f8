/*
 * Turns a layout and the data of a ticket or a cash receipt into the bytes sent to the ticket
 * printer. BytesTicket and BytesRecibo both go through Emitir, which asks BloqueTicket or
 * BloqueRecibo for the text of each layout line, then adds the colour and width bytes, the
 * Windows-1252 encoding and the line ends. The formatting helpers lay figures out in fixed
 * columns. Number templates and the base currency's decimals are read from TModuloDatos at the
 * time of the call, so the output depends on their values then.
 */
#include "pos/ImpresionTicket.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/dataset/Field.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace ImpresionTicket
{
namespace
{

// The column widths written out in LineaCantidad and DesgloseBases also add up to 40, so a change
// here has to be carried there.
const int kColumnas = 40;
const QString kGuiones = QString(kColumnas, QLatin1Char('-'));
const QString kAsteriscos = QString(kColumnas, QLatin1Char('*'));
const QString kCrudo = QStringLiteral("ASCII=");

// The line's own text and a blank, or the format's label.
QString Etiqueta(const TLineaDisenoTicket& Linea, const QString& Defecto)
{
    // Only the line's own text gets a blank added; a default label has to bring its own.
    return Linea.Texto.isEmpty() ? Defecto : Linea.Texto + QLatin1Char(' ');
}

// A multi-line text as its lines (a last line break ends the last line, it adds none).
QStringList Lineas(const QString& Texto)
{
    // The pair comes first in the pattern so that it counts as one break. An empty text yields one
    // empty line, not none.
    static const QRegularExpression salto(QStringLiteral("\r\n|\r|\n"));
    QString t = Texto;
    // Chopping only the line feed of a pair would leave a carriage return that splits off one more
    // empty line.
    if (t.endsWith(QLatin1String("\r\n")))
        t.chop(2);
    else if (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t.split(salto);
}

QString FechaHora(const TLineaDisenoTicket& Linea, const QDateTime& Fecha, const QDateTime& Hora)
{
    // The day comes from Fecha and the time from Hora, whose own day is ignored.
    return Etiqueta(Linea, QStringLiteral("Fecha ")) + FieldText::DateTimeToStr(Fecha, ftDate) + QLatin1Char(' ') +
           Hora.time().toString(QStringLiteral("hh:mm:ss"));
}

// A line of the ticket: its price and amount as the variant of the block shows them.
QString LineaCantidad(const QString& Formato, const TLineaTicket& l)
{
    double precio = l.Precio;
    double total = l.Importe;
    const double cantidad = l.Cantidad.toDouble();
    if (Formato == QLatin1String("Desglose Productos 3")) {
        // The price is worked back from the amount: 2 units priced at 10 with an amount of 18 show
        // 9. With quantity 0 the amount itself is shown, which avoids the division.
        precio = cantidad != 0 ? l.Importe / cantidad : l.Importe;
    } else if (Formato == QLatin1String("Desglose Productos 4")) {
        // Prices with VAT: the amount rounded as the base currency, the price from the unrounded one.
        const double conIva = l.Importe * (1 + l.PorcentajeIva / 100);
        // An amount of 9.99 at 21% makes 12.0879: at two decimals the total is 12.09, while 3
        // units get a price of 4.0293 before formatting.
        total = Redondear(TModuloDatos::DecimalesMonedaBase, conIva);
        precio = cantidad != 0 ? conIva / cantidad : conIva;
    }
    const QString q = FormatearNumero(1, cantidad);
    if (Formato == QLatin1String("Desglose Productos 2")) {
        // The discount takes nine characters, and nine blanks stand in when there is none, so the
        // columns line up. The whole line is 5 + 3 + 10 + 9 + 3 + 10 = 40.
        const QString dto = l.Dto1 != 0 ? QStringLiteral(" (") + Ajustar(FormatearNumero(3, l.Dto1), 5) +
                                               QStringLiteral("%)")
                                         : QString(9, QLatin1Char(' '));
        return Ajustar(q, 5) + QStringLiteral(" x ") + Ajustar(FormatearNumero(2, precio), 10) + dto +
               QStringLiteral(" = ") + Ajustar(FormatearNumero(3, total), 10);
    }
    // 8 + 3 + 13 + 3 + 13 fills the 40 columns.
    return Ajustar(q, 8) + QStringLiteral(" x ") + Ajustar(FormatearNumero(2, precio), 13) + QStringLiteral(" = ") +
           Ajustar(FormatearNumero(3, total), 13);
}

QStringList DesgloseProductos(const QString& Formato, const TDatosTicket& Ticket)
{
    QStringList bloque;
    for (const TLineaTicket& l : Ticket.Lineas) {
        bloque << l.Descripcion;
        // A line with a null quantity prints just its amount, right-aligned; a quantity of 0 still
        // goes through LineaCantidad.
        bloque << (l.Cantidad.isNull() ? Ajustar(FormatearNumero(3, l.Importe), kColumnas) : LineaCantidad(Formato, l));
    }
    // A ticket without lines prints nothing here, not even the two rules.
    if (bloque.isEmpty())
        return {};
    bloque.prepend(kGuiones);
    bloque << kGuiones;
    return bloque;
}

QStringList DesgloseBases(const TLineaDisenoTicket& Linea, const TDatosTicket& Ticket)
{
    QStringList bloque {kAsteriscos};
    bloque << (Linea.Texto.isEmpty() ? QStringLiteral("Base Imponible   IVA       Importe IVA") : Linea.Texto);
    for (int i = 0; i < 3; ++i) {
        // The index arithmetic needs the three bases, the three rates and the three tax amounts to
        // sit each in consecutive places of Totales.
        const double base = Ticket.Totales[size_t(kBaseImponible1 + i)];
        const double tipo = Ticket.Totales[size_t(kPorcentajeIVA1 + i)];
        const double cuota = Ticket.Totales[size_t(kImporteIVA1 + i)];
        const auto cero = [](double v) { return std::abs(v) <= 0.00001; };
        // All three figures must be nil to skip the row, so a base taxed at 0% is still printed.
        if (cero(base) && cero(tipo) && cero(cuota))
            continue;
        bloque << Ajustar(FormatearNumero(3, base), 14) + QStringLiteral("  ") +
                      Ajustar(FieldText::FormatFloat(QStringLiteral("00.00%"), tipo), 6) + QStringLiteral("     ") +
                      Ajustar(FormatearNumero(3, cuota), 13);
    }
    bloque << kAsteriscos;
    return bloque;
}

// Sends the layout's lines with the colour and width bytes; Bloque gives each line's text.
QByteArray Emitir(const QList<TLineaDisenoTicket>& Diseno, char Inicial, bool ConCrudos,
                  const TAjustesImpresoraTicket& Ajustes,
                  const std::function<QStringList(const TLineaDisenoTicket&)>& Bloque)
{
    QByteArray bytes(1, Inicial);
    // The printer is taken to start in black, so a first line in black sends no colour byte.
    QString color = QStringLiteral("Negro");
    QString anchura = QStringLiteral("Simple");
    for (const TLineaDisenoTicket& linea : Diseno) {
        const QStringList bloque = Bloque(linea);
        // A colour byte goes out only on a change, even when the block has no text, so the tracked
        // colour matches what was sent. Lines in Negro, Rojo, Rojo and Negro send the red byte
        // before the second and the black one before the fourth.
        if (linea.Color != color) {
            color = linea.Color;
            if (color == QLatin1String("Rojo"))
                bytes.append(char(Ajustes.ColorRojo));
            else if (color == QLatin1String("Negro"))
                bytes.append(char(Ajustes.ColorNegro));
        }
        anchura = linea.Anchura;
        for (const QString& texto : bloque) {
            // Raw bytes go out with no width byte and no line end. When ConCrudos is false the
            // same text is printed as it stands.
            if (ConCrudos && texto.contains(kCrudo)) {
                bytes.append(BytesCrudos(texto));
                continue;
            }
            // Unlike the colour, the width is sent before each printed text, changed or not; a
            // name other than these two sends no byte.
            if (anchura == QLatin1String("Simple"))
                bytes.append(char(Ajustes.AnchuraSimple));
            else if (anchura == QLatin1String("Doble"))
                bytes.append(char(Ajustes.AnchuraDoble));
            bytes.append(CodificarWindows1252(texto));
            bytes.append("\r\n");
        }
    }
    return bytes;
}

} // namespace

QString FormatearNumero(int Plantilla, double Valor)
{
    // Only 1 to 5 index the templates; any other number takes the standard one, which keeps the
    // access in range.
    const QString& plantilla = Plantilla >= 1 && Plantilla <= 5 ? TModuloDatos::PlantillasNumericas[Plantilla]
                                                                : TModuloDatos::PlantillaNumericaStd;
    // NaN and infinities print as 0.
    return FieldText::FormatFloat(plantilla, std::isfinite(Valor) ? Valor : 0);
}

QString Ajustar(const QString& Texto, int Ancho)
{
    // The result has exactly Ancho characters: "abc" in 5 becomes two blanks and "abc", and
    // "abcdef" in 4 becomes "abcd".
    return Texto.left(Ancho).rightJustified(Ancho, QLatin1Char(' '));
}

QString LineaImporte(const QString& Etiqueta, const QString& Valor)
{
    // "Total " and "12.50" take 6 + 5 characters, so 29 blanks push the value to the right edge.
    // When both exceed 40 together, no blank is added and nothing is cut.
    const qsizetype blancos = kColumnas - Etiqueta.size() - Valor.size();
    return Etiqueta + QString(std::max<qsizetype>(0, blancos), QLatin1Char(' ')) + Valor;
}

QByteArray BytesCrudos(const QString& Linea)
{
    // Works on a copy because remove changes the string in place. Text before the marker stays in
    // the list and becomes part of the first element.
    const QString lista = QString(Linea).remove(kCrudo);
    QByteArray bytes;
    for (int i = 0;; ++i) {
        const QString elemento = ExtraerElemento(i, lista, QStringLiteral(","));
        // The first empty element ends the list, so "ASCII=1,,3" gives only the byte 1.
        if (elemento.isEmpty())
            break;
        bool ok = false;
        const int valor = elemento.trimmed().toInt(&ok);
        // An element that is not a number still takes its place as a 0: "ASCII=1,x,3" gives 1, 0,
        // 3.
        bytes.append(char(ok ? valor : 0));
    }
    return bytes;
}

QStringList BloqueTicket(const TLineaDisenoTicket& Linea, const TDatosTicket& Ticket,
                         const TAjustesImpresoraTicket& Ajustes)
{
    const QString& f = Linea.Formato;
    const double total = Ticket.Totales[kTotalAlbaran];
    if (f == QLatin1String("Cabecera"))
        return Lineas(Ajustes.Cabecera);
    if (f == QLatin1String("Datos Cliente"))
        return {QStringLiteral("Cliente: ") + Ticket.Nombre, QStringLiteral("CIF: ") + Ticket.CIF};
    if (f == QLatin1String("Fecha/Hora"))
        return {FechaHora(Linea, Ticket.Fecha, Ticket.Hora)};
    if (f == QLatin1String("Identificacion"))
        return {Etiqueta(Linea, QStringLiteral("Nº Ticket: ")) + QString::number(Ticket.NumeroAlbaran)};
    // Matched by containing the name, so the numbered variants come here too; LineaCantidad tells
    // them apart by the full format.
    if (f.contains(QLatin1String("Desglose Productos")))
        return DesgloseProductos(f, Ticket);
    if (f == QLatin1String("Desglose Bases"))
        return DesgloseBases(Linea, Ticket);
    if (f == QLatin1String("Total"))
        return {LineaImporte(Etiqueta(Linea, QStringLiteral("Total ")), FormatearNumero(3, total))};
    if (f == QLatin1String("Anticipo"))
        return {LineaImporte(Etiqueta(Linea, QStringLiteral("Anticipo ")), FormatearNumero(3, Ticket.ImporteAnticipo))};
    // The format's name is both the default label and the key under which the value is looked up
    // in OtrosDatos.
    if (f == QLatin1String("Efectivo") || f == QLatin1String("Cambio"))
        return {LineaImporte(Linea.Texto.isEmpty() ? f : Linea.Texto + QLatin1Char(' '), ValorClave(f, Ticket.OtrosDatos))};
    if (f == QLatin1String("Aplazado")) {
        // A ticket paid in cash has nothing deferred and prints no line; otherwise a total of 100
        // with an advance of 30 shows 70.
        if (Ticket.PagoContado)
            return {};
        return {LineaImporte(Etiqueta(Linea, QStringLiteral("Aplazado ")),
                             FormatearNumero(3, total - Ticket.ImporteAnticipo))};
    }
    if (f == QLatin1String("Total Euro"))
        return {LineaImporte(Etiqueta(Linea, QStringLiteral("Total Euro ")), FormatearNumero(3, total))};
    if (f == QLatin1String("Atendido por"))
        return {(Etiqueta(Linea, QStringLiteral("Atendido por ")) + Ticket.NombreAgente).left(kColumnas)};
    if (f == QLatin1String("Pie"))
        return Lineas(Ajustes.Pie);
    // An empty text still gives one blank line, whereas the empty list returned for an unknown
    // format prints none.
    if (f == QLatin1String("Texto"))
        return {Linea.Texto};
    return {};
}

QStringList BloqueRecibo(const TLineaDisenoTicket& Linea, const TDatosMovimientoCaja& Movimiento,
                         const TAjustesImpresoraTicket& Ajustes)
{
    const QString& f = Linea.Formato;
    if (f == QLatin1String("Cabecera"))
        return Lineas(Ajustes.Cabecera);
    if (f == QLatin1String("Fecha/Hora"))
        return {FechaHora(Linea, Movimiento.Fecha, Movimiento.Hora)};
    if (f == QLatin1String("Identificacion")) {
        // A "Cobro" with counter 15, effect 345 and order 2 reads "Nº Cobro: 15 345/2" under the
        // default label.
        QString texto = Etiqueta(Linea, QStringLiteral("Nº ") + Movimiento.Tipo + QStringLiteral(": ")) +
                        QString::number(Movimiento.Contador);
        // One of the two numbers is enough to add the pair with its slash.
        if (!Movimiento.NumeroEfecto.isNull() || !Movimiento.NumeroOrden.isNull())
            texto += QLatin1Char(' ') + ValorATexto(Movimiento.NumeroEfecto) + QLatin1Char('/') +
                     ValorATexto(Movimiento.NumeroOrden);
        return {texto};
    }
    if (f == QLatin1String("Descripcion Cobro") || f == QLatin1String("Descripcion Pago"))
        return {Movimiento.Descripcion};
    if (f == QLatin1String("Importe") || f == QLatin1String("Importe Euro")) {
        const QString defecto = f == QLatin1String("Importe") ? QStringLiteral("Importe: ") : QStringLiteral("Importe Euro: ");
        return {LineaImporte(Etiqueta(Linea, defecto), FormatearNumero(3, Movimiento.Importe))};
    }
    if (f == QLatin1String("Pendiente") || f == QLatin1String("Pendiente Euro")) {
        const QString defecto =
            f == QLatin1String("Pendiente") ? QStringLiteral("Pendiente: ") : QStringLiteral("Pendiente Euro: ");
        // The pending amount is a callback, run only when the layout has one of these lines and
        // once for each; if unset, it counts as 0.
        const double pendiente = Movimiento.Pendiente ? Movimiento.Pendiente() : 0;
        return {LineaImporte(Etiqueta(Linea, defecto), pendiente == 0 ? QStringLiteral("0") : FormatearNumero(3, pendiente))};
    }
    if (f == QLatin1String("Pie"))
        return Lineas(Ajustes.Pie);
    if (f == QLatin1String("Texto"))
        return {Linea.Texto};
    return {};
}

QByteArray BytesTicket(const QList<TLineaDisenoTicket>& Diseno, const TDatosTicket& Ticket,
                       const TAjustesImpresoraTicket& Ajustes)
{
    // A ticket starts with the byte from the settings and lets layout texts carry raw bytes.
    return Emitir(Diseno, char(Ajustes.Inicializacion), true, Ajustes,
                  [&](const TLineaDisenoTicket& l) { return BloqueTicket(l, Ticket, Ajustes); });
}

QByteArray BytesRecibo(const QList<TLineaDisenoTicket>& Diseno, const TDatosMovimientoCaja& Movimiento,
                       const TAjustesImpresoraTicket& Ajustes)
{
    // A receipt starts with a fixed byte, not the configured one, and sends no raw bytes.
    return Emitir(Diseno, char(17), false, Ajustes,
                  [&](const TLineaDisenoTicket& l) { return BloqueRecibo(l, Movimiento, Ajustes); });
}

} // namespace ImpresionTicket
