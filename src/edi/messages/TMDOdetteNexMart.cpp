// The NexMart invoice files: the invoice message writer's template walk with the lines repeated
// for the invoice's receipts, allowances and charges, line discounts and VAT rates, the NexMart
// parties and figures, the sign rule of credit notes and "." as every amount's decimal point.
#include "edi/messages/TMDOdette.h"

#include "core/data/routines/MascarasFormato.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/CamposSalidaEDI.h"
#include "edi/messages/PlantillaSalidaEDI.h"
#include "edi/messages/ReglasEDI.h"
#include "edi/messages/RepeticionesNexMart.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "stock/TMDAlmacen.h"

#include <QFileInfo>

#include <stdexcept>

// What one invoice's file is written from besides the shared message data: the two customers
// read for this invoice, and the receipt a "PAT" line is being written for.
struct TFacturaNexMart {
    // ClienteAlbaran is the customer of the invoice's first delivery note and gives the order and
    // delivery parties; ClienteCIFFactura is the customer on the invoice itself. Both are read
    // before the header and stay fixed while the current delivery note changes from line to line.
    TFilaSalidaEDI ClienteAlbaran, ClienteCIFFactura;
    // True only while ProcesarLineaNexMart writes the copies of a receipts line. Vencimiento and
    // NumeroVencimientos have a meaning just in that time.
    bool VencimientosAbiertos = false;
    int NumeroVencimientos = 0;
    TFilaSalidaEDI Vencimiento;
};

