#include "quality/windows/RecepcionesCalidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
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
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}
} // namespace

void TRecepcionesCalidad::Instalar()
{
    TServicioRecepciones::Calidad() = std::make_shared<TRecepcionesCalidad>();
}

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
    if (!Nueva) {
        if (!ConfirmadoRecepcion(QStringLiteral(
                "¡La entrada puede tener Informes de Inspección asociados!. ¿Desea generarlos de "
                "nuevo?. (Si contesta NO debería ajustarlos manualmente).")))
            return;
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
