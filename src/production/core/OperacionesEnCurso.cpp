/*
 * Builds and runs the enquiry of operations in progress, and starts or finishes an operation from
 * one of its rows. Leer takes one statement with its bound values from Sentencia, names the
 * returned columns by position through Campos and hands each row to Calcular, which adds the
 * derived figures. The SQL fragments, the bound values and Campos therefore depend on one common
 * order and must be changed together. CambiarEstadoOperacion starts from such a row, puts its
 * questions first and leaves the writing to GenerarPartePorDefecto of TMDProduccion.
 */
#include "production/core/OperacionesEnCurso.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "production/core/TMDProduccion.h"
#include "platform/base/Reloj.h"

#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace
{

// These columns pair one to one with those of kCamposAlternativas, because UNION ALL matches its
// branches by position. The constant Linea 0 marks the operation itself, which Calcular relies on.
const QString kCamposPrincipales = QStringLiteral(
    "OO.NumeroOrden, OO.NumeroSecuencia, 0 AS Linea, OO.CodigoComponente, A.Descripcion AS DescripcionComponente, "
    "OO.NumeroOperacion, OO.CodigoProceso, OO.Descripcion, OO.DescripcionAmpliada, OO.Cantidad, "
    "OO.TiempoPreparacionPrev, OO.TiempoEjecucionPrev, OO.CodigoOperario, OO.Observaciones, OO.UnidadTiempo, "
    "OO.TipoOperacion, OO.PorcentajeDefectuosas, OO.OperacionCronometrada, OO.SituacionOrden, OO.CodigoGama, "
    "OO.Tarifa");
// The alternative's own columns over its operation's quantity, component and situation.
const QString kCamposAlternativas = QStringLiteral(
    "OA.NumeroOrden, OA.NumeroSecuencia, OA.Linea, OO.CodigoComponente, A.Descripcion AS DescripcionComponente, "
    "OO.NumeroOperacion, OA.CodigoProceso, OA.Descripcion, OA.DescripcionAmpliada, OO.Cantidad, "
    "OA.TiempoPreparacionPrev, OA.TiempoEjecucionPrev, OA.CodigoOperario, OA.Observaciones, OA.UnidadTiempo, "
    "OA.TipoOperacion, OA.PorcentajeDefectuosas, OA.OperacionCronometrada, OO.SituacionOrden, OA.CodigoGama, "
    "OA.Tarifa");
// Ends in a comma on purpose: each branch puts its own NumeroSecuenciaOpAlt expression between
// this fragment and kCamposFinales. The S columns exist only when kSituacion is joined.
const QString kCamposComunes = QStringLiteral(
    ", O.Descripcion AS DescripcionOrden, C.Nombre AS NombreCliente, O.NumeroPedido, O.Fecha AS FechaOrden, "
    "O.FechaEntrega, S.CantidadTerminada, S.CantidadDefectuosas, S.CantidadRecuperable, S.TiempoPreparacion, "
    "S.TiempoEjecucion, S.TiempoOperario, O.CodigoRuta, O.Version, S.GradoAvance, ");
// Both come from window functions inside kSituacion, which is limited by order number alone. The
// previous operation and the first sequence are therefore right even when the component, process
// or degree conditions hide those operations from the result.
const QString kCamposFinales = QStringLiteral(", S.CantidadTerminadaOpAnt, S.PrimeraSecuencia");
// Every operation of the selected orders with its parts summed once (counted pieces; all the
// times; the highest degree, "0" without parts), what the operation of the same order with the
// nearest lower sequence finished, the order's first sequence and whether it has alternatives.
const QString kSituacion = QStringLiteral(
    " INNER JOIN (SELECT T.NumeroOrden, T.NumeroSecuencia, COALESCE(P.CantidadTerminada, 0) AS CantidadTerminada, "
    "COALESCE(P.CantidadDefectuosas, 0) AS CantidadDefectuosas, COALESCE(P.CantidadRecuperable, 0) AS "
    "CantidadRecuperable, COALESCE(P.TiempoPreparacion, 0) AS TiempoPreparacion, COALESCE(P.TiempoEjecucion, 0) AS "
    "TiempoEjecucion, COALESCE(P.TiempoOperario, 0) AS TiempoOperario, COALESCE(P.GradoAvance, '0') AS GradoAvance, "
    "COALESCE(LAG(P.CantidadTerminada) OVER (PARTITION BY T.NumeroOrden ORDER BY T.NumeroSecuencia), 0) AS "
    "CantidadTerminadaOpAnt, MIN(T.NumeroSecuencia) OVER (PARTITION BY T.NumeroOrden) AS PrimeraSecuencia, "
    "X.NumeroSecuencia AS NumeroSecuenciaOpAlt FROM OORDEN T "
    "LEFT JOIN (SELECT NumeroOrden, NumeroSecuencia, "
    "SUM(CASE WHEN PiezasContables = 'SI' THEN CantidadTerminada ELSE 0 END) AS CantidadTerminada, "
    "SUM(CASE WHEN PiezasContables = 'SI' THEN CantidadDefectuosas ELSE 0 END) AS CantidadDefectuosas, "
    "SUM(CASE WHEN PiezasContables = 'SI' THEN CantidadRecuperable ELSE 0 END) AS CantidadRecuperable, "
    "SUM(TiempoPreparacion) AS TiempoPreparacion, SUM(TiempoEjecucion) AS TiempoEjecucion, "
    "SUM(TiempoOperario) AS TiempoOperario, MAX(GradoAvance) AS GradoAvance FROM PARTE "
    "WHERE NumeroOrden >= ? AND NumeroOrden <= ? GROUP BY NumeroOrden, NumeroSecuencia) P "
    "ON P.NumeroOrden = T.NumeroOrden AND P.NumeroSecuencia = T.NumeroSecuencia "
    "LEFT JOIN (SELECT DISTINCT NumeroOrden, NumeroSecuencia FROM OORDALT WHERE NumeroOrden >= ? AND "
    "NumeroOrden <= ?) X ON X.NumeroOrden = T.NumeroOrden AND X.NumeroSecuencia = T.NumeroSecuencia "
    "WHERE T.NumeroOrden >= ? AND T.NumeroOrden <= ?) S "
    "ON S.NumeroOrden = OO.NumeroOrden AND S.NumeroSecuencia = OO.NumeroSecuencia");
// The article and the customer are outer joins, so an operation still shows when its component or
// its order's customer has no record; only the order itself is required.
const QString kDesde = QStringLiteral(
    " FROM OORDEN OO INNER JOIN ORDEN O ON O.Numero = OO.NumeroOrden "
    "LEFT OUTER JOIN ARTICULO A ON A.Codigo = OO.CodigoComponente "
    "LEFT OUTER JOIN CLIENTE C ON C.Codigo = O.CodigoCliente");

// A "to" of only z's stands for "every code": codes above "z" (accented capitals, "~") are in.
bool HastaAbierto(const QString& Hasta)
{
    // At least one z is required: "zzz" and "ZZ" are open, while "z1" is an ordinary upper bound.
    static const QRegularExpression zetas(QStringLiteral("^[zZ]+$"));
    return zetas.match(Hasta).hasMatch();
}

// An empty optional keeps unreadable text apart from a genuine 0: " 15 " gives 15, "15a" gives
// nothing.
std::optional<qint64> EnteroLista(const QString& Texto)
{
    bool ok = false;
    const qint64 n = Texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

double Num(const QVariantMap& Fila, const char* Campo)
{
    return NumeroValor(Fila.value(QString::fromLatin1(Campo)));
}

} // namespace

// Reads the first two fields of the first three non-empty lines. "10|20|0|999999999" gives orders
// 10 to 20; the lowest and highest limits after them are not read.
std::optional<TRangosOperacionesCurso> TRangosOperacionesCurso::Leer(const QString& Lista)
{
    const QStringList lineas = Lista.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
    if (lineas.size() < 3)
        return std::nullopt;
    QList<QStringList> partes;
    for (int i = 0; i < 3; ++i) {
        // Unlike the line split above, this one keeps empty fields, so "|ABC||zzz" yields an empty
        // "from" and "ABC" as "to" instead of shifting the values.
        partes << lineas[i].split(QLatin1Char('|'));
        if (partes.back().size() < 2)
            return std::nullopt;
    }
    TRangosOperacionesCurso r;
    // Only the order range has to be numeric; components and processes are kept as text exactly as
    // they come, blanks included.
    const auto desde = EnteroLista(partes[0][0]), hasta = EnteroLista(partes[0][1]);
    if (!desde || !hasta)
        return std::nullopt;
    r.DesdeOrden = *desde;
    r.HastaOrden = *hasta;
    r.DesdeComponente = partes[1][0];
    r.HastaComponente = partes[1][1];
    r.DesdeProceso = partes[2][0];
    r.HastaProceso = partes[2][1];
    return r;
}

// Writes the form Leer reads back. The third and fourth fields are fixed limits, not part of the
// selection; the default order range gives "0|999999999|0|999999999".
QString TRangosOperacionesCurso::Texto() const
{
    const QString z30(30, QLatin1Char('z')), z8(8, QLatin1Char('z'));
    return QStringList{QStringLiteral("%1|%2|0|999999999").arg(DesdeOrden).arg(HastaOrden),
                       DesdeComponente + QLatin1Char('|') + HastaComponente + QStringLiteral("||") + z30,
                       DesdeProceso + QLatin1Char('|') + HastaProceso + QStringLiteral("||") + z8}
        .join(QStringLiteral("\r\n"));
}

TOperacionesEnCurso::TOperacionesEnCurso(TSqlConnection& Conexion, TModuloDatos* Modulo)
    : m_conexion(Conexion)
    , m_modulo(Modulo)
{
}

// Position i names column i of the statement, whatever its SQL alias: the parts' TiempoPreparacion
// arrives as TiempoPreparacionReal. Adding or moving a column means changing both branches, this
// list and the index 34 used in Leer.
const QStringList& TOperacionesEnCurso::Campos()
{
    static const QStringList campos = {
        "NumeroOrden",       "NumeroSecuencia",     "Linea",                 "CodigoComponente",
        "DescripcionComponente", "NumeroOperacion", "CodigoProceso",         "Descripcion",
        "DescripcionAmpliada", "Cantidad",          "TiempoPreparacionPrev", "TiempoEjecucionPrev",
        "CodigoOperario",    "Observaciones",       "UnidadTiempo",          "TipoOperacion",
        "PorcentajeDefectuosas", "OperacionCronometrada", "SituacionOrden",  "CodigoGama",
        "Tarifa",            "DescripcionOrden",    "NombreCliente",         "NumeroPedido",
        "FechaOrden",        "FechaEntrega",        "CantidadTerminada",     "CantidadDefectuosas",
        "CantidadRecuperable", "TiempoPreparacionReal", "TiempoEjecucion",   "TiempoOperarioReal",
        "CodigoRuta",        "Version",             "GradoAvance",           "NumeroSecuenciaOpAlt",
        "CantidadTerminadaOpAnt", "PrimeraSecuencia"};
    return campos;
}

// Composes the text and its values side by side: the conditions gather in c and their values in v,
// pushed in the same order, since the markers are matched by position.
TSentenciaOperacionesCurso TOperacionesEnCurso::Sentencia(const TSeleccionOperacionesCurso& S) const
{
    TSentenciaOperacionesCurso s;
    const TRangosOperacionesCurso& r = S.Rangos;
    QStringList situaciones;
    if (S.Abiertas)
        situaciones << QStringLiteral("Abierta");
    if (S.Cerradas)
        situaciones << QStringLiteral("Cerrada");
    QStringList grados;
    for (int g = 0; g < 4; ++g)
        if (S.Grado[g])
            grados << QString::number(g);
    // The statement is still completed with "1 <> 1" in this case, so it stays valid SQL; Leer
    // looks at this flag and does not run it.
    s.Vacia = situaciones.isEmpty() || grados.isEmpty();

    // The groups' joins and conditions arrive as text and no values are added for them, so the
    // marker count does not depend on them.
    QString join, whereGA;
    if (m_modulo && !S.GruposAnalisis.trimmed().isEmpty())
        m_modulo->AsignaCondicionesSQLGA(S.GruposAnalisis, QStringLiteral("ARTICULO=OO.CodigoComponente"), join,
                                         whereGA);
    // One branch's conditions and their values (the same for both branches).
    QStringList c;
    QVariantList v;
    if (!whereGA.trimmed().isEmpty())
        c << "(" + whereGA.trimmed() + ")";
    if (situaciones.isEmpty()) {
        c << QStringLiteral("1 <> 1");
    } else {
        c << QStringLiteral("OO.SituacionOrden IN (") + QStringList(situaciones.size(), QStringLiteral("?")).join(", ") + ")";
        for (const QString& t : situaciones)
            v << t;
    }
    // Always present, so the WHERE clause never ends up empty.
    c << QStringLiteral("OO.NumeroOrden >= ?") << QStringLiteral("OO.NumeroOrden <= ?");
    v << r.DesdeOrden << r.HastaOrden;
    // An empty "from" is every code (an empty text may reach the engine as a null).
    const auto rango = [&](const QString& Columna, const QString& Desde, const QString& Hasta) {
        if (!Desde.isEmpty()) {
            c << Columna + QStringLiteral(" >= ?");
            v << Desde;
        }
        // An open upper end adds neither condition nor value. With "A" to "zzz" only ">= ?"
        // remains, bound to "A".
        if (!HastaAbierto(Hasta)) {
            c << Columna + QStringLiteral(" <= ?");
            v << Hasta;
        }
    };
    // Both ranges look at the operation, also in the alternatives' branch: an alternative shows
    // when its operation's process is in range, whatever its own process is.
    rango(QStringLiteral("OO.CodigoComponente"), r.DesdeComponente, r.HastaComponente);
    rango(QStringLiteral("OO.CodigoProceso"), r.DesdeProceso, r.HastaProceso);
    // With all four degrees chosen no condition is added. With degrees 0 and 2 it becomes
    // "S.GradoAvance IN (?, ?)", bound to the texts "0" and "2".
    if (grados.isEmpty()) {
        c << QStringLiteral("1 <> 1");
    } else if (grados.size() < 4) {
        c << QStringLiteral("S.GradoAvance IN (") +
                 QStringList(grados.size(), QStringLiteral("?")).join(", ") + ")";
        for (const QString& g : grados)
            v << g;
    }
    // Three pairs, one for each order range inside kSituacion: the parts, the alternatives and the
    // operations.
    const QVariantList valoresSituacion{r.DesdeOrden, r.HastaOrden, r.DesdeOrden, r.HastaOrden, r.DesdeOrden,
                                        r.HastaOrden};
    const QString donde = join + " WHERE " + c.join(QStringLiteral(" AND "));
    s.Sql = "SELECT " + kCamposPrincipales + kCamposComunes + "S.NumeroSecuenciaOpAlt" + kCamposFinales + kDesde +
            kSituacion + donde;
    // kSituacion stands before the WHERE clause, so its six values must precede those of the
    // conditions.
    s.Valores = valoresSituacion + v;
    if (S.Alternativas) {
        // The alternatives' branch repeats the joins and conditions, so the whole value list is
        // appended a second time. An alternative shows the sums of its operation, as S is joined
        // by order and sequence only.
        s.Sql += " UNION ALL SELECT " + kCamposAlternativas + kCamposComunes + "0 AS NumeroSecuenciaOpAlt" +
                 kCamposFinales + kDesde +
                 " INNER JOIN OORDALT OA ON OA.NumeroOrden = OO.NumeroOrden AND OA.NumeroSecuencia = OO.NumeroSecuencia" +
                 kSituacion + donde;
        s.Valores += valoresSituacion + v;
    }
    s.Sql += QStringLiteral(" ORDER BY 1, 2, 3");
    return s;
}

// An empty selection returns no rows with Ok true, so a caller can tell "nothing chosen" from a
// statement that failed.
QList<QVariantMap> TOperacionesEnCurso::Leer(const TSeleccionOperacionesCurso& Seleccion, bool* Ok) const
{
    const TSentenciaOperacionesCurso s = Sentencia(Seleccion);
    if (Ok)
        *Ok = true;
    QList<QVariantMap> filas;
    if (s.Vacia)
        return filas;
    const TSqlResult r = m_conexion.Execute(s.Sql, s.Valores);
    if (Ok)
        *Ok = r.ok;
    for (const auto& v : r.rows) {
        QVariantMap f;
        for (int i = 0; i < Campos().size() && i < v.size(); ++i)
            f.insert(Campos()[i], v[i]);
        // Position 34 is GradoAvance in Campos. A blank degree becomes "0", so that the
        // comparisons of CambiarEstadoOperacion get a digit.
        f.insert(QStringLiteral("GradoAvance"), TextoValorRecortado(v[34]).isEmpty() ? QStringLiteral("0")
                                                                                    : TextoValorRecortado(v[34]));
        Calcular(f, Seleccion.VerDesviacion);
        filas << f;
    }
    return filas;
}

// Needs the names given by Campos already in the map, and adds its results to that same map.
void TOperacionesEnCurso::Calcular(QVariantMap& f, bool VerDesviacion)
{
    const bool principal = VarianteAEntero(f.value(QStringLiteral("Linea"))) == 0;
    const QVariant alt = f.value(QStringLiteral("NumeroSecuenciaOpAlt"));
    // Only the operation's own row can say "SI". The alternatives carry a constant 0 in that
    // column, which is not null, so the test on Linea is what keeps them out.
    f.insert(QStringLiteral("TieneOpAlt"), principal && !alt.isNull() && alt.isValid() ? QStringLiteral("SI") : QString());
    const double terminada = Num(f, "CantidadTerminada"), tiempo = Num(f, "TiempoEjecucion"),
                 cantidad = Num(f, "Cantidad");
    // For "P/Hora" the actual figure is a rate: 120 pieces in 1.5 hours give 80. For other units
    // it is the total time reported. Without time it stays 0, which also avoids the division by
    // zero.
    double real = 0;
    if (tiempo != 0)
        real = TextoValorRecortado(f.value(QStringLiteral("UnidadTiempo"))) == QLatin1String("P/Hora")
                   ? Redondear(2, terminada / tiempo)
                   : tiempo;
    f.insert(QStringLiteral("TiempoEjecucionReal"), real);
    // The planned rejects are a percentage of the quantity: 5 % of 200 is 10.
    const double defPrev = Num(f, "PorcentajeDefectuosas") / 100 * cantidad;
    f.insert(QStringLiteral("CantidadDefectuosasPrev"), defPrev);
    f.insert(QStringLiteral("CantidadDesv"), cantidad - terminada);
    f.insert(QStringLiteral("CantidadDefectuosasDesv"), defPrev - Num(f, "CantidadDefectuosas"));
    f.insert(QStringLiteral("CantidadRecuperableDesv"), 0 - Num(f, "CantidadRecuperable"));
    const bool primera =
        VarianteAEntero(f.value(QStringLiteral("NumeroSecuencia"))) == VarianteAEntero(f.value(QStringLiteral("PrimeraSecuencia")));
    // With 100 planned, 60 finished by the previous operation and 30 by this one, 30 are pending,
    // as only 60 have arrived. The first operation has nothing before it and counts from the plan:
    // 70, as it does with VerDesviacion.
    const double pendiente =
        VerDesviacion || primera ? cantidad - terminada : Num(f, "CantidadTerminadaOpAnt") - terminada;
    // Finishing more than was available gives a negative difference, which shows as 0;
    // CantidadDesv keeps its sign.
    f.insert(QStringLiteral("CantidadPte"), std::max(0.0, pendiente));
    f.insert(QStringLiteral("TiempoPreparacionDesv"), Num(f, "TiempoPreparacionPrev") - Num(f, "TiempoPreparacionReal"));
    f.insert(QStringLiteral("TiempoEjecucionDesv"), Num(f, "TiempoEjecucionPrev") - real);
}

// Every refusal or cancelled question returns before GenerarPartePorDefecto is called, so the
// order of the questions decides only what the user sees.
bool TOperacionesEnCurso::CambiarEstadoOperacion(TMDProduccion& Produccion, const QVariantMap& Fila, bool Finalizar)
{
    const QString grado = TextoValorRecortado(Fila.value(QStringLiteral("GradoAvance")));
    QString modo;
    if (Finalizar) {
        if (grado == QLatin1String("3")) {
            MensajeInformacion(QStringLiteral("Esta operación ya está finalizada"));
            return false;
        }
        if (!Confirmado(QStringLiteral("¿Está seguro de querer finalizar la operación en la situación actual?")))
            return false;
        modo = Confirmado(QStringLiteral("¿Desea finalizar la operacion con datos estándar?"))
                   ? QStringLiteral("Finalizar Operacion con Datos Standard")
                   : QStringLiteral("Finalizar Operacion");
    } else {
        // The degrees are compared as text, which orders single digits correctly; a blank degree
        // sorts below "1" and may be started.
        if (grado >= QLatin1String("1")) {
            MensajeInformacion(QStringLiteral("Esta operación ya está iniciada"));
            return false;
        }
        if (!Confirmado(QStringLiteral("¿Está seguro de querer iniciar la operación con Grado de Avance = 1?")))
            return false;
        modo = QStringLiteral("Iniciar Operacion");
    }
    int operario = 0;
    // An external operation skips the question and goes on with operator 0. The others propose the
    // row's operator or, when that is blank or "0", the OperarioPorDefecto parameter.
    if (TextoValorRecortado(Fila.value(QStringLiteral("TipoOperacion"))) != QLatin1String("Externa")) {
        QString respuesta = TextoValorRecortado(Fila.value(QStringLiteral("CodigoOperario")));
        if (respuesta.isEmpty() || respuesta == QLatin1String("0"))
            respuesta = TextoValorRecortado(Produccion.Parametro(QStringLiteral("OperarioPorDefecto")));
        MensajePeticion(QStringLiteral("Introduzca el Código de Operario al que desea asignar el parte: "), respuesta);
        if (respuesta.trimmed().isEmpty())
            return false;
        // Text that is no integer never reaches the database; it ends in the same warning as a
        // code with no operator.
        const std::optional<qint64> codigo = EnteroLista(respuesta);
        const TSqlResult r = codigo ? m_conexion.Execute(QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo = ?"),
                                                         {*codigo})
                                    : TSqlResult();
        if (!codigo || !r.ok || r.rows.isEmpty()) {
            MensajeAviso(QStringLiteral("¡No existe el operario!"));
            return false;
        }
        operario = int(*codigo);
    }
    // Day and time travel as separate values: hoy is today at midnight, ahora the current time on
    // the empty date. Both pairs are equal, so the part starts and ends at the same moment.
    const QDateTime hoy(Reloj::Hoy(), QTime(0, 0));
    const QDateTime ahora(FechaVacia().date(), QTime::currentTime());
    return Produccion.GenerarPartePorDefecto(operario, VarianteAEntero(Fila.value(QStringLiteral("NumeroOrden"))),
                                             VarianteAEntero(Fila.value(QStringLiteral("NumeroSecuencia"))), hoy, ahora,
                                             hoy, ahora, modo);
}
