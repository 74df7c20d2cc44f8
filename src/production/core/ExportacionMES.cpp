// The export of a manufacturing order to the MES, record by record, with its log.
#include "production/core/ExportacionMES.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "production/core/TMDProduccion.h"

namespace
{

// Goes into the recordState column of references, order and phases alike.
const QString kEstadoRegistroMES = QStringLiteral("OP");

// One record together with the identity it is logged under. The whole list is built before
// anything is sent, so a query that fails while collecting leaves the MES untouched.
struct TRegistroMES
{
    QString Tabla;   // the MES's table
    QString Tipo;    // LOGMES.TipoRegistro
    // Phases carry the order's number here, not their sequence, so all the phases of an order
    // share one IdRegistro in LOGMES.
    QString Id;      // LOGMES.IdRegistro
    TColumnasMES Columnas;
};

// Writes the LOGMES row of one exchange in its own transaction, so the rows of earlier records
// stay when a later one fails. A failed exchange never gets here, so anything not accepted is a
// refusal and is logged as "Incorrecta" with the MES's answer.
bool EscribirLog(TSqlConnection& c, TXOQDatabase* Db, const TRegistroMES& r, const TRespuestaMES& Respuesta,
                 QString& Error)
{
    const bool aceptado = Respuesta.Estado == TRespuestaMES::Aceptado;
    const QDate hoy = Reloj::Hoy();
    TTransaccion transaccion(Db);
    TNumeracion numeracion(c);
    // Kept outside the lambda because later attempts count on from the number the first one got.
    qint64 primero = 0;
    const auto escrito = TNumeracion::InsertarConReintento(
        [&](int intento) {
            if (intento == 0)
                primero = numeracion.Siguiente(QStringLiteral("LOGMES"), QStringLiteral("Id"));
            // With 500 as the first number, the next attempts try 501 and 502. A number of 0 or
            // less is returned as it is, since adding the attempt could turn it into one that
            // looks valid.
            return primero <= 0 ? primero : primero + intento;
        },
        [&](qint64 id) {
            // The day is read once, so Fecha (at midnight) and Hora (with the time) hold the same
            // date even if midnight passes in between. Respuesta is null for an accepted record.
            return c.Execute(QStringLiteral("INSERT INTO LOGMES (Id, TipoRegistro, IdRegistro, Situacion, Fecha, Hora,"
                                            " Respuesta) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {id, r.Tipo, r.Id, aceptado ? QStringLiteral("Correcta") : QStringLiteral("Incorrecta"),
                              QDateTime(hoy, QTime(0, 0)), QDateTime(hoy, QTime::currentTime()),
                              aceptado ? QVariant() : QVariant(Respuesta.Texto)});
        },
        10);
    if (!escrito.Ok()) {
        Error = escrito.Motivo();
        return transaccion.Fallar();
    }
    return transaccion.Confirmar();
}

// Serves the order's article and its components alike, so both are logged under the type
// "Articulo".
TRegistroMES Referencia(const QString& Codigo, const QString& Descripcion)
{
    return {QStringLiteral("ManufacturingReference"), QStringLiteral("Articulo"), Codigo,
            {{QStringLiteral("manufacturingReference"), Codigo},
             {QStringLiteral("manufacturingReferenceName"), Descripcion},
             {QStringLiteral("recordState"), kEstadoRegistroMES}}};
}

} // namespace

TConfiguracionMES TConfiguracionMES::Leer(const QString& Texto)
{
    const QHash<QString, QString> v = ValoresClave(Texto);
    // Names are looked up case-folded and values trimmed. A missing name gives an empty text, not
    // an error.
    auto valor = [&](const char* nombre) { return v.value(QString::fromLatin1(nombre).toCaseFolded()).trimmed(); };
    TConfiguracionMES c;
    c.Url = valor("Url");
    c.Company = valor("Company");
    c.Usuario = valor("Usuario");
    // Only "SI", in upper or lower case, turns it on; a missing or different value leaves it off.
    c.LogActivado = valor("LogActivado").toUpper() == QLatin1String("SI");
    c.SecuenciaAExportar = valor("SecuenciaAExportar");
    c.Texto = Texto;
    return c;
}

