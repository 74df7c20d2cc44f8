/*
 * Selects, checks and writes work parts, the rows of PARTE identified by operator, date, time and
 * part number. Reading turns a filter into one paged statement and each result into a map of the
 * table's columns plus shown and computed ones. During entry SalirColumna runs the step of the
 * column being left, which may fill other fields or refuse the value; Grabar repeats several of
 * those steps through ComprobarFila before writing. Saving, deleting and changing the date each
 * run in a transaction that undoes an existing part's posting under its old key before touching
 * the row, and a part that remains is posted again afterwards.
 */
#include "production/masters/PartesTrabajo.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "production/core/ServicioPresencia.h"
#include "sales/quotes/RutaAuxiliar.h"

#include <cmath>
#include <exception>

namespace
{

const QString kNoGrabado = QStringLiteral("¡No ha sido posible grabar el registro!");
// Eliminar looks for this mark in the operation's OperacionPERT to know that the next operation's
// part would be deleted too.
const QString kSig3 = QStringLiteral("Sig:3");

// Rounds to the nearest whole number instead of cutting, so a code held as 6.9999999 is read as 7,
// not 6.
int Entero(const QVariantMap& Fila, const QString& Campo)
{
    return static_cast<int>(std::lround(NumeroValor(Fila.value(Campo))));
}

double Numero(const QVariantMap& Fila, const QString& Campo)
{
    return NumeroValor(Fila.value(Campo));
}

QString Texto(const QVariantMap& Fila, const QString& Campo)
{
    return TextoValor(Fila.value(Campo)).trimmed();
}

// Absent, null and blank text count as empty, but a zero does not: its text is "0". SalirColumna
// relies on this to tell an operator not yet typed from operator 0.
bool Vacio(const QVariant& Valor)
{
    return !Valor.isValid() || Valor.isNull() || Valor.toString().trimmed().isEmpty();
}

// Besides a missing value, one that cannot be read as a date and the database's own empty date
// also count as no date.
bool FechaVaciaOAusente(const QVariant& Valor)
{
    return Vacio(Valor) || !Valor.toDateTime().isValid() || EsFechaVacia(Valor.toDateTime());
}

// What leaving the row's columns fills needs from its order operation.
struct TOperacionOrden
{
    QString Tipo, Proceso, Aviso, Componente;
    double Cantidad = 0, PreparacionPrev = 0;
};

// The columns shown with each row, after PARTE's, in the statement's order.
const QStringList kMostrados = {QStringLiteral("NombreOperario"),
                                QStringLiteral("DescripcionProceso"),
                                QStringLiteral("DescripcionTipoDefectuosas"),
                                QStringLiteral("DescripcionIncidencia"),
                                QStringLiteral("CodigoArticulo"),
                                QStringLiteral("DescripcionArticulo"),
                                QStringLiteral("DescripcionOperacion"),
                                QStringLiteral("OperacionPERT"),
                                QStringLiteral("PHoraPrevista"),
                                QStringLiteral("PHoraReal"),
                                QStringLiteral("Rendimiento"),
                                QStringLiteral("TipoOperacion")};

} // namespace

// ---- The production module's posting ----

bool TPosteoPartesProduccion::Actualizar(const TClaveParte& c)
{
    return m_produccion.ActualizarParte(c.CodigoOperario, c.Fecha, c.Hora, c.NumeroParte);
}

bool TPosteoPartesProduccion::Desactualizar(const TClaveParte& c)
{
    return m_produccion.DesactualizarParte(c.CodigoOperario, c.Fecha, c.Hora, c.NumeroParte);
}

bool TPosteoPartesProduccion::RecalculaEntradas(int NumeroOrden, const QString& CodigoComponente)
{
    return m_produccion.RecalculaEntradas(NumeroOrden, CodigoComponente);
}

bool TPosteoPartesProduccion::RecalculaEntradasPosteriores(int NumeroOrden, const QDateTime& Fecha,
                                                           const QDateTime& Hora)
{
    return m_produccion.RecalculaEntradasPosteriores(NumeroOrden, Fecha, Hora);
}

// ---- The service ----

TPartesTrabajo::TPartesTrabajo(TXOQDatabase* Database, TMDProduccion& Produccion, IPosteoPartes* Posteo)
    : m_db(Database), m_produccion(Produccion)
{
    // Without a posting from the caller, the service creates and owns one over the production
    // module. One passed in is only pointed to, so it must outlive this object.
    if (!Posteo) {
        m_propio = std::make_unique<TPosteoPartesProduccion>(Produccion);
        Posteo = m_propio.get();
    }
    m_posteo = Posteo;
}

TPartesTrabajo::~TPartesTrabajo() = default;

// Dates are kept at midnight, so the equality tests on Fecha match by day. An invalid date gives
// an invalid QDateTime, which CambiarFecha tests for.
QDateTime TPartesTrabajo::FechaParte(const QDate& Fecha)
{
    return Fecha.isValid() ? QDateTime(Fecha, QTime(0, 0)) : QDateTime();
}

QDateTime TPartesTrabajo::HoraParte(const QTime& Hora)
{
    if (!Hora.isValid())
        return {};
    // A time of day is stored on the fixed empty date and without milliseconds: 08:15:30.250
    // becomes 08:15:30 on that date. Both are needed for the equality tests on Hora to find the
    // row again.
    return QDateTime(FechaVacia().date(), QTime(Hora.hour(), Hora.minute(), Hora.second()));
}

// Date and time pass through the same conversions that Escribir applies, so a key built from a
// typed row matches the row as stored.
TClaveParte TPartesTrabajo::Clave(const QVariantMap& Fila)
{
    return {Entero(Fila, QStringLiteral("CodigoOperario")), FechaParte(Fila.value(QStringLiteral("Fecha"))),
            HoraParte(Fila.value(QStringLiteral("Hora"))), Entero(Fila, QStringLiteral("NumeroParte"))};
}

