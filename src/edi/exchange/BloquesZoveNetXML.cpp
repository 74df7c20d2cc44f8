/*
 * Writes the XML pieces that several Zove Net documents share, and converts payment states and
 * dates to the text they carry. Party data is first gathered into a TDatosEntidad, from the
 * general parameters or from a row, and the party and carrier writers then all end in the same
 * address block. The writers add to the caller's open TEscritorZoveNetXML and close every element
 * they open, so the caller stays at its own level and the order of its calls is the order of the
 * document. Nothing is remembered between calls.
 */
#include "edi/exchange/BloquesZoveNetXML.h"

#include "core/data/routines/RutinasInternas.h"

#include <QDateTime>

namespace
{
const TAtributosXML kEuro{{QStringLiteral("codeMoneda"), QStringLiteral("EUR")}};
}

TDatosEntidad EntidadPropia(const QVariantMap& Paragene)
{
    TDatosEntidad e;
    e.Cif = Campo(Paragene, QStringLiteral("CIF")).toString();
    e.Nombre = Campo(Paragene, QStringLiteral("RazonSocial")).toString();
    e.Direccion = Campo(Paragene, QStringLiteral("Direccion")).toString();
    e.CodigoPostal = Campo(Paragene, QStringLiteral("CodigoPostal")).toString();
    e.Region = Campo(Paragene, QStringLiteral("Provincia")).toString();
    e.Ciudad = Campo(Paragene, QStringLiteral("Poblacion")).toString();
    // Without this the address block would write a "Pais" element with nothing in it, since no
    // country is read here.
    e.ConPais = false;
    return e;
}

TDatosEntidad EntidadDeFila(const QVariantMap& Fila, const QString& Prefijo,
                            const QString& ColumnaCif)
{
    // Prefijo applies to the address columns only: with "Env" the street is read from
    // "EnvDireccion", while ColumnaCif is used as the full column name.
    const auto texto = [&](const char* Columna) {
        return Campo(Fila, Prefijo + QLatin1String(Columna)).toString();
    };
    TDatosEntidad e;
    e.Cif = Campo(Fila, ColumnaCif).toString();
    e.Nombre = texto("Nombre");
    e.Direccion = texto("Direccion");
    e.CodigoPostal = texto("CodigoPostal");
    e.Pais = texto("Pais");
    e.Region = texto("Provincia");
    e.Ciudad = texto("Poblacion");
    return e;
}

void EscribirArticulos(TEscritorZoveNetXML& W, const QString& Propio, const char* TipoPropio,
                       const QString& Ean, const QString& Partner, const char* TipoPartner)
{
    const QString id = QStringLiteral("ArticuloID"), tipo = QStringLiteral("tipo");
    W.Abrir(QStringLiteral("ListArticulos"));
    // The writer's own code is written even when it is empty, so the list has at least this entry;
    // the other two depend on having a value.
    W.Elemento(id, Propio, {{tipo, QString::fromLatin1(TipoPropio)}});
    if (!Ean.isEmpty())
        W.Elemento(id, Ean, {{tipo, QStringLiteral("EAN")}});
    if (!Partner.isEmpty())
        W.Elemento(id, Partner, {{tipo, QString::fromLatin1(TipoPartner)}});
    W.Cerrar();
}

void EscribirEntidad(TEscritorZoveNetXML& W, const TDatosEntidad& E)
{
    W.Abrir(QStringLiteral("ListIdentificadores"));
    W.Elemento(QStringLiteral("Identificador"), E.Cif,
               {{QStringLiteral("tipo"), QStringLiteral("NIF")}});
    W.Cerrar();
    EscribirDireccion(W, E);
}

bool TieneNombreODireccion(const TDatosEntidad& E)
{
    // A tax id, postal code or city alone does not count as a name: a party with only those gets
    // no block.
    return !E.Nombre.isEmpty() || !E.Direccion.isEmpty();
}