int SegundosPorPiezaMES(double TiempoEjecucion)
{
    // The value is divided into 3600, so it acts as units per hour: 120 gives 30 seconds, and 7
    // gives 514 (514.28 cut off). The test for 0 avoids a division by zero.
    return TiempoEjecucion == 0 ? 0 : int(3600 / TiempoEjecucion);
}

// Works in two stages: it gathers the references, the order and the phases in that order, then
// sends them one at a time. The sending has no transaction around it, so records already sent
// remain with the MES when the export stops half way.
TResultadoExportacionMES ExportarOrdenMES(TMDProduccion& Produccion, int NumeroOrden, TClienteMES& Cliente,
                                          const TOpcionesExportacionMES& Opciones)
{
    TResultadoExportacionMES resultado;
    // Marks the shared result instead of making a new one, so Enviados and Respuesta still tell
    // how far the export got before it failed.
    auto fallo = [&](const QString& Error) {
        resultado.Ok = false;
        resultado.Error = Error;
        return resultado;
    };
    TSqlConnection& c = Produccion.Conexion();
    const TConfiguracionMES cfg = TConfiguracionMES::Leer(TextoValor(Produccion.Parametro(QStringLiteral("CfgMES"))));
    // The inner join also drops an order whose article is not in ARTICULO, which is then reported
    // as a missing order.
    const TSqlResult orden = c.Execute(QStringLiteral("SELECT O.Descripcion, O.CodigoArticulo, A.Descripcion, O.Cantidad"
                                                      " FROM ORDEN O JOIN ARTICULO A ON O.CodigoArticulo = A.Codigo"
                                                      " WHERE O.Numero = ?"),
                                       {NumeroOrden});
    if (!orden.ok)
        return fallo(orden.error);
    // A missing order used to go with empty values: nothing is sent for it.
    if (orden.rows.isEmpty())
        return fallo(QStringLiteral("¡No existe la Orden de Fabricación!"));
    const QString numero = QString::number(NumeroOrden);
    const QString descripcionOrden = TextoValorRecortado(orden.rows[0][0]);
    const QString articulo = TextoValorRecortado(orden.rows[0][1]);
    const QString descripcionArticulo = TextoValorRecortado(orden.rows[0][2]);
    const QString cantidad = ValorATexto(orden.rows[0][3]);

    // References go first because the order record names the article by its code.
    QVector<TRegistroMES> registros{Referencia(articulo, descripcionArticulo)};
    const TSqlResult componentes = c.Execute(
        QStringLiteral("SELECT C.CodigoComponente, C.Descripcion FROM CORDEN C WHERE C.NumeroOrden = ?"), {NumeroOrden});
    if (!componentes.ok)
        return fallo(componentes.error);
    for (const auto& f : componentes.rows)
        registros << Referencia(TextoValorRecortado(f[0]), TextoValorRecortado(f[1]));
    // The order's name is the article's description; the order's own text goes into the
    // description column. Its duration is a fixed 0, as times are given phase by phase.
    registros << TRegistroMES{QStringLiteral("ManufacturingOrder"), QStringLiteral("Orden"), numero,
                              {{QStringLiteral("manufacturingOrder"), numero},
                               {QStringLiteral("manufacturingOrderName"), descripcionArticulo},
                               {QStringLiteral("manufacturingOrderDescription"), descripcionOrden},
                               {QStringLiteral("manufacturingReference"), articulo},
                               {QStringLiteral("standardProdDuration"), QStringLiteral("0")},
                               {QStringLiteral("plannedQuantity"), cantidad},
                               {QStringLiteral("manufacturingState"), SituacionesProduccion::kAbierta},
                               {QStringLiteral("recordState"), kEstadoRegistroMES}}};

    QString sqlOperaciones = QStringLiteral("SELECT OO.Descripcion, OO.TiempoEjecucionPrev, OO.CodigoProceso,"
                                            " OO.NumeroSecuencia FROM OORDEN OO WHERE OO.NumeroOrden = ?");
    QVariantList valores{NumeroOrden};
    // With "20" only the operation of sequence 20 becomes a phase. References and order are sent
    // in either case, even if no operation matches.
    if (!cfg.SecuenciaAExportar.isEmpty()) {
        sqlOperaciones += QStringLiteral(" AND OO.NumeroSecuencia = ?");
        valores << int(TextoANumero(cfg.SecuenciaAExportar));
    }
    const TSqlResult operaciones = c.Execute(sqlOperaciones + QStringLiteral(" ORDER BY OO.NumeroSecuencia"), valores);
    if (!operaciones.ok)
        return fallo(operaciones.error);
    for (const auto& op : operaciones.rows) {
        // A process centre may stand in several groups: the one of the category counts.
        const TSqlResult grupo = c.Execute(
            QStringLiteral("SELECT MIN(G.Codigo) FROM GRANALIS G WHERE G.CategoriaGrupo = ? AND G.Codigo IN"
                           " (SELECT T.GrupoAnalisis FROM GRANTAB T WHERE T.NombreTabla = 'PROCESO'"
                           " AND T.ClaveTabla = ?)"),
            {Opciones.CategoriaProceso, TextoValorRecortado(op[2])});
        // MIN without a GROUP BY returns one row even when no group matches, with a null code, so
        // a centre without a group does not stop the export.
        if (!grupo.ok)
            return fallo(grupo.error);
        const double tiempo = NumeroValor(op[1]);
        // The execution time goes out in two forms: as stored in standardProdRate and as whole
        // seconds in standardProdDuration, so 120 is sent as 120 and 30.
        registros << TRegistroMES{QStringLiteral("ManufacturingPhase"), QStringLiteral("Operaciones"), numero,
                                  {{QStringLiteral("manufacturingOrder"), numero},
                                   {QStringLiteral("manufacturingPhase"), TextoValor(op[3])},
                                   {QStringLiteral("manufacturingPhaseName"), descripcionArticulo},
                                   {QStringLiteral("manufacturingPhaseDescription"), TextoValorRecortado(op[0])},
                                   {QStringLiteral("workplaceGroup"), TextoValorRecortado(grupo.rows.value(0).value(0))},
                                   {QStringLiteral("standardProdDuration"), QString::number(SegundosPorPiezaMES(tiempo))},
                                   {QStringLiteral("standardProdRate"), ValorATexto(op[1])},
                                   {QStringLiteral("plannedQuantity"), cantidad},
                                   {QStringLiteral("manufacturingState"), SituacionesProduccion::kAbierta},
                                   {QStringLiteral("recordState"), kEstadoRegistroMES}}};
    }

    for (int i = 0; i < registros.size(); ++i) {
        // Not asked before the first record, so an export that reaches this loop attempts at least
        // one. Cancelling ends as a failure, with the records sent so far still counted.
        if (i > 0 && Opciones.Cancelado && Opciones.Cancelado())
            return fallo(QStringLiteral("Exportación cancelada por el usuario."));
        const TRegistroMES& r = registros[i];
        if (Opciones.Progreso)
            Opciones.Progreso(r.Tabla, i + 1);
        const TRespuestaMES respuesta = Cliente.GrabarDatosMES(cfg, r.Tabla, r.Columnas);
        // A failed exchange ends the export; the failing record is not logged.
        if (respuesta.Estado == TRespuestaMES::Fallo)
            return fallo(respuesta.Texto);
        QString error;
        // Turns an exception from the log into a failed result. By then the MES already has the
        // record, though Enviados does not count it.
        try {
            if (!EscribirLog(c, Produccion.Database(), r, respuesta, error))
                return fallo(error);
        } catch (const std::exception& e) {
            return fallo(QString::fromUtf8(e.what()));
        }
        // A refused record counts as sent too, and the export goes on with the next one.
        ++resultado.Enviados;
        // Overwritten by each record: if the second is refused and the third accepted, this ends
        // up empty and only LOGMES keeps the refusal.
        resultado.Respuesta = respuesta.Estado == TRespuestaMES::Aceptado ? QString() : respuesta.Texto;
    }
    return resultado;
}