const QStringList& TPartesTrabajo::Campos()
{
    // The order matters: Sentencia selects the columns in this order and Leer reads them back by
    // position. The list also limits which columns Escribir writes and which ones a filter may
    // name.
    static const QStringList campos = {
        "CodigoOperario",       "Fecha",          "Hora",
        "NumeroParte",          "NumeroOrden",    "NumeroSecuencia",
        "CodigoProceso",        "CantidadTerminada", "CantidadDefectuosas",
        "CantidadRecuperable",  "CodigoTipoDefectuosas", "TiempoPreparacion",
        "TiempoEjecucion",      "TiempoOperario", "Tarifa",
        "TarifaOperario",       "Importe",        "GradoAvance",
        "PiezasContables",      "NumeroInformeInspeccion", "CodigoIncidencia",
        "FechaFinal",           "HoraFinal",      "Observaciones",
        "CodigoComponente",     "NumeroOperacion", "NumeroMovimientoEntrada",
        "NumeroMovimientoDefect", "NumeroMovimientoSalida"};
    return campos;
}

const QStringList& TPartesTrabajo::CamposMostrados()
{
    return kMostrados;
}

// ---- Selection ----

TSentenciaPartes TPartesTrabajo::Sentencia(const TFiltroPartes& Filtro, int Desde, int Cuantas)
{
    QStringList condiciones;
    QVariantList valores;
    // The markers are positional, so each condition must add its values in the order in which its
    // text is added. The brackets keep an OR inside the preselection from escaping the ANDs that
    // join the conditions.
    if (!Filtro.Preseleccion.trimmed().isEmpty()) {
        condiciones << "(" + Filtro.Preseleccion + ")";
        valores << Filtro.ValoresPreseleccion;
    }
    // Operator 0 means no filter by operator.
    if (Filtro.Operario && *Filtro.Operario != 0) {
        condiciones << QStringLiteral("(CodigoOperario = ?)");
        valores << *Filtro.Operario;
    }
    if (Filtro.Fecha && Filtro.Fecha->isValid()) {
        condiciones << QStringLiteral("(Fecha = ?)");
        valores << FechaParte(*Filtro.Fecha);
    }
    // Unlike the operator, an order of 0 is a real condition and selects the parts of order 0.
    // Only an unset order leaves the condition out.
    if (Filtro.Orden) {
        condiciones << QStringLiteral("(NumeroOrden = ?)");
        valores << *Filtro.Orden;
    }
    for (const TCondicionValor& c : Filtro.Valores) {
        // The column's name becomes part of the statement's text, so only names in Campos are
        // accepted. A condition on another name, or with a null value, is dropped, which widens
        // the selection instead of failing it.
        if (!Campos().contains(c.Campo) || !c.Valor.isValid() || c.Valor.isNull())
            continue;
        // Values held as double are compared with a margin of 0.1: equal to 5 becomes 4.9 to 5.1,
        // from 5 becomes 4.9 upwards, and up to 5 becomes 5.1 downwards. Values of other types,
        // whole numbers included, are compared exactly.
        const bool numero = c.Valor.typeId() == QMetaType::Double;
        const double n = numero ? c.Valor.toDouble() : 0;
        if (c.Tipo == TCondicionValor::Igual && numero) {
            condiciones << "(" + c.Campo + " >= ? AND " + c.Campo + " <= ?)";
            valores << n - 0.1 << n + 0.1;
            continue;
        }
        condiciones << "(" + c.Campo +
                           (c.Tipo == TCondicionValor::Igual   ? QStringLiteral(" = ?)")
                            : c.Tipo == TCondicionValor::Desde ? QStringLiteral(" >= ?)")
                                                               : QStringLiteral(" <= ?)"));
        if (!numero)
            valores << c.Valor;
        else
            valores << (c.Tipo == TCondicionValor::Desde ? n - 0.1 : n + 0.1);
    }
    // Parts of external operations (operator 0) are not the entry's.
    if (!Filtro.ConExteriores)
        condiciones << QStringLiteral("(CodigoOperario > 0)");
    // Both orders contain the four key columns, so rows alike in their first columns still have a
    // fixed order and successive pages neither repeat nor skip parts while the data stays the
    // same.
    const QString orden = Filtro.PorOrden ? QStringLiteral("NumeroOrden, Fecha, Hora, CodigoOperario, NumeroParte")
                                          : QStringLiteral("CodigoOperario, Fecha, Hora, NumeroParte");
    // The joins need not keep the inner order, so it is asked for again outside. There the prefix
    // is needed because NumeroOrden also exists in OORDEN.
    QStringList ordenP;
    for (const QString& c : orden.split(QStringLiteral(", ")))
        ordenP << "p." + c;
    QStringList columnas;
    for (const QString& c : Campos())
        columnas << "p." + c;
    // Leer finds these by their distance from the end of Campos: op.Nombre is 0, oo.NumeroOrden is
    // 4 and oo.TipoOperacion is 15. Inserting one in the middle shifts the later ones there.
    columnas << QStringLiteral("op.Nombre") << QStringLiteral("pr.Descripcion") << QStringLiteral("td.Descripcion")
             << QStringLiteral("inc.Descripcion") << QStringLiteral("oo.NumeroOrden")
             << QStringLiteral("oo.CodigoComponente") << QStringLiteral("ao.Descripcion")
             << QStringLiteral("oo.Descripcion") << QStringLiteral("oo.OperacionPERT")
             << QStringLiteral("oo.TiempoEjecucionPrev") << QStringLiteral("oo.UnidadTiempo")
             << QStringLiteral("o.CodigoArticulo") << QStringLiteral("aor.Descripcion")
             << QStringLiteral("ac.Codigo") << QStringLiteral("ac.Descripcion") << QStringLiteral("oo.TipoOperacion");
    TSentenciaPartes s;
    // The page is cut inside the subquery, before the joins, so the limit counts parts and names
    // are looked up only for the rows returned. The unprefixed names in the conditions also depend
    // on PARTE being alone there. Left joins keep a part whose operator, centre or operation no
    // longer exists.
    s.Sql = "SELECT " + columnas.join(QStringLiteral(", ")) + " FROM (SELECT * FROM PARTE WHERE " +
            condiciones.join(QStringLiteral(" AND ")) + " ORDER BY " + orden +
            " LIMIT ? OFFSET ?) p"
            " LEFT JOIN OPERARIO op ON op.Codigo = p.CodigoOperario"
            " LEFT JOIN PROCESO pr ON pr.Codigo = p.CodigoProceso"
            " LEFT JOIN TIPDEFCT td ON td.Codigo = p.CodigoTipoDefectuosas"
            " LEFT JOIN INCIDENC inc ON inc.Codigo = p.CodigoIncidencia"
            " LEFT JOIN OORDEN oo ON oo.NumeroOrden = p.NumeroOrden AND oo.NumeroSecuencia = p.NumeroSecuencia"
            " AND p.NumeroSecuencia <> 0"
            " LEFT JOIN ARTICULO ao ON ao.Codigo = oo.CodigoComponente"
            " LEFT JOIN ORDEN o ON o.Numero = p.NumeroOrden"
            " LEFT JOIN ARTICULO aor ON aor.Codigo = o.CodigoArticulo"
            " LEFT JOIN ARTICULO ac ON ac.Codigo = p.CodigoComponente"
            " ORDER BY " +
            ordenP.join(QStringLiteral(", "));
    s.Valores = valores;
    // The limit's marker comes before the offset's. A negative count becomes 0 and reads no rows;
    // a negative start becomes the first row.
    s.Valores << qMax(0, Cuantas) << qMax(0, Desde);
    return s;
}