namespace
{

// Written for an invoice left out of a run; never shown.
const QString kOmitidaNexMart = QStringLiteral("\x1fomitida");

// The names the NexMart file takes from the invoice message's vocabulary as they are there.
const QSet<QString>& NombresComunesNexMart()
{
    // Only these names are passed on to the resolver of the invoice message. A name missing here
    // that ValorPropioNexMart does not answer either is written to the file as its own name.
    static const QSet<QString> k{
        "FechaMensaje", "HoraMensaje", "BuzonEmisor", "NumeroFactura", "FechaFactura", "FechaAlbaran", "HoraAlbaran",
        "PesoBrutoAlbaran", "PesoNetoAlbaran", "NombreEmisor", "RazonSocialFactura", "DireccionFactura",
        "CodigoPostalFactura", "PoblacionFactura", "ProvinciaFactura", "PaisFactura", "CIFFactura", "CIFProveedor",
        "NombreProveedor", "RazonSocialProveedor", "CodigoPostalProveedor", "DireccionProveedor", "PoblacionProveedor",
        "ProvinciaProveedor", "TelefonoProveedor", "NombreTransportista", "AbreviaturaMoneda", "NumeroLinea",
        "NumeroLineas", "NumeroSegmentos", "LineaAlbaran", "CodigoArticulo", "CodigoEAN", "DescripcionArticulo",
        "SuPedido", "PesoNetoArticulo", "Dto1", "PorcentajeIVALinea", "ImporteIVALinea", "PorcentajeIVA",
        "ImporteAnticipo"};
    return k;
}

// The amounts written with the number pattern: the columns summed, of the invoice (FACTURA) or
// of the current line (LALBARAN). Those the sign rule reads back are all here, so that the rule
// reads the text as the pattern wrote it, before the decimal point changes.
struct TImporteNexMart {
    // Chooses the row to read: the current delivery note line when true, the invoice when false. A
    // line amount has no value until the lines are open.
    bool DeLinea;
    QStringList Columnas;
};
const QHash<QString, TImporteNexMart>& ImportesNexMart()
{
    // Built once at first use. For the names in this loop the field and its column are called the
    // same.
    static const QHash<QString, TImporteNexMart> k = [] {
        QHash<QString, TImporteNexMart> h;
        for (const char* c : {"BaseImponible1", "BaseImponible2", "BaseImponible3", "ImporteIVA1", "ImporteIVA2",
                              "ImporteIVA3", "ImporteRgoFinanciacion", "ImporteBruto", "ImporteDtoPPago",
                              "ImporteDtoComercial", "ImporteDtoEspecial", "ImporteEmbalaje", "ImportePortes",
                              "TotalFactura", "DtoPPago", "DtoComercial", "DtoEspecial", "RgoFinanciacion"})
            h.insert(QLatin1String(c), {false, {QLatin1String(c)}});
        // Several columns under one name are added up: bases of 100, 50 and 0 give 150.
        h.insert(QStringLiteral("BaseImponible"), {false, {"BaseImponible1", "BaseImponible2", "BaseImponible3"}});
        h.insert(QStringLiteral("ImporteIVA"), {false, {"ImporteIVA1", "ImporteIVA2", "ImporteIVA3"}});
        h.insert(QStringLiteral("PrecioLinea"), {true, {"Precio"}});
        h.insert(QStringLiteral("CantidadLinea"), {true, {"Cantidad"}});
        h.insert(QStringLiteral("ImporteLinea"), {true, {"Importe"}});
        h.insert(QStringLiteral("Dto2"), {true, {"Dto2"}});
        h.insert(QStringLiteral("Dto3"), {true, {"Dto3"}});
        return h;
    }();
    return k;
}

// A negative Largo, the default, means the whole text; otherwise the text is cut, without an
// error, to that many characters.
QString TextoNexMart(const TFilaSalidaEDI& Fila, const QString& Campo, int Largo = -1)
{
    const QString t = TextoSalidaEDI(Fila, Campo);
    return Largo < 0 ? t : t.left(Largo);
}

QString RazonSocialNexMart(const TFilaSalidaEDI& Fila)
{
    const QString r = TextoSalidaEDI(Fila, QStringLiteral("RazonSocial"));
    return r.isEmpty() ? TextoSalidaEDI(Fila, QStringLiteral("Nombre")) : r;
}

// A party of the file from a customer or address row under its suffix ("Pedido", "Envio"):
// RazonSocial (or Nombre), the address lines cut to 35, CodigoPostal and CIF as stored.
bool CampoPartyNexMart(const QString& NombreCampo, const QString& Sufijo, const TFilaSalidaEDI& Fila, QString& Valor)
{
    // The suffix decides whose row answers, the rest which column: "DireccionEnvio" with the
    // suffix "Envio" reads Direccion. False, for another suffix or an unknown column, leaves Valor
    // untouched so that the caller can try elsewhere.
    if (!NombreCampo.endsWith(Sufijo))
        return false;
    const QString base = NombreCampo.chopped(Sufijo.size());
    if (base == QLatin1String("RazonSocial"))
        Valor = RazonSocialNexMart(Fila);
    else if (base == QLatin1String("Direccion") || base == QLatin1String("Poblacion") ||
             base == QLatin1String("Provincia") || base == QLatin1String("Pais"))
        Valor = TextoNexMart(Fila, base, 35);
    else if (base == QLatin1String("CodigoPostal") || base == QLatin1String("CIF"))
        Valor = TextoNexMart(Fila, base);
    else
        return false;
    return true;
}

QString BuzonPVA(const TFilaSalidaEDI& Cliente)
{
    // The mailbox has no column of its own: it is the value under the key NumeroBuzonPVA inside
    // the customer's CadenaConexionEDI text.
    return ValorClave(QStringLiteral("NumeroBuzonPVA"), TextoSalidaEDI(Cliente, QStringLiteral("CadenaConexionEDI")));
}

} // namespace

// Customer 0, which is also what a failed look-up of the invoice's customer turns into, is ruled
// out before its configuration is asked for. The name of the standard is compared without regard
// to case.
bool TMDOdette::EsClienteNexMart(int CodigoCliente) const
{
    return CodigoCliente != 0 && GetNormaEDIConfigClienteFacturas(CodigoCliente).toUpper() == QLatin1String("NEXMART");
}

// Which invoices are done is told from the file names alone, with no mark in the database. If an
// invoice's file is removed from these folders, the invoice counts as not generated and the next
// run writes it again.
QSet<QString> TMDOdette::FacturasNexMartGeneradas() const
{
    QStringList nombres;
    // The outgoing folder with the folders below it ("Sent" among them) and the sent folder.
    for (const char* columna : {"UbicacionINVOIC", "UbicacionINVOICEnviados"}) {
        const QString carpeta = CarpetaEDI(Parametro(QLatin1String(columna)));
        // A folder left blank in the parameters is skipped and adds no names, so the other one
        // still counts.
        if (!carpeta.isEmpty())
            nombres << NombresFicherosEDI(carpeta);
    }
    return NumerosEnNombresEDI(nombres, QStringLiteral("INVOIC_"));
}

