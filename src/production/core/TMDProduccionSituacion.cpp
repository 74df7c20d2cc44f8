// The status of the operations of manufacturing orders, from their work parts.
#include "production/core/TMDProduccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "production/core/TMDProduccionExt.h"
#include "stock/TMDAlmacen.h"

namespace
{

// Tells ValorSituacion how to convert the value read for a field. PendienteRecibir is the
// exception: it has no column to convert and is answered by the warehouse object.
enum class TValorSituacion { Numero, Texto, Fecha, PendienteRecibir };

// Ties a field name that callers may request to the SQL that computes it. Expresion is pasted as
// it stands into the SELECT list, with no GROUP BY, so it has to be constant text and an aggregate
// that yields one value for the whole operation.
struct TCampoSituacion {
    const char* Nombre;
    const char* Expresion; // over PARTE; none for the pending receipt
    TValorSituacion Valor;
};

// Quantities count only the parts whose pieces count; times and costs every part. Machine time
// is not charged for the parts an inspection report wrote.
const TCampoSituacion kCamposSituacion[] = {
    {"CantidadTerminada", "SUM(CASE WHEN PiezasContables = 'SI' THEN CantidadTerminada ELSE 0 END)",
     TValorSituacion::Numero},
    {"CantidadDefectuosas", "SUM(CASE WHEN PiezasContables = 'SI' THEN CantidadDefectuosas ELSE 0 END)",
     TValorSituacion::Numero},
    {"CantidadRecuperable", "SUM(CASE WHEN PiezasContables = 'SI' THEN CantidadRecuperable ELSE 0 END)",
     TValorSituacion::Numero},
    {"TiempoPreparacion", "SUM(TiempoPreparacion)", TValorSituacion::Numero},
    {"TiempoEjecucion", "SUM(TiempoEjecucion)", TValorSituacion::Numero},
    {"TiempoOperario", "SUM(TiempoOperario)", TValorSituacion::Numero},
    {"CostePreparacion", "SUM(TiempoPreparacion * Tarifa)", TValorSituacion::Numero},
    {"CosteEjecucion",
     "SUM(CASE WHEN NumeroInformeInspeccion = 0 THEN (TiempoEjecucion * Tarifa) + Importe ELSE Importe END)",
     TValorSituacion::Numero},
    {"CosteOperario", "SUM(TiempoOperario * TarifaOperario)", TValorSituacion::Numero},
    {"GradoAvance", "MAX(GradoAvance)", TValorSituacion::Texto},
    {"FechaFinalizacion", "MAX(Fecha)", TValorSituacion::Fecha},
    {"CantidadPendienteRecibir", nullptr, TValorSituacion::PendienteRecibir},
};

// The field a name asks for; the quantities also answer to their names with "Parte" appended.
const TCampoSituacion* CampoSituacion(QString Nombre)
{
    static const QString kSufijoParte = QStringLiteral("Parte");
    // "CantidadTerminadaParte" is looked up as "CantidadTerminada", while "TiempoOperarioParte"
    // keeps its suffix and matches no field. The comparison is case-sensitive.
    if (Nombre.startsWith(QLatin1String("Cantidad")) && Nombre.endsWith(kSufijoParte))
        Nombre.chop(kSufijoParte.size());
    for (const TCampoSituacion& campo : kCamposSituacion)
        if (Nombre == QLatin1String(campo.Nombre))
            return &campo;
    return nullptr;
}

QVariant ValorSituacion(const QVariant& Leido, TValorSituacion Tipo)
{
    switch (Tipo) {
    case TValorSituacion::Texto:
        return TextoValorRecortado(Leido);
    case TValorSituacion::Fecha:
        // MAX(Fecha) over no parts is null, which becomes the application's empty date rather than
        // an invalid one.
        if (Leido.isNull())
            return FechaVacia();
        return Leido.typeId() == QMetaType::QDateTime ? Leido.toDateTime() : TextoAFechaHora(Leido.toString());
    default:
        return NumeroValor(Leido); // a sum over no part reads 0
    }
}

// The first value of a statement's answer; null when it failed or gave no row.
QVariant PrimerValorSituacion(const TSqlResult& r)
{
    return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0] : QVariant();
}

} // namespace