// Compares pieces per hour achieved with pieces per hour planned. With 40 planned in "P/Hora", 60
// pieces in 2 hours give 30 real and 30 / 40 * 100 = 75. In another unit the planned figure is a
// time per piece, so 0.025 is first inverted to the same 40.
TPartesTrabajo::TRendimiento TPartesTrabajo::Rendimiento(double TiempoEjecucionPrev, const QString& UnidadTiempo,
                                                         double CantidadTerminada, double TiempoEjecucion)
{
    // A zero divisor or a result that is not finite gives 0, so a part without time, or an
    // operation without a planned figure, shows 0 instead of infinity.
    const auto cociente = [](double a, double b) {
        if (b == 0)
            return 0.0;
        const double r = a / b;
        return std::isfinite(r) ? r : 0.0;
    };
    TRendimiento r;
    r.PHoraPrevista = UnidadTiempo == QLatin1String("P/Hora") ? TiempoEjecucionPrev : cociente(1, TiempoEjecucionPrev);
    r.PHoraReal = cociente(CantidadTerminada, TiempoEjecucion);
    r.Rendimiento = cociente(r.PHoraReal, r.PHoraPrevista) * 100;
    return r;
}

QList<QVariantMap> TPartesTrabajo::Leer(const TFiltroPartes& Filtro, int Desde, int Cuantas, bool* Ok)
{
    const TSentenciaPartes s = Sentencia(Filtro, Desde, Cuantas);
    const TSqlResult r = m_db->Conexion().Execute(s.Sql, s.Valores);
    if (Ok)
        *Ok = r.ok;
    QList<QVariantMap> filas;
    // A failed statement and an empty selection both return an empty list; only Ok tells them
    // apart.
    if (!r.ok)
        return filas;
    const int n = Campos().size();
    for (const auto& v : r.rows) {
        QVariantMap f;
        for (int i = 0; i < n; ++i)
            f.insert(Campos()[i], v[i]);
        const auto extra = [&](int i) { return v[n + i]; };
        f.insert(QStringLiteral("NombreOperario"), TextoValor(extra(0)));
        f.insert(QStringLiteral("DescripcionProceso"), TextoValor(extra(1)));
        f.insert(QStringLiteral("DescripcionTipoDefectuosas"), TextoValor(extra(2)));
        f.insert(QStringLiteral("DescripcionIncidencia"), TextoValor(extra(3)));
        QString articulo, descripcion, operacion, pert;
        TRendimiento rend;
        // The join matches on this column, so it is null exactly when no operation was found for
        // the part.
        const bool hayOperacion = !extra(4).isNull();
        if (hayOperacion) {
            articulo = TextoValor(extra(5));
            descripcion = TextoValor(extra(6));
            operacion = TextoValor(extra(7));
            pert = TextoValor(extra(8));
            rend = Rendimiento(NumeroValor(extra(9)), TextoValor(extra(10)), Numero(f, "CantidadTerminada"),
                               Numero(f, "TiempoEjecucion"));
        } else if (Entero(f, QStringLiteral("NumeroSecuencia")) == 0) {
            // Only a part of sequence 0 takes the order's article. One whose sequence is set but
            // whose operation is missing goes on to the component below.
            articulo = TextoValor(extra(11));
            descripcion = TextoValor(extra(12));
        }
        // The part's own component is the last resort, used when neither the operation nor the
        // order gave an article and the component exists in ARTICULO.
        if (articulo.trimmed().isEmpty() && !extra(13).isNull()) {
            articulo = TextoValor(extra(13));
            descripcion = TextoValor(extra(14));
        }
        f.insert(QStringLiteral("CodigoArticulo"), articulo);
        f.insert(QStringLiteral("DescripcionArticulo"), descripcion);
        f.insert(QStringLiteral("DescripcionOperacion"), operacion);
        f.insert(QStringLiteral("OperacionPERT"), pert);
        f.insert(QStringLiteral("TipoOperacion"), hayOperacion ? TextoValor(extra(15)) : QString());
        f.insert(QStringLiteral("PHoraPrevista"), rend.PHoraPrevista);
        f.insert(QStringLiteral("PHoraReal"), rend.PHoraReal);
        f.insert(QStringLiteral("Rendimiento"), rend.Rendimiento);
        filas << f;
    }
    return filas;
}