// Exports the invoices in the selected ranges that belong to NexMart customers and have no file
// yet. The result lists the written and failed ones; those left out appear only in Seleccionadas,
// which counts all that the ranges matched and may be null.
QList<TDocumentoExportadoEDI> TMDOdette::ExportarFacturasNexMart(const TSeleccionFacturasNexMart& Seleccion,
                                                                 int* Seleccionadas)
{
    const QString carpeta = CarpetaEDI(Parametro(QStringLiteral("UbicacionINVOIC")));
    if (carpeta.isEmpty()) {
        // Without it the files would go to the root of the disk.
        if (Seleccionadas)
            *Seleccionadas = 0;
        return {{0, {}, QStringLiteral("Error: no se ha indicado la carpeta de los ficheros INVOIC en los parámetros de EDI"), false}};
    }
    // Regenerating starts from an empty set, so no invoice is left out for having a file. The
    // check on the customer still applies.
    const QSet<QString> generadas = Seleccion.Regenerar ? QSet<QString>() : FacturasNexMartGeneradas();
    // Read once so that the file names of the whole run are built from the same moment.
    const QDateTime ahora = RelojEDI();
    // Answers the marker for an invoice to leave out and an empty text for one to write. The
    // marker comes back as Resultado and is filtered out at the end.
    const auto omitir = [&](int Numero) {
        const int cliente =
            ValorSql(QStringLiteral("SELECT CodigoCliente FROM FACTURA WHERE NumeroFactura = ?"), {Numero}).toInt();
        if (!EsClienteNexMart(cliente) || generadas.contains(QString::number(Numero)))
            return kOmitidaNexMart;
        return QString();
    };
    // The upper date is open at the start of the following day. That takes in an invoice stamped
    // 18:30 on the last day, which a comparison with the bare date would lose.
    QList<TDocumentoExportadoEDI> hechos = ExportarDocumentosEDI(
        QStringLiteral("SELECT NumeroFactura FROM FACTURA WHERE CodigoCliente >= ? AND CodigoCliente <= ? AND "
                       "NumeroFactura >= ? AND NumeroFactura <= ? AND Fecha >= ? AND Fecha < ? "
                       "ORDER BY Fecha, NumeroFactura"),
        {Seleccion.DesdeCliente, Seleccion.HastaCliente, Seleccion.DesdeFactura, Seleccion.HastaFactura,
         Seleccion.DesdeFecha.startOfDay(), Seleccion.HastaFecha.addDays(1).startOfDay()},
        QStringLiteral("NexMart"), {},
        [&](int Numero) { return carpeta + QLatin1Char('/') + NombreFicheroFacturaNexMart(Numero, ahora); }, omitir,
        [&](const TDocumentoExportadoEDI& d) { return GenerarFacturaNexMart(d.Numero, d.Fichero, Seleccion.CodigoCfgEDI); });
    // A lone entry with number 0 carries a message and no invoice, so it counts as none selected.
    // The count has to come before the removal below, which takes away the invoices left out.
    if (Seleccionadas)
        *Seleccionadas = hechos.size() == 1 && hechos.first().Numero == 0 ? 0 : int(hechos.size());
    hechos.removeIf([](const TDocumentoExportadoEDI& d) { return d.Resultado == kOmitidaNexMart; });
    return hechos;
}