QString TMDProduccion::GradoAvanceOperacion(int NumeroOrden, int NumeroSecuencia)
{
    if (NumeroOrden == 0)
        return QStringLiteral("0");
    const QString grado = TextoValorRecortado(PrimerValorSituacion(
        Conexion().Execute(QStringLiteral("SELECT MAX(GradoAvance) FROM PARTE WHERE NumeroOrden = ? AND "
                                          "NumeroSecuencia = ?"),
                           {NumeroOrden, NumeroSecuencia})));
    // MAX over no parts still returns a row, holding null, so an operation without parts and a
    // failed statement both read as "0".
    return grado.isEmpty() ? QStringLiteral("0") : grado;
}

QVariantList TMDProduccion::SituacionOperacionVar(int NumeroOrden, int NumeroSecuencia, const QString& Campos,
                                                  const QDateTime& Fecha)
{
    // The redirection comes before any check, so the extension receives the arguments untouched,
    // including a sequence of 0.
    if (EsMetodoRedirigido(QStringLiteral("SituacionOperacionVar")))
        return TMDProduccionExt().SituacionOperacionVar(NumeroOrden, NumeroSecuencia, Campos, Fecha);
    // The list starts with one null, so a caller can read the first element even after an early
    // return.
    QVariantList resultado{QVariant()};
    if (NumeroOrden == 0 || Campos.isEmpty())
        return resultado;
    TSqlConnection& c = Conexion();
    if (NumeroSecuencia == 0) {
        // The order's final operation: the last of its own article, not of a sub-assembly.
        NumeroSecuencia = int(NumeroValor(PrimerValorSituacion(
            c.Execute(QStringLiteral("SELECT MAX(O.NumeroSecuencia) FROM OORDEN O JOIN ORDEN R ON R.Numero = "
                                     "O.NumeroOrden AND O.CodigoComponente = R.CodigoArticulo WHERE "
                                     "O.NumeroOrden = ?"),
                      {NumeroOrden}))));
    }
    // The names up to the first empty one, each with its field (null for a name not known) and
    // its column of the statement over the parts.
    QList<const TCampoSituacion*> campos;
    // Runs parallel to campos; -1 marks a name that adds nothing to the SELECT.
    // "CantidadTerminada;CantidadPendienteRecibir;FechaFinalizacion" gives 0, -1, 1 and a
    // statement with two expressions.
    QList<int> columnas;
    QStringList expresiones;
    for (const QString& nombre : Campos.split(QLatin1Char(';'))) {
        // A trailing semicolon does no harm, but in "GradoAvance;;TiempoOperario" the second name
        // is never reached. Names are not trimmed, so a space after a semicolon makes the name
        // unknown.
        if (nombre.isEmpty())
            break;
        const TCampoSituacion* campo = CampoSituacion(nombre);
        campos << campo;
        // The size is taken before the expression is appended below, which makes it the index that
        // expression will have in the row.
        columnas << (campo && campo->Expresion ? int(expresiones.size()) : -1);
        if (campo && campo->Expresion)
            expresiones << QLatin1String(campo->Expresion);
    }
    QVariantList fila;
    if (!expresiones.isEmpty()) {
        QString sql = QStringLiteral("SELECT ") + expresiones.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM PARTE WHERE NumeroOrden = ? AND NumeroSecuencia = ?");
        QVariantList valores{NumeroOrden, NumeroSecuencia};
        // The cut-off includes parts dated exactly at Fecha. Its value goes last in the list
        // because its placeholder is the last in the statement. It does not affect the pending
        // receipt, which is not read from PARTE.
        if (Fecha.isValid() && !EsFechaVacia(Fecha)) {
            sql += QStringLiteral(" AND Fecha <= ?");
            valores << Fecha;
        }
        const TSqlResult r = c.Execute(sql, valores);
        // An aggregate without GROUP BY returns a row even when no part matches, so fila stays
        // empty only when no statement was run or it failed.
        if (r.ok && !r.rows.isEmpty())
            fila = r.rows[0];
    }
    for (int i = 0; i < campos.size(); ++i) {
        const TCampoSituacion* campo = campos[i];
        // An unknown name does not lengthen the result by itself: "X;GradoAvance" returns a null
        // and the grade, but "GradoAvance;X" returns only the grade. Callers cannot count on one
        // element per name.
        if (!campo)
            continue;
        while (resultado.size() <= i)
            resultado << QVariant();
        if (campo->Valor == TValorSituacion::PendienteRecibir) {
            // For order 12 and sequence 30 the article is "OF:12/30". A sequence given as 0 has
            // already been replaced by the final operation's here.
            TMDAlmacen* almacen = AlmacenActivo();
            // The purchase lines that subcontract the operation name it as their article.
            resultado[i] = almacen ? almacen->CantidadPteRecibir(
                                         QStringLiteral("OF:%1/%2").arg(NumeroOrden).arg(NumeroSecuencia))
                                   : 0.0;
        } else if (columnas[i] < fila.size()) {
            resultado[i] = ValorSituacion(fila[columnas[i]], campo->Valor);
        }
    }
    return resultado;
}