// ---- Entry ----

QString TPartesTrabajo::Parametro(const QString& Campo)
{
    return TextoValor(m_produccion.Parametro(Campo)).trimmed();
}

// Returns the first row's values. No row and a failed statement both give an empty list, so the
// steps that refuse an unknown code refuse it as well when the query fails.
QVariantList TPartesTrabajo::LeerFila(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = m_db->Conexion().Execute(Sql, Valores);
    if (!r.ok || r.rows.isEmpty())
        return {};
    return QVariantList(r.rows.first().cbegin(), r.rows.first().cend());
}

QVariantMap TPartesTrabajo::FilaNueva(const std::optional<QDate>& FechaAnclada, const QVariantMap* Duplicada) const
{
    QVariantMap f;
    f.insert(QStringLiteral("GradoAvance"), QStringLiteral("2"));
    // A duplicated row then takes every non-key field of the row it copies, its grade too.
    if (Duplicada) {
        // The key is taken out of the copy. Date, time and part number are set again below, while
        // the operator stays absent and has to be typed.
        for (auto i = Duplicada->cbegin(); i != Duplicada->cend(); ++i)
            f.insert(i.key(), i.value());
        for (const char* c : {"CodigoOperario", "Fecha", "Hora", "NumeroParte"})
            f.remove(QString::fromLatin1(c));
    }
    // A valid anchored date takes the place of today, for entering a series of parts of the same
    // day.
    f.insert(QStringLiteral("Fecha"), FechaParte(FechaAnclada && FechaAnclada->isValid() ? *FechaAnclada : Reloj::Hoy()));
    f.insert(QStringLiteral("Hora"), HoraParte(QTime::currentTime()));
    f.insert(QStringLiteral("NumeroParte"), 0);
    // A copied row never carries the movements of the part it came from.
    f.insert(QStringLiteral("NumeroMovimientoEntrada"), 0);
    f.insert(QStringLiteral("NumeroMovimientoDefect"), 0);
    f.insert(QStringLiteral("NumeroMovimientoSalida"), QString());
    return f;
}

// Looks only at part number 0, the number Grabar gives to new parts. It normalises date and time
// itself, so callers may pass values that carry a stray day or time.
bool TPartesTrabajo::ExisteParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora)
{
    return !LeerFila(QStringLiteral("SELECT 1 FROM PARTE WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND "
                                    "NumeroParte = 0"),
                     {CodigoOperario, FechaParte(Fecha.date()), HoraParte(Hora.time())})
                .isEmpty();
}

bool TPartesTrabajo::PasoOperario(QVariantMap& Fila)
{
    const int operario = Entero(Fila, QStringLiteral("CodigoOperario"));
    // Operator 0 marks the parts of external operations, which this entry does not accept.
    if (operario == 0) {
        MensajeAviso(QStringLiteral("¡No puede introducir un Parte del Exterior!. Utilice la Introducción de Partes "
                                    "del Exterior."));
        return false;
    }
    const QVariantList r = LeerFila(QStringLiteral("SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?"), {operario});
    if (r.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No existe el Operario!"));
        return false;
    }
    // ComprobarFila runs this step too, so saving a part, even an old one, gives it the operator's
    // present hourly rate.
    Fila.insert(QStringLiteral("TarifaOperario"), NumeroValor(r[0]));
    return true;
}

bool TPartesTrabajo::PasoOrden(const QVariantMap& Fila)
{
    const int orden = Entero(Fila, QStringLiteral("NumeroOrden"));
    // A part need not belong to an order.
    if (orden == 0)
        return true;
    const QVariantList r = LeerFila(QStringLiteral("SELECT Situacion FROM ORDEN WHERE Numero = ?"), {orden});
    if (r.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ No existe la Orden !"));
        return false;
    }
    // A closed order only warns; the part can still be entered.
    if (TextoValor(r[0]).trimmed() == QLatin1String("Cerrada"))
        MensajeAviso(QStringLiteral("¡ La Orden está cerrada !"));
    return true;
}

bool TPartesTrabajo::PasoSecuencia(QVariantMap& Fila, bool Nueva)
{
    const int orden = Entero(Fila, QStringLiteral("NumeroOrden"));
    const int secuencia = Entero(Fila, QStringLiteral("NumeroSecuencia"));
    if (orden == 0)
        return true;
    const QVariantList r = LeerFila(
        QStringLiteral("SELECT oo.TipoOperacion, oo.CodigoProceso, oo.TextoAviso, oo.Cantidad, "
                       "oo.TiempoPreparacionPrev, pr.Codigo, pr.TarifaCTS FROM OORDEN oo LEFT JOIN PROCESO pr ON "
                       "pr.Codigo = oo.CodigoProceso WHERE oo.NumeroOrden = ? AND oo.NumeroSecuencia = ?"),
        {orden, secuencia});
    if (r.isEmpty()) {
        // Sequence 0 stands for the order as a whole and needs no operation. Any other number must
        // exist.
        if (secuencia != 0) {
            MensajeAviso(QStringLiteral("¡ No existe la Secuencia !"));
            return false;
        }
        return true;
    }
    // Refused before anything is filled in, so the row keeps its earlier values.
    if (TextoValor(r[0]).trimmed() == QLatin1String("Externa")) {
        MensajeAviso(QStringLiteral("¡Esta operación es del exterior!"));
        return false;
    }
    // The notice is optional: it is shown only if someone has set the callback and the operation
    // has a text.
    if (MostrarAviso && !TextoValor(r[2]).isEmpty())
        MostrarAviso(QStringLiteral("Aviso por Defecto:"), TextoValor(r[2]));
    Fila.insert(QStringLiteral("CodigoProceso"), TextoValor(r[1]));
    // The field holds the opposite of the answer: an operation with accountable inspection stores
    // "NO", the others "SI".
    Fila.insert(QStringLiteral("PiezasContables"),
                m_produccion.OperacionConInspeccionContable(orden, secuencia) ? QStringLiteral("NO")
                                                                              : QStringLiteral("SI"));
    // The joined centre's code is null when the centre does not exist; the row then keeps the rate
    // it had.
    if (!r[5].isNull())
        Fila.insert(QStringLiteral("Tarifa"), NumeroValor(r[6]));
    // The proposals below are for new parts only; on an edited one they would replace the
    // quantities already recorded.
    if (!Nueva)
        return true;
    const double cantidad = NumeroValor(r[3]);
    const QVariantList s = m_produccion.SituacionOperacionVar(
        orden, secuencia, QStringLiteral("CantidadTerminada;GradoAvance;TiempoPreparacion"));
    // A missing or null first figure is taken as nothing reported yet, so the operation's full
    // quantity and planned preparation are proposed.
    const bool leidas = s.size() >= 3 && !s[0].isNull();
    if (leidas && TextoValor(s[1]).trimmed() == QLatin1String("3"))
        MensajeAviso(QStringLiteral("¡ El Grado de Avance de esta Operación es 3 !"));
    // Proposes what is left to make: of 100 with 30 finished, 70. With 120 finished it proposes 0,
    // not a negative quantity.
    Fila.insert(QStringLiteral("CantidadTerminada"), leidas ? qMax(0.0, cantidad - NumeroValor(s[0])) : cantidad);
    // Only the preparation time still unused is proposed: 1.5 planned less 1 spent gives 0.5. If
    // nothing is left the field is not touched, so a time already typed stays.
    const double preparacion = NumeroValor(r[4]) - (leidas ? NumeroValor(s[2]) : 0.0);
    if (preparacion > 0)
        Fila.insert(QStringLiteral("TiempoPreparacion"), preparacion);
    return true;
}

