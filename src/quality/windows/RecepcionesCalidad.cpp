/*
 * Links goods receipts to their inspection reports through the text in INSPECC.NumeroDocumento,
 * which is receipt and line, or the receipt number alone for a report of the whole receipt. The
 * quality parameter is read again at each decision that depends on it, so a change takes effect
 * without reinstalling. Questions to the user and checks for finished reports come before any
 * deletion, and production's engine does the deleting and generating.
 */
#include "quality/windows/RecepcionesCalidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "production/core/InformesInspeccion.h"
#include "production/core/TMDProduccion.h"
#include "quality/TMDCalidad.h"

namespace
{
QString DocumentoLineaRecepcion(int NumeroRegistro, int Linea)
{
    return QString::number(NumeroRegistro) + QLatin1Char('/') + QString::number(Linea);
}

QString GeneraInformesRecepcion(TXOQDatabase* Database)
{
    return TMDCalidad(Database).Parametros().GenerarInfInspRecepcion;
}

// One row is enough to answer, hence the LIMIT; a failed query gives false, as when there is no
// report.
bool TieneInformeRecepcion(TXOQDatabase* Database, const QString& Documento, bool SoloTerminados)
{
    const TSqlResult r = Database->Conexion().Execute(
        QStringLiteral("SELECT NumeroInforme FROM INSPECC WHERE NumeroDocumento = ?") +
            (SoloTerminados ? QStringLiteral(" AND Estado = 'Terminado'") : QString()) +
            QStringLiteral(" LIMIT 1"),
        {Documento});
    return r.ok && !r.rows.isEmpty();
}

bool ConfirmadoRecepcion(const QString& Pregunta)
{
    QString respuesta;
    // Any answer other than the exact "SI" counts as a refusal.
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}
} // namespace

void TRecepcionesCalidad::Instalar()
{
    TServicioRecepciones::Calidad() = std::make_shared<TRecepcionesCalidad>();
}

// The text goes unchanged to the engine as its options, and an empty one is how the other methods
// recognise that receipts generate no reports. "OP" gives the same two options as "SI" plus
// Opcional.
QString TRecepcionesCalidad::OpcionesGeneracion(const QString& GenerarInfInspRecepcion)
{
    if (GenerarInfInspRecepcion == QLatin1String("SI"))
        return QStringLiteral("Generar,Cumplimentar por Frecuencia");
    if (GenerarInfInspRecepcion == QLatin1String("OP"))
        return QStringLiteral("Generar,Cumplimentar por Frecuencia,Opcional");
    return {};
}

bool TRecepcionesCalidad::PermiteEliminarLinea(TXOQDatabase* Database, int NumeroRegistro,
                                               int Linea, QString& Error)
{
    const QString documento = DocumentoLineaRecepcion(NumeroRegistro, Linea);
    // With generation off, INSPECC is not searched at all. A report that is not yet "Terminado"
    // does not hold the line back.
    if (OpcionesGeneracion(GeneraInformesRecepcion(Database)).isEmpty() ||
        !TieneInformeRecepcion(Database, documento, true))
        return true;
    Error = QStringLiteral("La línea de registro: ") + documento +
            QStringLiteral(
                " no puede eliminarse por tener Inspecciones asociadas que están Cumplimentadas.");
    return false;
}

bool TRecepcionesCalidad::EliminarInformesLinea(TXOQDatabase* Database, int NumeroRegistro,
                                                int Linea, QString& Error)
{
    const QString documento = DocumentoLineaRecepcion(NumeroRegistro, Linea);
    if (TMDProduccion(Database).EliminarInformeInspeccion(documento))
        return true;
    Error = QStringLiteral("¡ No se han podido eliminar los informes de inspección de ") +
            documento + QStringLiteral(" !");
    return false;
}

bool TRecepcionesCalidad::ConfirmarEliminarEntrada(TXOQDatabase* Database, int NumeroRegistro,
                                                   int Linea)
{
    if (Linea == 0 || GeneraInformesRecepcion(Database) != QLatin1String("SI") ||
        !TieneInformeRecepcion(Database, DocumentoLineaRecepcion(NumeroRegistro, Linea), false))
        return true;
    return ConfirmadoRecepcion(QStringLiteral(
        "Hay un Informe de Inspección asociado a la línea. Puede que desee eliminarlo "
        "previamente. ¿Desea continuar?"));
}

