// The export runs of outgoing EDI messages: the documents a selection holds, the file each one
// is written to, and the writer's answer for each.
#include "edi/messages/TMDOdette.h"

#include "core/data/routines/MascarasFormato.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/ReglasEDI.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"

#include <QFileInfo>

namespace
{
// Runs an export of outgoing EDI messages by selecting a customer's documents, giving each a file
// name, writing it unless it is held back, and collecting one result per document. The order
// response, dispatch and invoice entry points each supply a query, a naming rule and a writer, and
// all end in ExportarDocumentosEDI, which runs the loop. Order responses and invoices reach it
// through a shared by-customer query, while dispatches bring their own query and a label check.
// Sending a finished file to the platform is a separate step that no export run here calls.
QString NombreFicheroEDI(const QString& Carpeta, const QString& Norma, const QString& Numero, const QString& CIF,
                         const QString& Sello)
{
    const QString carpeta = CarpetaEDI(Carpeta);
    QString nombre = Norma + QLatin1Char('_') + Numero + QLatin1Char('_');
    // A blank CIF drops out together with its underscore, so norm INVOIC and number 250 give
    // "INVOIC_250_" followed directly by the stamp.
    if (!CIF.trimmed().isEmpty())
        nombre += CIF.trimmed() + QLatin1Char('_');
    nombre += Sello + QStringLiteral(".EDI");
    return carpeta.isEmpty() ? nombre : carpeta + QLatin1Char('/') + nombre;
}

QString TextoEtiquetas(int NumeroAlbaran)
{
    return QStringLiteral("¡ Debe generar previamente las etiquetas del albarán N. ") + QString::number(NumeroAlbaran) +
           QStringLiteral(" !");
}
} // namespace

QString TMDOdette::NombreFicheroEDIPropuesto(const QString& Carpeta, const QString& Norma, const QString& Numero,
                                             const QString& CIF, const QDateTime& Ahora)
{
    return NombreFicheroEDI(Carpeta, Norma, Numero, CIF, FormatearMascaraFechaHora(QStringLiteral("yyyymmddhhnn"), Ahora));
}

QString TMDOdette::NombreFicheroDespachoEDI(const QString& Carpeta, const QString& Norma, const QString& Numero,
                                            const QDate& Hoy, const QString& HoraLlegada)
{
    // An arrival time of "14:30" on a run of 5 March 2024 gives the stamp 202403051430. value()
    // returns an empty string for a part that isn't there, so an empty time leaves just the date.
    const QStringList partes = HoraLlegada.trimmed().split(QLatin1Char(':'));
    return NombreFicheroEDI(Carpeta, Norma, Numero, {},
                            Hoy.toString(QStringLiteral("yyyyMMdd")) + partes.value(0) + partes.value(1));
}

// Keeps the files of one run apart when the user gave a single name: "salida.EDI" becomes
// "salida_123.EDI" for document 123. A run of one document keeps the name exactly as given.
QString TMDOdette::FicheroDeDocumentoEDI(const QString& Nombre, int Numero, bool Varios)
{
    if (!Varios)
        return Nombre;
    const QFileInfo f(Nombre);
    // QFileInfo looks for the suffix in the file name alone, so a dot in a folder name isn't
    // mistaken for one. Without a suffix the number simply goes at the end.
    const QString sufijo = f.suffix().isEmpty() ? QString() : QLatin1Char('.') + f.suffix();
    return Nombre.left(Nombre.size() - sufijo.size()) + QLatin1Char('_') + QString::number(Numero) + sufijo;
}