void TPartesTrabajo::PasoFecha(QVariantMap& Fila)
{
    // Both end fields must be empty before the start is copied to them; if either is filled,
    // neither changes. Saving runs this too, so a part left without an end gets its start as the
    // end.
    if (FechaVaciaOAusente(Fila.value(QStringLiteral("FechaFinal"))) &&
        FechaVaciaOAusente(Fila.value(QStringLiteral("HoraFinal")))) {
        Fila.insert(QStringLiteral("FechaFinal"), FechaParte(Fila.value(QStringLiteral("Fecha"))));
        Fila.insert(QStringLiteral("HoraFinal"), HoraParte(Fila.value(QStringLiteral("Hora"))));
    }
}

void TPartesTrabajo::PasoHoraFinal(QVariantMap& Fila)
{
    // Without the attendance area the time stays as typed.
    const auto& calendario = ServicioPresencia().CalculaTiempoSegunCalendario;
    if (!calendario)
        return;
    // Without an end date the part is taken to finish on the day it started.
    const QDateTime final = FechaVaciaOAusente(Fila.value(QStringLiteral("FechaFinal")))
                                ? FechaParte(Fila.value(QStringLiteral("Fecha")))
                                : FechaParte(Fila.value(QStringLiteral("FechaFinal")));
    // The calendar's result replaces whatever time was there and does not pass through the unit
    // conversion of PasoTiempo.
    Fila.insert(QStringLiteral("TiempoEjecucion"),
                calendario(Entero(Fila, QStringLiteral("CodigoOperario")),
                           Fila.value(QStringLiteral("Fecha")).toDateTime().date(),
                           Fila.value(QStringLiteral("Hora")).toDateTime().time(), final.date(),
                           Fila.value(QStringLiteral("HoraFinal")).toDateTime().time()));
}

void TPartesTrabajo::PasoTiempoOperario(QVariantMap& Fila)
{
    // Does nothing unless the parameter is exactly "SI" and there is execution time, so an
    // operator's time typed by hand is otherwise kept.
    if (Parametro(QStringLiteral("AsignarTiempoOperarioAuto")) != QLatin1String("SI") ||
        Numero(Fila, QStringLiteral("TiempoEjecucion")) <= 0)
        return;
    const QVariantList r = LeerFila(QStringLiteral("SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?"),
                                    {Entero(Fila, QStringLiteral("CodigoOperario"))});
    // An operator that cannot be found gets a rate of 0 rather than keeping the previous one.
    Fila.insert(QStringLiteral("TarifaOperario"), r.isEmpty() ? 0.0 : NumeroValor(r[0]));
    Fila.insert(QStringLiteral("TiempoOperario"), Numero(Fila, QStringLiteral("TiempoEjecucion")));
}

bool TPartesTrabajo::PasoProceso(QVariantMap& Fila, bool AlSalir)
{
    const QString proceso = Texto(Fila, QStringLiteral("CodigoProceso"));
    const int orden = Entero(Fila, QStringLiteral("NumeroOrden"));
    // With neither a centre nor an order there is nothing to check. Once there is an order, the
    // centre is looked up even if it is blank.
    if (proceso.isEmpty() && orden == 0)
        return true;
    const QVariantList r = LeerFila(QStringLiteral("SELECT TarifaCTS FROM PROCESO WHERE Codigo = ?"), {proceso});
    if (r.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ No existe el Centro de Proceso !"));
        return false;
    }
    // The rate is renewed only when the column is left. Saving passes false, so a rate changed by
    // hand survives.
    if (AlSalir)
        Fila.insert(QStringLiteral("Tarifa"), NumeroValor(r[0]));
    // A part of an order without a sequence is tied to the order's lowest operation at this
    // centre: with operations 10 and 30 there, it takes 10. If there is none it stays at 0. This
    // also happens on saving, so the sequence stored may differ from the one typed.
    if (orden != 0 && Entero(Fila, QStringLiteral("NumeroSecuencia")) == 0) {
        const QVariantList s = LeerFila(QStringLiteral("SELECT NumeroSecuencia FROM OORDEN WHERE NumeroOrden = ? AND "
                                                       "CodigoProceso = ? ORDER BY NumeroSecuencia LIMIT 1"),
                                        {orden, proceso});
        if (!s.isEmpty())
            Fila.insert(QStringLiteral("NumeroSecuencia"), VarianteAEntero(s[0]));
    }
    return true;
}