void EscribirEntidadNombrada(TEscritorZoveNetXML& W, const QString& Nombre, const TDatosEntidad& E)
{
    if (!TieneNombreODireccion(E))
        return;
    W.Abrir(Nombre);
    EscribirEntidad(W, E);
    W.Cerrar();
}

void EscribirTransporte(TEscritorZoveNetXML& W, const TDatosEntidad& Agencia,
                        std::optional<double> Portes)
{
    // An unnamed carrier leaves out the whole block, and with it the carriage amount, even when
    // Portes has a value.
    if (!TieneNombreODireccion(Agencia))
        return;
    W.Abrir(QStringLiteral("Transporte"));
    W.Abrir(QStringLiteral("Agencia"));
    EscribirDireccion(W, Agencia);
    W.Cerrar();
    // What is tested is whether an amount was given, not its value: a carriage of 0 is written as
    // a zero amount.
    if (Portes)
        EscribirImporte(W, QStringLiteral("Importe"), *Portes);
    W.Cerrar();
}

void EscribirEntidades(TEscritorZoveNetXML& W, const TDatosEntidad& Tramitador,
                       const TDatosEntidad& Comprador, const TDatosEntidad& Vendedor)
{
    W.Abrir(QStringLiteral("Entidades"));
    // The table points to the parameters without copying them and fixes the order of the blocks.
    // All three are written even when a party has no name, unlike EscribirEntidadNombrada.
    const QPair<const char*, const TDatosEntidad*> partes[] = {
        {"Tramitador", &Tramitador}, {"Comprador", &Comprador}, {"Vendedor", &Vendedor}};
    for (const auto& parte : partes) {
        W.Abrir(QLatin1String(parte.first));
        EscribirEntidad(W, *parte.second);
        W.Cerrar();
    }
    W.Cerrar();
}

void EscribirDireccion(TEscritorZoveNetXML& W, const TDatosEntidad& E)
{
    W.Abrir(QStringLiteral("Direccion"));
    W.Elemento(QStringLiteral("NombreEntidad"), E.Nombre);
    W.Elemento(QStringLiteral("Direccion"), E.Direccion);
    W.Elemento(QStringLiteral("CodigoPostal"), E.CodigoPostal);
    if (E.ConPais)
        W.Elemento(QStringLiteral("Pais"), E.Pais);
    W.Elemento(QStringLiteral("Region"), E.Region);
    W.Elemento(QStringLiteral("Ciudad"), E.Ciudad);
    W.Cerrar();
}

void EscribirImporte(TEscritorZoveNetXML& W, const QString& Nombre, double Valor)
{
    W.Numero(Nombre, Valor, kEuro);
}

void EscribirDescuentosCabecera(TEscritorZoveNetXML& W, const QVector<TDescuentoCargoXML>& Entradas)
{
    // The list is opened at the first entry with an amount, so no empty list is written: amounts
    // 0, 12.5 and 0 give one list with one entry, and all zeros give nothing. The closing call
    // must stay under the same flag, or it would close the caller's element.
    bool abierta = false;
    for (const TDescuentoCargoXML& d : Entradas) {
        if (d.Importe == 0)
            continue;
        if (!abierta)
            W.Abrir(QStringLiteral("ListDescuentosCargos"));
        abierta = true;
        W.Abrir(QStringLiteral("DescuentoCargo"),
                {{QStringLiteral("descuento"),
                  d.Descuento ? QStringLiteral("true") : QStringLiteral("false")},
                 {QStringLiteral("tipo"), QString::fromLatin1(d.Tipo)},
                 {QStringLiteral("secuencia"), QString::fromLatin1(d.Secuencia)}});
        if (d.HayBase) {
            EscribirImporte(W, QStringLiteral("BaseImponible"), d.Base);
            W.Numero(QStringLiteral("Porcentaje"), d.Porcentaje);
        }
        EscribirImporte(W, QStringLiteral("Importe"), d.Importe);
        W.Cerrar();
    }
    if (abierta)
        W.Cerrar();
}