void TRecepcionesCalidad::LineaGrabada(TXOQDatabase* Database, const TLineaEntrada& Linea,
                                       bool Nueva)
{
    const QString opciones = OpcionesGeneracion(GeneraInformesRecepcion(Database));
    if (opciones.isEmpty())
        return;
    const QString documento = DocumentoLineaRecepcion(Linea.NumeroRegistro, Linea.Linea);
    TMDProduccion produccion(Database);
    // A new line goes straight to generation. A modified one must first pass the user's consent,
    // the check for finished reports and the deletion of the old ones, and stopping at any of
    // these leaves without generating.
    if (!Nueva) {
        if (!ConfirmadoRecepcion(QStringLiteral(
                "¡La entrada puede tener Informes de Inspección asociados!. ¿Desea generarlos de "
                "nuevo?. (Si contesta NO debería ajustarlos manualmente).")))
            return;
        // Tested after the consent and before the deletion, so a single finished report keeps all
        // the reports of the line as they are.
        if (TieneInformeRecepcion(Database, documento, true)) {
            MensajeInformacion(
                QStringLiteral("La línea tiene Inspecciones asociadas que están Cumplimentadas. "
                               "Deberá ajustarlas manualmenete."));
            return;
        }
        // The old reports go only when the new ones can follow.
        if (!produccion.EliminarInformeInspeccion(documento))
            return;
    }
    produccion.GenerarInformeInspeccion(documento, opciones);
}

namespace
{
int PrimerInforme(TSqlConnection& c, const QString& Documento)
{
    const TSqlResult r =
        c.Execute(QStringLiteral("SELECT MIN(NumeroInforme) FROM INSPECC WHERE NumeroDocumento = ?"), {Documento});
    // MIN returns one row even when nothing matches, holding a null that toInt turns into 0;
    // callers therefore read 0 as no report.
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0;
}
} // namespace

int TRecepcionesCalidad::InformeInspeccionLinea(TXOQDatabase* Database, int NumeroRegistro, int Linea, QString& Error)
{
    TSqlConnection& c = Database->Conexion();
    const TSqlResult lineas = c.Execute(
        QStringLiteral("SELECT Linea, CodigoArticulo FROM LENTRADA WHERE NumeroRegistro = ? ORDER BY Linea"),
        {NumeroRegistro});
    if (!lineas.ok || lineas.rows.isEmpty())
        return 0;
    QString articulo;
    bool distintas = lineas.rows.size() == 1;
    for (const QVariantList& f : lineas.rows) {
        if (f[0].toInt() == Linea)
            articulo = f[1].toString();
        distintas = distintas || f[1].toString() != lineas.rows.first()[1].toString();
    }
    // The article's text is read as a link: when it names a manufacturing order's operation, the
    // order and sequence are looked up in OORDEN, and a blank plan code counts as none.
    const TEnlaceInspeccion operacion = TEnlaceInspeccion::Leer(articulo);
    if (operacion.Tipo == TEnlaceInspeccion::TTipo::OF) {
        const TSqlResult gama =
            c.Execute(QStringLiteral("SELECT CodigoGama FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                      {operacion.Documento.toInt(), operacion.Linea.toInt()});
        if (!gama.ok || gama.rows.isEmpty() || gama.rows[0][0].toString().trimmed().isEmpty()) {
            Error = QStringLiteral("¡No existe una Gama de Control asociada a la operación exterior!");
            return 0;
        }
    }
    const QString registro = QString::number(NumeroRegistro);
    const QString documentoLinea = DocumentoLineaRecepcion(NumeroRegistro, Linea);
    // Looking up both documents before generating returns an existing report instead of asking for
    // another; the receipt's comes first.
    for (const QString& d : {registro, documentoLinea})
        if (const int n = PrimerInforme(c, d))
            return n;
    const QString documento = distintas ? documentoLinea : registro;
    TMDProduccion(Database).GenerarInformeInspeccion(documento, QStringLiteral("Generar"));
    // The number is read back from INSPECC, so the result is 0 if the engine left no report.
    return PrimerInforme(c, documento);
}