// Code 0 means none was given and passes. Tabla goes into the statement's text, so it must be a
// table's name fixed in the code.
bool TPartesTrabajo::PasoCodigo(const QVariantMap& Fila, const QString& Campo, const QString& Tabla,
                                const QString& Aviso)
{
    const int codigo = Entero(Fila, Campo);
    if (codigo == 0)
        return true;
    if (!LeerFila("SELECT 1 FROM " + Tabla + " WHERE Codigo = ?", {codigo}).isEmpty())
        return true;
    MensajeAviso(Aviso);
    return false;
}

// Only warns and never refuses: finishing more than was ordered is allowed.
void TPartesTrabajo::PasoCantidad(const QVariantMap& Fila, bool Nueva)
{
    const int orden = Entero(Fila, QStringLiteral("NumeroOrden"));
    const int secuencia = Entero(Fila, QStringLiteral("NumeroSecuencia"));
    if (!Nueva || orden == 0)
        return;
    const QVariantList r = LeerFila(QStringLiteral("SELECT Cantidad FROM OORDEN WHERE NumeroOrden = ? AND "
                                                   "NumeroSecuencia = ?"),
                                    {orden, secuencia});
    if (r.isEmpty())
        return;
    const QVariantList s = m_produccion.SituacionOperacionVar(orden, secuencia, QStringLiteral("CantidadTerminada"));
    // When the operation has no figures yet, the finished quantity counts as 0.
    const double hecha = s.isEmpty() ? 0.0 : NumeroValor(s[0]);
    // With 100 ordered and 80 finished, typing 25 makes 105 and warns; typing 20 makes exactly 100
    // and does not.
    if (NumeroValor(r[0]) < Numero(Fila, QStringLiteral("CantidadTerminada")) + hecha)
        MensajeAviso(QStringLiteral("¡La cantidad terminada en la operación supera a la cantidad a fabricar!"));
}

void TPartesTrabajo::PasoTiempo(QVariantMap& Fila, const QString& Campo, const QVariant& AlEntrar)
{
    // Only a value typed since the column was entered is in the entry unit: one already
    // converted is left alone when the column is left again.
    const double valor = Numero(Fila, Campo);
    // The comparison is by value. If 90 is typed over 1.5 it is converted; when the column is next
    // entered and left unchanged, both sides hold the converted figure and nothing happens.
    // Without this the time would be converted again each time the column is left.
    if (!Vacio(AlEntrar) && NumeroValor(AlEntrar) == valor)
        return;
    // A column left blank stays blank instead of becoming 0.
    if (Vacio(AlEntrar) && Vacio(Fila.value(Campo)))
        return;
    Fila.insert(Campo, TRutaAuxiliar::ConvertirTiempo(Parametro(QStringLiteral("UnidadMedidaTiempo")), valor));
}

// The grade must be exactly "1", "2" or "3", with no blanks around it. It is refused without a
// message, unlike the other steps that refuse.
bool TPartesTrabajo::PasoGrado(const QVariantMap& Fila)
{
    const QString g = TextoValor(Fila.value(QStringLiteral("GradoAvance")));
    return g == QLatin1String("1") || g == QLatin1String("2") || g == QLatin1String("3");
}

TSalidaColumna TPartesTrabajo::SalirColumna(QVariantMap& Fila, const QString& Campo, const QVariant& AlEntrar,
                                            bool Nueva)
{
    // Comes before any step: without an operator there is no key, so the whole row is given up
    // rather than the one column refused.
    if (Vacio(Fila.value(QStringLiteral("CodigoOperario"))))
        return TSalidaColumna::CancelarFila;
    const auto si = [](bool ok) { return ok ? TSalidaColumna::Aceptada : TSalidaColumna::Rechazada; };
    if (Campo == QLatin1String("CodigoOperario")) {
        const int operario = Entero(Fila, Campo);
        // Operator 0 is let through here so that PasoOperario can answer it with its own message
        // about external parts.
        if (operario != 0 && (operario < 1 || operario > 9999)) {
            MensajeAviso(QStringLiteral("¡ El valor debe estar entre 1 y 9999 !"));
            return TSalidaColumna::Rechazada;
        }
        return si(PasoOperario(Fila));
    }
    // On a new row the hour completes the key, so this is where a duplicate can first be detected.
    // On an existing row the column falls through and is accepted at the end.
    if (Campo == QLatin1String("Hora") && Nueva) {
        const TClaveParte c = Clave(Fila);
        if (ExisteParte(c.CodigoOperario, c.Fecha, c.Hora)) {
            MensajeAviso(QStringLiteral("¡ Ya existe el registro !"));
            return TSalidaColumna::Rechazada;
        }
        return TSalidaColumna::Aceptada;
    }
    if (Campo == QLatin1String("NumeroOrden"))
        return si(PasoOrden(Fila));
    if (Campo == QLatin1String("NumeroSecuencia"))
        return si(PasoSecuencia(Fila, Nueva));
    if (Campo == QLatin1String("Fecha")) {
        PasoFecha(Fila);
        return TSalidaColumna::Aceptada;
    }
    if (Campo == QLatin1String("HoraFinal")) {
        PasoHoraFinal(Fila);
        return TSalidaColumna::Aceptada;
    }
    if (Campo == QLatin1String("TiempoPreparacion")) {
        PasoTiempo(Fila, Campo, AlEntrar);
        return TSalidaColumna::Aceptada;
    }
    if (Campo == QLatin1String("TiempoEjecucion")) {
        // Converted first, so that the operator's time takes the hours, not the typed figure.
        PasoTiempo(Fila, Campo, AlEntrar);
        PasoTiempoOperario(Fila);
        return TSalidaColumna::Aceptada;
    }
    if (Campo == QLatin1String("CodigoProceso"))
        return si(PasoProceso(Fila, true));
    if (Campo == QLatin1String("CodigoTipoDefectuosas"))
        return si(PasoCodigo(Fila, Campo, QStringLiteral("TIPDEFCT"), QStringLiteral("¡No existe el Tipo de Defectuosas!")));
    if (Campo == QLatin1String("CodigoIncidencia"))
        return si(PasoCodigo(Fila, Campo, QStringLiteral("INCIDENC"), QStringLiteral("¡ No existe la Incidencia !")));
    if (Campo == QLatin1String("CantidadTerminada")) {
        PasoCantidad(Fila, Nueva);
        return TSalidaColumna::Aceptada;
    }
    if (Campo == QLatin1String("GradoAvance"))
        return si(PasoGrado(Fila));
    // Columns without a step of their own are accepted as typed.
    return TSalidaColumna::Aceptada;
}