// Writes one invoice file and answers an empty text on success or the error text otherwise. The
// data of the invoice live in datos and factura, local to this call, so nothing passes from one
// invoice to the next. The template asks for each field through the resolver given to it, which
// ends in ValorCampoFacturaNexMart.
QString TMDOdette::GenerarFacturaNexMart(int NumeroFactura, const QString& PathArchivo, const QString& CodigoCfgEDI)
{
    const QString nombre = QFileInfo(PathArchivo).fileName();
    const auto avisar = [this](const QString& Texto) {
        if (AvisoFicheroEDI)
            AvisoFicheroEDI(Texto);
    };
    TDatosSalidaEDI datos;
    datos.Ahora = RelojEDI();
    TFacturaNexMart factura;
    // The resolver needs the template's segment count, but the template is built with the
    // resolver. The pointer closes that circle: it is filled right after construction, and no
    // field may be written before then.
    TPlantillaSalidaEDI* actual = nullptr;
    // A name the file takes from the invoice export has that field resolved once per template;
    // its own answers, which come first, are asked at each writing.
    const TResolucionCamposEDI comunes = ResolucionSalida(&TMDOdette::CampoFactura, datos, actual);
    TPlantillaSalidaEDI plantilla(TOpcionesPlantillaEDI::MensajeFactura(), [&](const QString& Nombre) {
        // For a name outside the common list this stays empty, which ValorCampoFacturaNexMart
        // takes as nobody else to ask.
        const TCampoPlantillaEDI comun = NombresComunesNexMart().contains(Nombre) ? comunes(Nombre) : TCampoPlantillaEDI();
        // Name and common field are copied because the returned function outlives this call. The
        // rest is held by reference, so the template must not be used beyond this method.
        return TCampoPlantillaEDI([&, Nombre, comun](const QString& Formato) {
            // Refreshed before each value: the count grows while the file is written, and a field
            // such as NumeroSegmentos has to see the current figure.
            datos.NumeroSegmentos = actual->NumeroSegmentos;
            return ValorCampoFacturaNexMart(Nombre, Formato, datos, factura, comun);
        });
    });
    actual = &plantilla;
    const auto albaran = [&](const QVariant& Numero) {
        return FilaSalida(datos, QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"), {Numero});
    };
    // With Escribir false the lines are counted and expanded but not added to the file.
    const auto seccion = [&](const char* Nombre, bool Escribir = true) {
        for (const QString& linea : plantilla.Seccion(QLatin1String(Nombre)))
            ProcesarLineaNexMart(plantilla, linea, datos, factura, Escribir);
    };
    const QString resultado = EscribirMensajeSalida(
        plantilla, datos,
        [&] {
            // Stopping here, before the template is even split, keeps a missing invoice from
            // producing a file with blank data.
            datos.Documento = FilaSalidaEDI(
                Conexion(), QStringLiteral("SELECT * FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
            if (datos.Documento.isEmpty())
                throw std::runtime_error("No se ha encontrado la factura");
            plantilla.SepararSeccionesPlantilla(InstruccionesCfgEDI(CodigoCfgEDI));
            // Has to come before [SISTEMA], whose lines already count.
            plantilla.NumeroSegmentos = 0;
            // The system lines count as segments; what they write is not part of the file.
            seccion("[SISTEMA]", false);
            // The order makes the first row belong to the lowest delivery note number, which is
            // the one whose customer gives the parties.
            const QList<TFilaSalidaEDI> lineas = FilasSalidaEDI(
                Conexion(), QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroFactura = ? ORDER BY NumeroAlbaran, Linea"),
                {NumeroFactura});
            // The parties are those of this invoice's first delivery note: without it the file
            // would have none (or another invoice's), so it is not written.
            const QString primero = lineas.isEmpty() ? QString() : TextoSalidaEDI(lineas.first(), QStringLiteral("NumeroAlbaran"));
            RecordarAlbaranesSalida(datos, lineas);
            datos.Albaran =
                lineas.isEmpty() ? TFilaSalidaEDI() : albaran(lineas.first().Valor(QStringLiteral("NumeroAlbaran")));
            // Covers both an invoice without lines and a line whose delivery note no longer
            // exists; the text tells which of the two it was.
            if (datos.Albaran.isEmpty())
                throw std::runtime_error(
                    (lineas.isEmpty() ? QStringLiteral("la factura %1 no tiene líneas").arg(NumeroFactura)
                                      : QStringLiteral("no existe el albarán %1 de la factura %2").arg(primero).arg(NumeroFactura))
                        .toStdString());
            const auto cliente = [&](const TFilaSalidaEDI& Fila) {
                return FilaSalidaEDI(Conexion(), QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"),
                                          {int(NumeroSalidaEDI(Fila, QStringLiteral("CodigoCliente")))});
            };
            // Read while datos.Albaran is still the first delivery note, and before [CABECERA],
            // whose party fields need both customers.
            factura.ClienteAlbaran = cliente(datos.Albaran);
            factura.ClienteCIFFactura = cliente(datos.Documento);
            datos.Cliente = factura.ClienteCIFFactura;
            seccion("[CABECERA]");
            // From here on line fields are answered from datos.Linea; in the header they are not
            // resolved. It stays open for [PIE], where those fields therefore read the last line
            // written.
            datos.LineasAbiertas = true;
            for (const TFilaSalidaEDI& linea : lineas) {
                // Lines without an article, and those whose delivery note is not found, are
                // neither written nor counted. Of three lines with the second lacking an article,
                // two are written and the count is 2.
                if (TextoSalidaEDI(linea, QStringLiteral("CodigoArticulo")).isEmpty())
                    continue;
                const TFilaSalidaEDI nota = albaran(linea.Valor(QStringLiteral("NumeroAlbaran")));
                if (nota.isEmpty())
                    continue;
                // Delivery note, line and count are set before the section is written, since its
                // fields read them. The line thus sees its own number and its own delivery note.
                datos.Albaran = nota;
                datos.Linea = linea;
                ++datos.NumeroLineas;
                seccion("[LINEA]");
            }
            seccion("[PIE]");
            avisar(QStringLiteral("Generando Fichero ") + nombre);
        },
        PathArchivo, true, QStringLiteral("Factura"), NumeroFactura);
    // The write failure arrives as a marker and is turned into a text with the file name. Any
    // other error text is returned as it came.
    if (resultado == kErrorGrabarMensajeEDI)
        return QStringLiteral("Error: ¡No ha sido posible grabar el fichero ") + nombre + QStringLiteral("!");
    if (resultado.isEmpty())
        avisar(QStringLiteral("Fichero ") + nombre + QStringLiteral(" Generado"));
    return resultado;
}

// Writes one template line as often as its kind of repetition asks, which may be no times. It
// changes the receipt state in Factura only during the call.
void TMDOdette::ProcesarLineaNexMart(TPlantillaSalidaEDI& Plantilla, const QString& Linea, TDatosSalidaEDI& Datos,
                                     TFacturaNexMart& Factura, bool Escribir)
{
    // A repeated line counts once, also when it has no copy.
    if (!Plantilla.ContarLineaPlantilla(Linea))
        return;
    // Each copy goes through here so that a repeated line obeys Escribir in the same way as a
    // plain one.
    const auto escribir = [&](const QString& Copia) {
        if (Escribir)
            Plantilla.AnadirLineaPlantilla(Copia);
        else
            Plantilla.ExpandirLineaPlantilla(Copia);
    };
    switch (RepeticionLineaNexMart(Linea)) {
    case TRepeticionNexMart::Ninguna:
        escribir(Linea);
        break;
    case TRepeticionNexMart::Vencimientos: {
        // The receipts are found by the year of the invoice date together with the invoice number:
        // number 1250 of 2024 reads Ejercicio 2024 and NumeroEfecto 1250.
        const QList<TFilaSalidaEDI> cobros = FilasSalidaEDI(
            Conexion(),
            QStringLiteral("SELECT * FROM COBRO WHERE Ejercicio = ? AND NumeroEfecto = ? ORDER BY NumeroOrden"),
            {FechaDeValorEDI(Datos.Documento.Valor(QStringLiteral("Fecha"))).date().year(),
             int(NumeroSalidaEDI(Datos.Documento, QStringLiteral("NumeroFactura")))});
        // Opened before the first copy because the fields look at this mark, and with the total
        // already known: NumeroVencimientos is how many receipts there are, not which one is being
        // written.
        Factura.VencimientosAbiertos = true;
        Factura.NumeroVencimientos = int(cobros.size());
        for (const TFilaSalidaEDI& cobro : cobros) {
            Factura.Vencimiento = cobro;
            escribir(Linea);
        }
        // Closed and emptied so that a later line outside the receipts does not pick up the data
        // of the last one.
        Factura.VencimientosAbiertos = false;
        Factura.Vencimiento = TFilaSalidaEDI();
        break;
    }
    case TRepeticionNexMart::CargosDescuentos:
        // These copies are made from the invoice row, as are those of the VAT rates, so they come
        // out the same wherever the line stands. The copies are texts already adapted, written in
        // turn.
        for (const QString& copia : CopiasCargosDescuentosNexMart(Linea, Datos.Documento.Mapa()))
            escribir(copia);
        break;
    case TRepeticionNexMart::DescuentosLinea:
        // Made from the current line's row, so the result changes with each [LINEA] and depends on
        // datos.Linea being set beforehand.
        for (const QString& copia : CopiasDescuentosLineaNexMart(Linea, Datos.Linea.Mapa()))
            escribir(copia);
        break;
    case TRepeticionNexMart::TiposIVA:
        for (const QString& copia : CopiasTiposIVANexMart(Linea, Datos.Documento.Mapa()))
            escribir(copia);
        break;
    }
}

// Every value: computed, then the sign rule of credit notes, then "." as the decimal point.
QString TMDOdette::ValorCampoFacturaNexMart(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos,
                                            TFacturaNexMart& Factura, const TCampoPlantillaEDI& Comun)
{
    // The NexMart answers come first, so they win over a common field of the same name. If neither
    // side knows the field, its bare name is returned without passing through the two rules below.
    QString v;
    if (!ValorPropioNexMart(NombreCampo, Plantilla, Datos, Factura, v)) {
        if (!Comun)
            return NombreCampo;
        v = Comun(Plantilla);
    }
    // The sign rule gets the formatted text along with both the invoice total and the current
    // line's amount, and must run before the decimal point is changed, since it reads the number
    // as the pattern wrote it.
    v = ReglaSignoNexMart(NombreCampo, v, NumeroSalidaEDI(Datos.Documento, QStringLiteral("TotalFactura")),
                          NumeroSalidaEDI(Datos.Linea, QStringLiteral("Importe")));
    return ReglaPuntoDecimalNexMart(NombreCampo, v);
}

// Answers the fields whose value is NexMart's own; false means ask the common ones, and Valor is
// then not used. Fields that need a line come last, behind the LineasAbiertas test. Of the VAT
// rates only PorcentajeIVA1 to PorcentajeIVA3 are taken here: the bare PorcentajeIVA and
// PorcentajeIVALinea fall through to the common fields.
bool TMDOdette::ValorPropioNexMart(const QString& NombreCampo, const QString& Plantilla, TDatosSalidaEDI& Datos,
                                   TFacturaNexMart& Factura, QString& Valor)
{
    const QString& n = NombreCampo;
    const TFilaSalidaEDI& f = Datos.Documento;
    const TFilaSalidaEDI& l = Datos.Linea;
    const auto importe = ImportesNexMart().constFind(n);
    if (importe != ImportesNexMart().constEnd()) {
        // Before the lines open there is no row to read. None of the line amounts is a common
        // name, so in the header the field's own name is written and not a zero.
        if (importe->DeLinea && !Datos.LineasAbiertas)
            return false;
        // The columns are added first and formatted once, so any rounding by the pattern falls on
        // the sum and not on each part.
        double total = 0;
        for (const QString& c : importe->Columnas)
            total += NumeroSalidaEDI(importe->DeLinea ? l : f, c);
        Valor = FieldText::FormatFloat(Plantilla, total);
        return true;
    }
    if (n == QLatin1String("NumeroVencimientos") || n == QLatin1String("FechaVencimiento") ||
        n == QLatin1String("ImporteVencimiento")) {
        // Only a receipts line knows them; elsewhere they write their own names.
        if (!Factura.VencimientosAbiertos)
            Valor = n;
        else if (n == QLatin1String("NumeroVencimientos"))
            Valor = NumeroVencimientosNexMart(Factura.NumeroVencimientos);
        else if (n == QLatin1String("FechaVencimiento"))
            Valor = FechaMascaraEDI(Factura.Vencimiento.Valor(QStringLiteral("FechaVencimiento")), Plantilla);
        else
            Valor = FieldText::FormatFloat(Plantilla, NumeroSalidaEDI(Factura.Vencimiento, QStringLiteral("Importe")));
        return true;
    }
    const QString rectificada = TextoSalidaEDI(f, QStringLiteral("NumeroFacturaRectificada"));
    const double totalFactura = NumeroSalidaEDI(f, QStringLiteral("TotalFactura"));
    if (n == QLatin1String("TipoFactura")) {
        // Both the rectified invoice number and the sign or size of the total are handed over, so
        // a correction can be told by either.
        Valor = TipoFacturaNexMart(rectificada, totalFactura);
    } else if (n == QLatin1String("IdentificadorFTX")) {
        Valor = IdentificadorFTXNexMart(rectificada, totalFactura);
    } else if (n == QLatin1String("NumeroFacturaRectificada") || n == QLatin1String("TipoFacturaRectificativa")) {
        Valor = TextoSalidaEDI(f, n);
    } else if (n == QLatin1String("FechaFacturaRectificada")) {
        // An invoice that rectifies none leaves the field's own name in the file, as the receipt
        // fields do outside their line.
        if (rectificada.isEmpty()) {
            Valor = n;
        } else {
            // The stored reference is a text, so the invoice number is first taken out of it
            // before the date is looked up.
            const QVariant fecha = ValorDocumentoVenta(Conexion(), QStringLiteral("SELECT Fecha FROM FACTURA WHERE NumeroFactura = ?"),
                                                       {NumeroFacturaRectificadaNexMart(rectificada)});
            const QDateTime leida = FechaDeValorEDI(fecha);
            // A rectified invoice that is not found, or has no readable date, gives day zero of
            // OLE dates instead of an invalid one, so the pattern still yields a complete date.
            Valor = FormatearMascaraFechaHora(Plantilla, leida.isValid() ? leida : QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        }
    } else if (n.startsWith(QLatin1String("PorcentajeIVA")) && n.size() == 14 && n.at(13) >= QLatin1Char('1') &&
               n.at(13) <= QLatin1Char('3')) {
        // The invoice's own rates: those of today's parameters may have changed since.
        Valor = FieldText::FloatToStr(NumeroSalidaEDI(f, n));
    } else if (n == QLatin1String("NumeroAlbaran")) {
        // Follows the delivery note in use: the first of the invoice in the header, the line's own
        // within [LINEA].
        Valor = TextoSalidaEDI(Datos.Albaran, n);
    } else if (n == QLatin1String("NumeroConformidad")) {
        Valor = TextoSalidaEDI(Datos.Albaran, QStringLiteral("Reexpedidor"));
    } else if (ParteNexMart(n, Datos, Factura, Valor)) {
    } else if (!Datos.LineasAbiertas) {
        return false;
    } else {
        const QString articulo = TextoSalidaEDI(l, QStringLiteral("CodigoArticulo"));
        const double precio = NumeroSalidaEDI(l, QStringLiteral("Precio"));
        const double dto1 = NumeroSalidaEDI(l, QStringLiteral("Dto1"));
        const double dto2 = NumeroSalidaEDI(l, QStringLiteral("Dto2"));
        const double dto3 = NumeroSalidaEDI(l, QStringLiteral("Dto3"));
        if (n == QLatin1String("PrecioNetoLinea")) {
            Valor = PrecioNetoLineaNexMart(precio, dto1, dto2, dto3, Plantilla);
        } else if (n == QLatin1String("ImporteDto1") || n == QLatin1String("ImporteDto2") ||
                   n == QLatin1String("ImporteDto3")) {
            Valor = FieldText::FormatFloat(
                Plantilla, ImporteDtoLineaNexMart(n, NumeroSalidaEDI(l, QStringLiteral("Importe")), dto1, dto2, dto3));
        } else if (n == QLatin1String("DescripcionAmpliada1") || n == QLatin1String("DescripcionAmpliada2")) {
            // Two pieces of 70 characters: a description of 100 gives 70 in the first and 30 in
            // the second, one of 60 leaves the second empty, and what lies beyond 140 is not
            // written.
            Valor = TextoSalidaEDI(l, QStringLiteral("Descripcion")).mid(n.endsWith(QLatin1Char('1')) ? 0 : 70, 70);
        } else if (n == QLatin1String("NumeroRegistro") || n == QLatin1String("LineaRegistro")) {
            Valor = TextoSalidaEDI(l, n);
        } else if (n == QLatin1String("CodigoAlternativo")) {
            // Asked for the customer of the line's delivery note, which need not be the one
            // invoiced. Without a specification the field is empty.
            const QVariantList e = Almacen()
                                       .MirarEspecificacionCliente(int(NumeroSalidaEDI(Datos.Albaran, QStringLiteral("CodigoCliente"))),
                                                                   articulo, QStringLiteral("CodigoAlternativo"))
                                       .toList();
            Valor = e.isEmpty() ? QString() : e.first().toString().trimmed();
        } else if (n == QLatin1String("UnidadVenta")) {
            QString medida, compra, venta;
            Almacen().TextosUnidades(articulo, medida, compra, venta);
            // The sales unit is written only if the article has an alternative unit for sales;
            // otherwise the unit of measure stands in for it.
            Valor = Almacen().TieneUnidadAlternativa(articulo, QStringLiteral("Venta")) ? venta : medida;
        } else if (n == QLatin1String("SuLineaPedido")) {
            // The order line is found through NumeroRegistro and LineaRegistro, which the delivery
            // note line keeps from the order it came from.
            const TFilaSalidaEDI pedido = FilaSalida(
                Datos,
                QStringLiteral("SELECT LP.SuLineaPedido, P.SuPedido FROM LPEDIDO LP JOIN PEDIDO P ON LP.NumeroRegistro = "
                               "P.NumeroRegistro WHERE LP.NumeroRegistro = ? AND LP.Linea = ?"),
                {int(NumeroSalidaEDI(l, QStringLiteral("NumeroRegistro"))),
                 int(NumeroSalidaEDI(l, QStringLiteral("LineaRegistro")))});
            const QString linea = TextoSalidaEDI(pedido, QStringLiteral("SuLineaPedido"));
            // If the order line has no reference of its own, the customer's order number takes its
            // place. With no order line found the field stays empty.
            Valor = pedido.isEmpty() || !linea.isEmpty() ? linea : TextoSalidaEDI(pedido, QStringLiteral("SuPedido"));
        } else {
            return false;
        }
    }
    return true;
}

// The mailboxes and the order and delivery parties.
bool TMDOdette::ParteNexMart(const QString& NombreCampo, TDatosSalidaEDI& Datos, TFacturaNexMart& Factura, QString& Valor)
{
    // False means the field is no mailbox or party and lets ValorPropioNexMart go on to the line
    // fields. Customer and address codes come from the current delivery note, while the customer
    // rows are those fixed at the start.
    const QString& n = NombreCampo;
    const TFilaSalidaEDI& a = Datos.Albaran;
    const int clienteAlbaran = int(NumeroSalidaEDI(a, QStringLiteral("CodigoCliente")));
    const QString direccionEnvio = TextoSalidaEDI(a, QStringLiteral("CodigoDireccionEnvio"));
    if (n == QLatin1String("BuzonReceptor")) {
        Valor = BuzonPVA(Factura.ClienteCIFFactura);
    } else if (n == QLatin1String("BuzonReceptorFactura")) {
        // The first invoicing address by code decides. If it names no mailbox, or there is no such
        // address, the invoiced customer's own mailbox is used.
        Valor = TextoSalida(Datos,
                            QStringLiteral("SELECT PuntoOperacionalFactura FROM DIRCCION WHERE CodigoCliente = ? AND "
                                           "Tipo = 'Factura' ORDER BY CodigoDireccion"),
                            {int(NumeroSalidaEDI(Factura.ClienteCIFFactura, QStringLiteral("Codigo")))});
        if (Valor.isEmpty())
            Valor = BuzonPVA(Factura.ClienteCIFFactura);
    } else if (n == QLatin1String("BuzonReceptorPedido")) {
        const TFilaSalidaEDI d = FilaSalida(Datos,
                                         QStringLiteral("SELECT PuntoOperacionalPedido, PuntoOperacional FROM DIRCCION WHERE "
                                                        "CodigoCliente = ? AND Tipo = 'Envio' AND CodigoDireccion = ?"),
                                         {clienteAlbaran, direccionEnvio});
        // Three sources in turn: the address's order mailbox, its general one, and the mailbox of
        // the first delivery note's customer.
        Valor = TextoSalidaEDI(d, QStringLiteral("PuntoOperacionalPedido"));
        if (Valor.isEmpty())
            Valor = TextoSalidaEDI(d, QStringLiteral("PuntoOperacional"));
        if (Valor.isEmpty())
            Valor = BuzonPVA(Factura.ClienteAlbaran);
    } else if (CampoPartyNexMart(n, QStringLiteral("Pedido"), Factura.ClienteAlbaran, Valor)) {
    } else if (n.endsWith(QLatin1String("Envio"))) {
        // The delivery address when it names its mailbox, else the delivery note's customer.
        const TFilaSalidaEDI d = FilaSalida(Datos,
                                         QStringLiteral("SELECT PuntoOperacional, RazonSocial, Nombre, Direccion, CodigoPostal, "
                                                        "Poblacion, Provincia, Pais, CIF FROM DIRCCION WHERE CodigoCliente = ? "
                                                        "AND Tipo = 'Envio' AND CodigoDireccion = ?"),
                                         {clienteAlbaran, direccionEnvio});
        // This one column decides the whole party, so address and customer are never mixed. A
        // shipping address with a name and street but no PuntoOperacional is passed over entirely,
        // and name, street and mailbox all come from the customer.
        const QString punto = TextoSalidaEDI(d, QStringLiteral("PuntoOperacional"));
        if (n == QLatin1String("BuzonReceptorEnvio"))
            Valor = punto.isEmpty() ? BuzonPVA(Factura.ClienteAlbaran) : punto;
        else
            return CampoPartyNexMart(n, QStringLiteral("Envio"), punto.isEmpty() ? Factura.ClienteAlbaran : d, Valor);
    } else {
        return false;
    }
    return true;
}