std::optional<QVariantList> TMDProduccion::SituacionOperacionAnteriorVar(int NumeroOrden, int NumeroSecuencia,
                                                                         const QString& Campos)
{
    if (NumeroOrden == 0)
        return std::nullopt;
    // With operations 10, 20 and 40 on one component and 30 on another, the one before 40 is 20.
    const int anterior = int(NumeroValor(PrimerValorSituacion(Conexion().Execute(
        QStringLiteral("SELECT MAX(O.NumeroSecuencia) FROM OORDEN O WHERE O.NumeroOrden = ? AND "
                       "O.CodigoComponente = (SELECT O1.CodigoComponente FROM OORDEN O1 WHERE O1.NumeroOrden = ? "
                       "AND O1.NumeroSecuencia = ?) AND O.NumeroSecuencia < ?"),
        {NumeroOrden, NumeroOrden, NumeroSecuencia, NumeroSecuencia}))));
    // A 0 has to stop here, since SituacionOperacionVar would take it as a request for the order's
    // final operation.
    if (anterior == 0)
        return std::nullopt;
    return SituacionOperacionVar(NumeroOrden, anterior, Campos);
}

std::optional<QVariantList> TMDProduccion::SituacionOperacionSiguienteVar(int NumeroOrden, int NumeroSecuencia,
                                                                          const QString& Campos,
                                                                          const QDateTime& Fecha)
{
    if (NumeroOrden == 0)
        return std::nullopt;
    // The first later operation of the same component that has a part past grade "0".
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT O.NumeroSecuencia, (SELECT MIN(P.NumeroSecuencia) FROM PARTE P WHERE "
                       "P.NumeroOrden = O.NumeroOrden AND P.CodigoComponente = O.CodigoComponente AND "
                       "P.NumeroOperacion > O.NumeroOperacion AND P.GradoAvance <> '0') FROM OORDEN O WHERE "
                       "O.NumeroOrden = ? AND O.NumeroSecuencia = ?"),
        {NumeroOrden, NumeroSecuencia});
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    // Later is judged by NumeroOperacion, but the lowest NumeroSecuencia among the matches is
    // taken. When no part matches, the null reads as 0 and SituacionOperacionVar answers for the
    // order's final operation.
    const int siguiente = int(NumeroValor(r.rows[0][1]));
    return SituacionOperacionVar(NumeroOrden, siguiente != NumeroSecuencia ? siguiente : 0, Campos, Fecha);
}

namespace
{

// Whether the operation has no neighbour of its component on the side `Comparacion` says.
bool SinVecinaEnComponente(TSqlConnection& c, int NumeroOrden, int NumeroSecuencia, const char* Comparacion)
{
    if (NumeroOrden == 0)
        return false;
    // The operator is inserted as text because a placeholder can only stand for a value; both
    // callers pass a literal.
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT O.NumeroSecuencia FROM OORDEN O WHERE O.NumeroOrden = ? AND O.CodigoComponente = "
                       "(SELECT O1.CodigoComponente FROM OORDEN O1 WHERE O1.NumeroOrden = ? AND "
                       "O1.NumeroSecuencia = ?) AND O.NumeroSecuencia %1 ? LIMIT 1")
            .arg(QLatin1String(Comparacion)),
        {NumeroOrden, NumeroOrden, NumeroSecuencia, NumeroSecuencia});
    // A failed statement answers false, as if a neighbour existed. For a sequence absent from the
    // order the subquery is null and matches nothing, so the answer is true.
    return r.ok && r.rows.isEmpty();
}

} // namespace

bool TMDProduccion::EsPrimeraOperacion(int NumeroOrden, int NumeroSecuencia)
{
    return SinVecinaEnComponente(Conexion(), NumeroOrden, NumeroSecuencia, "<");
}

// Last within its component, not within the order: if one component has 10 and 20 and another has
// 30, both 20 and 30 are last.
bool TMDProduccion::EsUltimaOperacion(int NumeroOrden, int NumeroSecuencia)
{
    return SinVecinaEnComponente(Conexion(), NumeroOrden, NumeroSecuencia, ">");
}