bool TPartesTrabajo::ComprobarFila(QVariantMap& Fila, bool Nueva)
{
    Q_UNUSED(Nueva);
    if (Vacio(Fila.value(QStringLiteral("CodigoOperario"))))
        return false;
    // Each step is called before its result is joined with ok, so they all run after a failure and
    // the user gets all the messages at once. Writing ok first would stop at the first one.
    // PasoSecuencia is not among them, since it would write its proposals over the quantities
    // typed.
    bool ok = PasoOperario(Fila);
    ok = PasoOrden(Fila) && ok;
    PasoFecha(Fila);
    ok = PasoProceso(Fila, false) && ok;
    ok = PasoCodigo(Fila, QStringLiteral("CodigoTipoDefectuosas"), QStringLiteral("TIPDEFCT"),
                    QStringLiteral("¡No existe el Tipo de Defectuosas!")) &&
         ok;
    ok = PasoCodigo(Fila, QStringLiteral("CodigoIncidencia"), QStringLiteral("INCIDENC"),
                    QStringLiteral("¡ No existe la Incidencia !")) &&
         ok;
    return PasoGrado(Fila) && ok;
}

// Date and time belong to the key and are changed through CambiarFecha, which moves the posting
// along with the row. A part with an inspection report is locked in its other columns as well.
bool TPartesTrabajo::PuedeEditar(const QVariantMap& Fila, const QString& Campo)
{
    if (Campo == QLatin1String("CodigoOperario") || Campo == QLatin1String("Fecha") || Campo == QLatin1String("Hora")) {
        MensajeAviso(QStringLiteral("¡ No se puede modificar la clave del registro !"));
        return false;
    }
    if (Entero(Fila, QStringLiteral("NumeroInformeInspeccion")) != 0) {
        MensajeAviso(QStringLiteral("¡ Previamente debe modificar el informe de inspección !"));
        return false;
    }
    return true;
}

// ---- Writes ----

bool TPartesTrabajo::Escribir(const QVariantMap& Fila, const std::optional<TClaveParte>& Anterior)
{
    QStringList columnas;
    QVariantList valores;
    for (const QString& c : Campos()) {
        // Only the fields the row holds are written: on an update, a column missing from the map
        // keeps its stored value.
        if (!Fila.contains(c))
            continue;
        QVariant v = Fila.value(c);
        // A date equal to the empty date is stored as null. Times are tested only for being blank,
        // because a genuine time is itself kept on the empty date and could be taken for a missing
        // one.
        if (c == QLatin1String("Fecha") || c == QLatin1String("FechaFinal"))
            v = FechaVaciaOAusente(v) ? QVariant() : QVariant(FechaParte(v));
        else if (c == QLatin1String("Hora") || c == QLatin1String("HoraFinal"))
            v = Vacio(v) ? QVariant() : QVariant(HoraParte(v));
        columnas << c;
        valores << v;
    }
    TSqlConnection& conexion = m_db->Conexion();
    TSqlResult r;
    if (Anterior) {
        QStringList asignaciones;
        for (const QString& c : columnas)
            asignaciones << c + " = ?";
        // The old key's values go last, behind those of the SET, to match the order of the
        // markers. Searching by the old key lets the row's own key columns be written in the same
        // statement.
        valores << Anterior->Valores();
        r = conexion.Execute("UPDATE PARTE SET " + asignaciones.join(QStringLiteral(", ")) +
                                 " WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND NumeroParte = ?",
                             valores);
        // Exactly one row must change, so a part that has disappeared in the meantime counts as a
        // failure.
        return r.ok && r.rowsAffected == 1;
    }
    r = conexion.Execute("INSERT INTO PARTE (" + columnas.join(QStringLiteral(", ")) + ") VALUES (" +
                             QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + ")",
                         valores);
    return r.ok;
}

bool TPartesTrabajo::Grabar(QVariantMap& Fila, const std::optional<TClaveParte>& Anterior)
{
    // The steps write into the caller's row, so the rates, end time or sequence they fill in stay
    // there even if saving fails later.
    if (!ComprobarFila(Fila, !Anterior))
        return false;
    // From here on a copy is changed. The caller's row does not see the cleared movement numbers
    // unless the part is saved.
    QVariantMap fila = Fila;
    // A part typed here is never numbered; an edited one keeps its key.
    if (!Anterior)
        fila.insert(QStringLiteral("NumeroParte"), 0);
    bool grabado = false;
    try {
        grabado = EnTransaccion(m_db, [&] {
            if (Anterior) {
                // The posting must be undone under the old key and while the table still holds the
                // old row: the posting is given only the key, not the values.
                if (!m_posteo->Desactualizar(*Anterior))
                    return false;
                // The posting below writes the part's movements afresh.
                fila.insert(QStringLiteral("NumeroMovimientoEntrada"), 0);
                fila.insert(QStringLiteral("NumeroMovimientoDefect"), 0);
                fila.insert(QStringLiteral("NumeroMovimientoSalida"), QString());
            }
            if (!Escribir(fila, Anterior))
                return false;
            // Posting comes after the write for the same reason: it is given only the new key, so
            // the row must already be stored under it.
            return m_posteo->Actualizar(Clave(fila));
        });
    } catch (const std::exception&) {
        // An exception ends like a refused step, with the same message, and does not reach the
        // caller.
        grabado = false;
    }
    if (!grabado) {
        MensajeAviso(kNoGrabado);
        return false;
    }
    // The posting may have set new movement numbers in the table, so they are read back to keep
    // the caller's row equal to the stored one. If this read finds nothing the part is still
    // reported as saved, with the numbers the copy had.
    const QVariantList r = LeerFila(QStringLiteral("SELECT NumeroMovimientoEntrada, NumeroMovimientoDefect, "
                                                   "NumeroMovimientoSalida FROM PARTE WHERE CodigoOperario = ? AND "
                                                   "Fecha = ? AND Hora = ? AND NumeroParte = ?"),
                                    Clave(fila).Valores());
    if (r.size() == 3) {
        fila.insert(QStringLiteral("NumeroMovimientoEntrada"), r[0]);
        fila.insert(QStringLiteral("NumeroMovimientoDefect"), r[1]);
        fila.insert(QStringLiteral("NumeroMovimientoSalida"), r[2]);
    }
    Fila = fila;
    return true;
}