void EscribirDescuentosLinea(TEscritorZoveNetXML& W, double Dto1, double Dto2, double Dto3)
{
    const double dtos[] = {Dto1, Dto2, Dto3};
    if (Dto1 == 0 && Dto2 == 0 && Dto3 == 0)
        return;
    W.Abrir(QStringLiteral("ListDescuentosCargos"));
    for (int i = 0; i < 3; ++i) {
        if (dtos[i] == 0)
            continue;
        // The sequence is the discount's own place, not a count of those written: 5, 0 and 2 give
        // entries "1" and "3".
        W.Abrir(QStringLiteral("DescuentoCargo"),
                {{QStringLiteral("descuento"), QStringLiteral("true")},
                 {QStringLiteral("tipo"), QStringLiteral("TD")},
                 {QStringLiteral("secuencia"), QString::number(i + 1)}});
        W.Numero(QStringLiteral("Porcentaje"), dtos[i]);
        W.Cerrar();
    }
    W.Cerrar();
}

void EscribirImpuestoCabecera(TEscritorZoveNetXML& W, const char* Tipo, double Base,
                              double Porcentaje, double Importe)
{
    // Written even when the figures are zero, unlike the line taxes, so the caller decides whether
    // the entry belongs in the document.
    W.Abrir(QStringLiteral("Impuesto"), {{QStringLiteral("tipo"), QString::fromLatin1(Tipo)}});
    EscribirImporte(W, QStringLiteral("BaseImponible"), Base);
    W.Numero(QStringLiteral("Porcentaje"), Porcentaje);
    EscribirImporte(W, QStringLiteral("Importe"), Importe);
    W.Cerrar();
}

void EscribirImpuestosLinea(TEscritorZoveNetXML& W, double PorcentajeIVA, double PorcentajeRgo)
{
    if (PorcentajeIVA == 0 && PorcentajeRgo == 0)
        return;
    W.Abrir(QStringLiteral("ListImpuestos"));
    const QPair<const char*, double> entradas[] = {{"VAT", PorcentajeIVA}, {"RE", PorcentajeRgo}};
    // Each percentage stands alone: 21 and 0 give a list with only the "VAT" entry.
    for (const auto& e : entradas) {
        if (e.second == 0)
            continue;
        W.Abrir(QStringLiteral("Impuesto"),
                {{QStringLiteral("tipo"), QString::fromLatin1(e.first)}});
        W.Numero(QStringLiteral("Porcentaje"), e.second);
        W.Cerrar();
    }
    W.Cerrar();
}

QString FormaPagoZoveNet(const QString& Situacion, bool Compras)
{
    // Purchases and sales use different words for the same two cases, and the comparison is exact.
    // "No Remesable" gives "CHEQUE" only with Compras true; with false it matches neither word and
    // gives an empty text.
    const QString cheque =
        Compras ? QStringLiteral("No Remesable") : QStringLiteral("Iniciativa Proveedor");
    const QString banco =
        Compras ? QStringLiteral("Remesable") : QStringLiteral("Iniciativa Propia");
    if (Situacion == cheque)
        return QStringLiteral("CHEQUE");
    if (Situacion == banco)
        return QStringLiteral("PAYMENT_TO_BANK_ACCOUNT");
    return {};
}

QString FechaZoveNet(const QVariant& Fecha)
{
    const QDateTime f = Fecha.toDateTime();
    // The time of day is dropped: 05/03/2024 17:30 gives "2024-03-05". A null value or one that is
    // no date converts to an invalid one and gives an empty text.
    return f.isValid() ? f.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString FechaRequeridaZoveNet(const QVariant& Fecha)
{
    const QDateTime f = Fecha.toDateTime();
    // Unlike FechaZoveNet, the whole moment is passed on, so an hour of delivery is not lost.
    return f.isValid() ? rutinas::FechaHoraATexto(f) : QString();
}