// The query must return the document number in its first column, and its order is the order of the
// run. An empty selection gives an empty list.
QList<TDocumentoExportadoEDI> TMDOdette::ExportarDocumentosEDI(
    const QString& Sql, const QVariantList& Valores, const QString& Norma, const QString& NombreFichero,
    const std::function<QString(int)>& NombrePropuesto, const std::function<QString(int)>& Omitir,
    const std::function<QString(const TDocumentoExportadoEDI&)>& Generar)
{
    QList<TDocumentoExportadoEDI> hechos;
    const TSqlResult documentos = Conexion().Execute(Sql, Valores);
    if (!documentos.ok) {
        // A failed query is reported as a single entry with number 0 and no file, so callers must
        // read Resultado before treating an entry as a document.
        hechos.append({0, {}, QStringLiteral("Error: ") + documentos.error, false});
        return hechos;
    }
    OlvidarFicherosGenerados();
    for (const auto& fila : documentos.rows) {
        TDocumentoExportadoEDI d;
        d.Numero = fila[0].toInt();
        // The notice is optional and comes before any check, so documents that end up skipped are
        // announced too.
        if (AvisoDocumentoEDI)
            AvisoDocumentoEDI(d.Numero);
        // The number is added according to how many documents were selected, not how many get
        // written, so a name can carry it even if the others are skipped.
        d.Fichero = NombreFichero.isEmpty() ? NombrePropuesto(d.Numero)
                                            : FicheroDeDocumentoEDI(NombreFichero, d.Numero, documentos.rows.size() > 1);
        // An empty answer from Omitir means go ahead; any text stops the document and becomes its
        // result. Omitir itself may be empty, as it is for order responses and invoices.
        d.Resultado = Omitir ? Omitir(d.Numero) : QString();
        if (d.Resultado.isEmpty()) {
            // An already generated document isn't written again and keeps an empty Resultado, so
            // YaGenerado is what tells it apart.
            d.YaGenerado = FicheroEDIPreviamenteGenerado(Norma, d.Numero);
            if (!d.YaGenerado)
                d.Resultado = Generar(d);
        }
        hechos.append(d);
    }
    OlvidarFicherosGenerados();
    return hechos;
}

QList<TDocumentoExportadoEDI> TMDOdette::ExportarDocumentosClienteEDI(
    const TRangoExportacionEDI& Rango, const QString& NombreFichero,
    const std::function<QString(const TDocumentoExportadoEDI&)>& Generar)
{
    const QString cif = ValorSql(QStringLiteral("SELECT CIF FROM CLIENTE WHERE Codigo = ?"), {Rango.CodigoCliente});
    // Read once, so every proposed name in the run carries the same stamp and the document number
    // tells the files apart.
    const QDateTime ahora = RelojEDI();
    // The table and column names are the callers' fixed ones, never outside input.
    return ExportarDocumentosEDI(
        QStringLiteral("SELECT %2 FROM %1 WHERE CodigoCliente = ? AND %2 >= ? AND %2 <= ? AND Fecha >= ? AND Fecha < ? "
                       "ORDER BY Fecha, %2")
            .arg(Rango.Tabla, Rango.ColumnaNumero),
        {Rango.CodigoCliente, Rango.Desde, Rango.Hasta, Rango.DesdeFecha.startOfDay(),
         Rango.HastaFecha.addDays(1).startOfDay()},
        Rango.Norma, NombreFichero,
        [&](int Numero) {
            return NombreFicheroEDIPropuesto(Parametro(Rango.ColumnaCarpeta), Rango.Norma, QString::number(Numero), cif,
                                             ahora);
        },
        {}, Generar);
}

QList<TDocumentoExportadoEDI> TMDOdette::ExportarRespuestasPedidoEDI(const TSeleccionRespuestasEDI& Seleccion)
{
    // The range is filled by position, so these values must follow the field order of
    // TRangoExportacionEDI: table, number column, norm, folder parameter, customer, then number
    // and date limits.
    return ExportarDocumentosClienteEDI(
        {QStringLiteral("PEDIDO"), QStringLiteral("NumeroRegistro"), QStringLiteral("ORDRSP"),
         QStringLiteral("UbicacionORDRSP"), Seleccion.CodigoCliente, Seleccion.DesdeRegistro, Seleccion.HastaRegistro,
         Seleccion.DesdeFecha, Seleccion.HastaFecha},
        Seleccion.NombreFichero, [&](const TDocumentoExportadoEDI& d) {
            return GenerarRespuestaPedidoEDI(d.Numero, d.Fichero, Seleccion.CodigoCfgEDI, QStringLiteral("ORDRSP"), true);
        });
}