// Multiple is for deleting several parts in a row: it leaves out the question and the messages, so
// the caller has only the returned value to go by.
bool TPartesTrabajo::Eliminar(const TClaveParte& c, bool Multiple)
{
    const QVariantList r = LeerFila(
        QStringLiteral("SELECT p.NumeroOrden, p.CodigoComponente, p.NumeroInformeInspeccion, oo.OperacionPERT FROM "
                       "PARTE p LEFT JOIN OORDEN oo ON oo.NumeroOrden = p.NumeroOrden AND oo.NumeroSecuencia = "
                       "p.NumeroSecuencia WHERE p.CodigoOperario = ? AND p.Fecha = ? AND p.Hora = ? AND "
                       "p.NumeroParte = ?"),
        c.Valores());
    if (r.isEmpty())
        return false;
    // The question is asked before the transaction starts, so none is held open while the user
    // decides. A part without an operation has no mark and is not asked about.
    if (!Multiple && TextoValor(r[3]).contains(kSig3) &&
        !Confirmado(QStringLiteral("Este parte está relacionado con otro que se corresponde con la operación "
                                   "siguiente, el cual también será eliminado. ¿Está seguro de querer continuar?")))
        return false;
    // A part with an inspection report cannot be deleted until the report is removed, also in a
    // multiple deletion, where it is passed over silently.
    if (VarianteAEntero(r[2]) != 0) {
        if (!Multiple)
            MensajeAviso(QStringLiteral("¡ Previamente debe dar de baja el informe de inspección !"));
        return false;
    }
    // Order and component are kept now because the revaluation below needs them once the row is
    // gone.
    const int orden = VarianteAEntero(r[0]);
    const QString componente = TextoValor(r[1]);
    const bool revalorar = Parametro(QStringLiteral("RecalculoCosteAutomatico")) == QLatin1String("SI");
    bool eliminado = false;
    try {
        eliminado = EnTransaccion(m_db, [&] {
            // Undoing the posting comes first, while the row it refers to still exists.
            if (!m_posteo->Desactualizar(c))
                return false;
            const TSqlResult d = m_db->Conexion().Execute(
                QStringLiteral("DELETE FROM PARTE WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND "
                               "NumeroParte = ?"),
                c.Valores());
            if (!d.ok || d.rowsAffected != 1)
                return false;
            // Costs are recalculated only if the parameter asks for it. It is done inside the same
            // transaction, so a failed recalculation makes the deletion fail too.
            if (!revalorar)
                return true;
            // First the entries of this order and component, then those after the deleted part's
            // date and time; the second is not tried if the first fails.
            return m_posteo->RecalculaEntradas(orden, componente) &&
                   m_posteo->RecalculaEntradasPosteriores(orden, c.Fecha, c.Hora);
        });
    } catch (const std::exception&) {
        eliminado = false;
    }
    if (!eliminado && !Multiple)
        MensajeAviso(QStringLiteral("¡ Este registro no puede eliminarse !"));
    return eliminado;
}

bool TPartesTrabajo::CambiarFecha(const TClaveParte& c, const QDate& Fecha, const QTime& Hora)
{
    // Only date and time change; the part keeps its operator and its number.
    const TClaveParte nueva{c.CodigoOperario, FechaParte(Fecha), HoraParte(Hora), c.NumeroParte};
    if (!nueva.Fecha.isValid() || !nueva.Hora.isValid())
        return false;
    // The part itself is not left out of this test, so giving an unnumbered part the date and time
    // it already has is answered as a duplicate.
    if (ExisteParte(c.CodigoOperario, nueva.Fecha, nueva.Hora)) {
        MensajeAviso(QStringLiteral("¡Ya existe parte de trabajo para esa Fecha/Hora!"));
        return false;
    }
    bool cambiado = false;
    try {
        cambiado = EnTransaccion(m_db, [&] {
            if (!m_posteo->Desactualizar(c))
                return false;
            // The new date and time fill the SET's markers and the old key those of the WHERE, so
            // they must be added in this order.
            QVariantList valores{nueva.Fecha, nueva.Hora};
            valores << c.Valores();
            const TSqlResult u = m_db->Conexion().Execute(
                QStringLiteral("UPDATE PARTE SET Fecha = ?, Hora = ?, NumeroMovimientoEntrada = 0, "
                               "NumeroMovimientoDefect = 0, NumeroMovimientoSalida = '' WHERE CodigoOperario = ? AND "
                               "Fecha = ? AND Hora = ? AND NumeroParte = ?"),
                valores);
            if (!u.ok || u.rowsAffected != 1)
                return false;
            return m_posteo->Actualizar(nueva);
        });
    } catch (const std::exception&) {
        cambiado = false;
    }
    if (!cambiado)
        MensajeAviso(kNoGrabado);
    return cambiado;
}