QList<TDocumentoExportadoEDI> TMDOdette::ExportarDespachosEDI(const TSeleccionDespachosEDI& Seleccion,
                                                              TTemporalesDespachoEDI& Temporales)
{
    const QDate hoy = RelojEDI().date();
    // Without a standard of its own the customer's files are named by the kind chosen.
    const QString norma = !Seleccion.NormaMensaje.isEmpty()          ? Seleccion.NormaMensaje
                          : Seleccion.TipoMensaje == QLatin1String("VDA") ? QStringLiteral("VDA 4913")
                                                                          : Seleccion.TipoMensaje;
    // Returns the reason to hold a delivery note back, or empty to let it through. Labels are
    // required only when a packing list was asked for.
    const auto sinEtiquetas = [&](int Numero) {
        if (!Seleccion.ConListaEmpaque)
            return QString();
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT NumeroEtiquetaContenedor, NumeroEtiquetaEnvase FROM LPACKING WHERE NumeroAlbaran = ? "
                           "ORDER BY NumeroAlbaran, Linea"),
            {Numero});
        // A failed read also returns text, so the note is skipped with that error instead of being
        // written unchecked.
        if (!r.ok)
            return QStringLiteral("Error: ") + r.error;
        // Only the first packing line is examined, and either a container or a package label on it
        // is enough. A note with no packing lines counts as unlabelled.
        const bool conEtiqueta = !r.rows.isEmpty() && (!TextoValorRecortado(r.rows[0].value(0)).isEmpty() ||
                                                       !TextoValorRecortado(r.rows[0].value(1)).isEmpty());
        return conEtiqueta ? QString() : TextoEtiquetas(Numero);
    };
    return ExportarDocumentosEDI(
        QStringLiteral("SELECT NumeroAlbaran FROM ALBARAN WHERE CodigoCliente = ? AND Fecha >= ? AND Fecha < ? AND "
                       "NumeroAlbaran >= ? AND NumeroAlbaran <= ? ORDER BY CodigoCliente, Fecha, NumeroAlbaran"),
        {Seleccion.CodigoCliente, Seleccion.DesdeFecha.startOfDay(), Seleccion.HastaFecha.addDays(1).startOfDay(),
         Seleccion.DesdeAlbaran, Seleccion.HastaAlbaran},
        norma, Seleccion.NombreFichero,
        [&](int Numero) {
            return NombreFicheroDespachoEDI(Parametro(QStringLiteral("UbicacionAVIEXP")), norma, QString::number(Numero),
                                            hoy, Seleccion.HoraLlegada);
        },
        sinEtiquetas,
        [&](const TDocumentoExportadoEDI& d) {
            // The working tables belong to the caller and are reused for each note, so they are
            // emptied first to keep one note's rows out of the next.
            Temporales.Temporal.clear();
            Temporales.TemporalContenedores.clear();
            return GenerarAlbaranEDI(d.Numero, d.Fichero, Seleccion.CodigoCfgEDI, Seleccion.TipoMensaje,
                                     Seleccion.Matricula, Seleccion.HoraLlegada, Seleccion.FechaLlegada,
                                     Seleccion.ConListaEmpaque, Seleccion.IncluirCRLF, Temporales);
        });
}

QList<TDocumentoExportadoEDI> TMDOdette::ExportarFacturasEDI(const TSeleccionFacturasEDI& Seleccion)
{
    return ExportarDocumentosClienteEDI(
        {QStringLiteral("FACTURA"), QStringLiteral("NumeroFactura"), QStringLiteral("INVOIC"),
         QStringLiteral("UbicacionINVOIC"), Seleccion.CodigoCliente, Seleccion.DesdeFactura, Seleccion.HastaFactura,
         Seleccion.DesdeFecha, Seleccion.HastaFecha},
        Seleccion.NombreFichero, [&](const TDocumentoExportadoEDI& d) {
            return GenerarMensajeFacturaEDI(d.Numero, d.Fichero, Seleccion.CodigoCfgEDI, true);
        });
}

// Returns an empty string on success and otherwise the text explaining the failure.
QString TMDOdette::EnviarFicheroEDIZoveNet(const QString& Archivo, int CodigoCliente, const QString& CIFCliente) const
{
    const TMDFacturacion::TZoveNet& zn = TMDFacturacion::ZoveNet();
    // Both functions are needed, so nothing is attempted unless the two are set.
    if (!zn.GetManifestZoveNet || !zn.EnviarArchivoZoveNet)
        return kZoveNetNoDisponible;
    const QString buzon = ValorClave(
        QStringLiteral("BuzonZNE"), ValorSql(QStringLiteral("SELECT CadenaConexionEDI FROM CLIENTE WHERE Codigo = ?"),
                                             {CodigoCliente}));
    // The mailbox in the customer's connection string takes precedence, and the CIF is the
    // destination when that is blank.
    const QString destino = buzon.trimmed().isEmpty() ? CIFCliente.trimmed() : buzon.trimmed();
    const QString manifiesto = zn.GetManifestZoveNet(QStringLiteral("EDI_EDIVERSA"), Archivo, destino, {}, {}, {}, {});
    QString error;
    // The convention is reversed here: an empty return from the sending function means failure. A
    // general message stands in when it gives no error text, since returning empty would read as
    // success.
    if (zn.EnviarArchivoZoveNet(Archivo, manifiesto, error).isEmpty())
        return error.isEmpty() ? QStringLiteral("La plataforma Zove Net no ha aceptado el archivo") : error;
    return {};
}
