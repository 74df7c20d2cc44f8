/*
 * Checks, numbers, saves, deletes and reads rows of BONO held as maps of column name to value, and
 * copies them into another company's database. A new row usually starts in FilaNueva, is filled by
 * SalirColumna as columns are left, and ends in Grabar, which runs ComprobarFila again before
 * writing. Campos() is the shared column list from which the SELECT, INSERT and UPDATE texts are
 * built, so values must be bound in its order. Dates and times take the form TPartesTrabajo gives
 * them before they are written, because Leer and CopiarAEmpresa match on equal CodigoOperario,
 * Fecha and Hora.
 */
#include "production/masters/BonosPrimas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "production/masters/PartesTrabajo.h"

#include <QSet>

#include <cmath>

namespace
{

// Rows store these texts in TipoTrabajo and are compared with them literally: a text changed here
// no longer matches the rows already saved.
const QString kParadaImputable = QStringLiteral("Parada Imputable");
const QString kParadaNoImputable = QStringLiteral("Parada No Imputable");
const QString kANoControl = QStringLiteral("A No Control");

// Joins the day of one value with the time of the other, ignoring the time in Fecha and the day in
// Hora. If either is missing the result is an invalid instant, which Tiempo turns into 0 hours.
QDateTime InstanteBono(const QVariant& Fecha, const QVariant& Hora)
{
    const QDateTime f = Fecha.toDateTime(), h = Hora.toDateTime();
    if (!f.isValid() || !h.isValid())
        return {};
    return QDateTime(f.date(), h.time());
}

// A voucher's columns as a part keeps its dates and times: the same voucher is found by them.
QVariant ValorBonoGuardado(const QString& Campo, const QVariant& Valor)
{
    if (Valor.isNull())
        return Valor;
    if (Campo == QLatin1String("Fecha") || Campo == QLatin1String("FechaFinal"))
        return TPartesTrabajo::FechaParte(Valor);
    if (Campo == QLatin1String("Hora") || Campo == QLatin1String("HoraFinal"))
        return TPartesTrabajo::HoraParte(Valor);
    return Valor;
}

} // namespace

// Leer reads its cells by position in this list, and Grabar and CopiarAEmpresa write from it, so a
// name added here must be a real column of BONO.
const QStringList& TBonosPrimas::Campos()
{
    static const QStringList c = {"NumeroBono", "CodigoOperario", "Fecha", "Hora", "FechaFinal", "HoraFinal",
                                  "TiempoPrevisto", "UnidadTiempo", "TipoTrabajo", "Tiempo", "Cantidad", "Actividad",
                                  "Puntos", "PuntosAcumulados", "TiempoAcumulado", "ActividadMovil", "Importe",
                                  "ImporteAcumulado", "NumeroParte"};
    return c;
}

// The order must follow the eight expressions that Leer selects after the columns of BONO. They
// belong to other tables, so nothing here writes them.
const QStringList& TBonosPrimas::CamposCalculados()
{
    static const QStringList c = {"NumeroOrden",    "NumeroSecuencia",  "CodigoProceso",      "CodigoIncidencia",
                                  "NombreOperario", "DescripcionOrden", "DescripcionProceso", "DescripcionIncidencia"};
    return c;
}

const QStringList& TBonosPrimas::TiposTrabajo()
{
    static const QStringList l = {"A Prima", kANoControl, kParadaImputable, kParadaNoImputable};
    return l;
}

const QStringList& TBonosPrimas::UnidadesTiempo()
{
    static const QStringList l = {"P/Hora", "Horas", ""};
    return l;
}

// From 08:00 to 09:20 are 4800 seconds, 1.3333 hours, so 1.33. A shift over midnight works because
// each end has its own date: 22:00 to 06:00 of the next day gives 8.
double TBonosPrimas::Tiempo(const QVariantMap& f)
{
    const QDateTime inicio = InstanteBono(f.value("Fecha"), f.value("Hora"));
    const QDateTime fin = InstanteBono(f.value("FechaFinal"), f.value("HoraFinal"));
    if (!inicio.isValid() || !fin.isValid())
        return 0;
    const double horas = Redondear(2, inicio.secsTo(fin) / 3600.0);
    return horas < 0 ? 0 : horas;
}

// A query that fails counts like an operator not found: the row is refused with the same warning.
bool TBonosPrimas::ComprobarOperario(const QVariantMap& f)
{
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo = ?"),
                                                  {VarianteAEntero(f.value("CodigoOperario"))});
    if (r.ok && !r.rows.isEmpty())
        return true;
    MensajeAviso(QStringLiteral("¡ No existe el Operario !"));
    return false;
}

// Only the three kinds with a column of their own in PARAPRIM change the row; any other, "A Prima"
// among them, keeps the Actividad it has. It also stays as it was when the parameters cannot be
// read.
void TBonosPrimas::AplicarActividad(QVariantMap& f)
{
    const QString tipo = TextoValorRecortado(f.value("TipoTrabajo"));
    QString columna;
    if (tipo == kANoControl)
        columna = QStringLiteral("ActANoControl");
    else if (tipo == kParadaImputable)
        columna = QStringLiteral("ActParadaImputable");
    else if (tipo == kParadaNoImputable)
        columna = QStringLiteral("ActParadaNoImputable");
    if (columna.isEmpty())
        return;
    // A column name cannot be bound as a value, so it goes into the text; it can only be one of
    // the three literals above.
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("SELECT %1 FROM PARAPRIM WHERE IdRegistro = 1").arg(columna));
    if (r.ok && !r.rows.isEmpty())
        f.insert(QStringLiteral("Actividad"), NumeroValor(r.rows[0][0]));
}

// The whole text must match, upper and lower case included: "a prima" is refused.
bool TBonosPrimas::EnLista(const QVariantMap& f, const QString& Campo, const QString& Titulo, const QStringList& Lista)
{
    const QString v = TextoValor(f.value(Campo));
    if (Lista.contains(v))
        return true;
    MensajeAviso(QStringLiteral("¡ El valor \"") + v + QStringLiteral("\" de la columna \"") + Titulo +
                 QStringLiteral("\" no es correcto !"));
    return false;
}

// False means that the value was refused. Fills come before the list check, so the row may have
// changed even then; a column without a rule passes.
bool TBonosPrimas::SalirColumna(QVariantMap& f, const QString& Campo)
{
    if (Campo == QLatin1String("CodigoOperario"))
        return ComprobarOperario(f);
    if (Campo == QLatin1String("Fecha") || Campo == QLatin1String("Hora") || Campo == QLatin1String("FechaFinal") ||
        Campo == QLatin1String("HoraFinal")) {
        // Leaving any of the four columns recalculates the hours, even over a figure typed by
        // hand; ComprobarFila fills them only when they are 0.
        f.insert(QStringLiteral("Tiempo"), Tiempo(f));
        return true;
    }
    if (Campo == QLatin1String("TipoTrabajo")) {
        AplicarActividad(f);
        return EnLista(f, Campo, QStringLiteral("Tipo Trabajo"), TiposTrabajo());
    }
    if (Campo == QLatin1String("UnidadTiempo"))
        return EnLista(f, Campo, QStringLiteral("Ud.Tiempo"), UnidadesTiempo());
    return true;
}

// The order matters: the operator is checked before any fill, so a refusal there leaves the row
// untouched, and the unit of a stop is cleared before the units are checked.
bool TBonosPrimas::ComprobarFila(QVariantMap& f, const QString& ColumnaActual)
{
    if (!ComprobarOperario(f))
        return false;
    if (NumeroValor(f.value("Tiempo")) == 0)
        f.insert(QStringLiteral("Tiempo"), Tiempo(f));
    // While the grid is still on TipoTrabajo the kind may have just changed without SalirColumna
    // having run, so its activity replaces the one the row carries even if that is not 0.
    if (NumeroValor(f.value("Actividad")) == 0 || ColumnaActual == QLatin1String("TipoTrabajo"))
        AplicarActividad(f);
    const QString tipo = TextoValorRecortado(f.value("TipoTrabajo"));
    if (tipo == kParadaImputable || tipo == kParadaNoImputable)
        f.insert(QStringLiteral("UnidadTiempo"), QString());
    // The second check runs only if the first passes, so the user gets one warning at a time.
    return EnLista(f, QStringLiteral("TipoTrabajo"), QStringLiteral("Tipo Trabajo"), TiposTrabajo()) &&
           EnLista(f, QStringLiteral("UnidadTiempo"), QStringLiteral("Ud.Tiempo"), UnidadesTiempo());
}

// A duplicate keeps the dates, times, kind and amounts of its source; only the number is replaced.
QVariantMap TBonosPrimas::FilaNueva(const QVariantMap* Duplicada)
{
    QVariantMap f;
    if (Duplicada)
        f = *Duplicada;
    const QDateTime hoy = InicioDia(Reloj::Hoy());
    const QDateTime ahora = TPartesTrabajo::HoraParte(QTime::currentTime());
    if (!Duplicada) {
        f.insert("Fecha", hoy);
        f.insert("FechaFinal", hoy);
        f.insert("Hora", ahora);
        f.insert("HoraFinal", ahora);
        f.insert("UnidadTiempo", QStringLiteral("P/Hora"));
        f.insert("TipoTrabajo", QStringLiteral("A Prima"));
    }
    // The number is a proposal, since no row is written to BONO yet. Another user may save it
    // first, which Grabar resolves.
    TNumeracion numeracion(m_db->Conexion());
    f.insert("NumeroBono", numeracion.Siguiente(QStringLiteral("BONO"), QStringLiteral("NumeroBono")));
    return f;
}

// A failed query also gives false, so false alone does not prove that the number is free.
bool TBonosPrimas::Existe(int NumeroBono)
{
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("SELECT NumeroBono FROM BONO WHERE NumeroBono = ?"), {NumeroBono});
    return r.ok && !r.rows.isEmpty();
}

// Works on a copy: the caller's row receives the fills, the converted dates and the final number
// only once the write has succeeded. After saving a new voucher the caller must read NumeroBono
// back, as it may differ from the one shown.
bool TBonosPrimas::Grabar(QVariantMap& Fila, bool Nueva, const QString& ColumnaActual)
{
    const int numero = VarianteAEntero(Fila.value("NumeroBono"));
    if (numero < 1 || numero > 999999999) {
        MensajeAviso(QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !"));
        return false;
    }
    QVariantMap f = Fila;
    if (!ComprobarFila(f, ColumnaActual))
        return false;
    // A voucher belongs to the part of the same instant: dates and times as a part keeps them.
    for (const char* c : {"Fecha", "FechaFinal"})
        f.insert(c, TPartesTrabajo::FechaParte(f.value(c)));
    for (const char* c : {"Hora", "HoraFinal"})
        f.insert(c, TPartesTrabajo::HoraParte(f.value(c)));
    // Both lists grow together, so each mark meets its own value. Columns absent from the row are
    // left out, and an UPDATE then keeps what is stored in them; a column present with a null is
    // written. NumeroBono is bound apart, first in the INSERT and last in the UPDATE.
    QStringList columnas;
    QVariantList valores;
    for (const QString& c : Campos())
        if (c != QLatin1String("NumeroBono") && f.contains(c)) {
            columnas << c;
            valores << f.value(c);
        }
    TSqlConnection& con = m_db->Conexion();
    bool ok = false;
    if (Nueva) {
        // The first attempt uses the number the user sees; later ones ask for the next. If two
        // windows both show 120, the first to save keeps it and the other is numbered again.
        const auto r = TNumeracion::InsertarConReintento(
            [&](int intento) { return intento == 0 ? qint64(numero) : TNumeracion(con).Siguiente("BONO", "NumeroBono"); },
            [&](qint64 n) {
                // One mark for the number and one for each column: a row with all 18 other columns
                // gives 19 marks.
                return con.Execute("INSERT INTO BONO (NumeroBono, " + columnas.join(", ") + ") VALUES (?" +
                                       QString(", ?").repeated(columnas.size()) + ")",
                                   QVariantList{n} + valores);
            },
            10);
        ok = r.Ok();
        if (ok)
            f.insert("NumeroBono", r.Numero);
        else
            MensajeAviso(QStringLiteral("¡ El registro no ha sido grabado !"));
    } else {
        QStringList asignaciones;
        for (const QString& c : columnas)
            asignaciones << c + " = ?";
        const TSqlResult r =
            con.Execute("UPDATE BONO SET " + asignaciones.join(", ") + " WHERE NumeroBono = ?", valores << numero);
        // Exactly one row must change: when the voucher has been deleted meanwhile, the statement
        // succeeds with 0 rows and is still reported as not saved.
        ok = r.ok && r.rowsAffected == 1;
        if (!ok)
            MensajeAviso(QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o "
                                        "porque el dato introducido no es válido !"));
    }
    if (ok)
        Fila = f;
    return ok;
}

// False both when the statement fails and when no voucher has that number. It shows no warning, so
// telling the user is up to the caller.
bool TBonosPrimas::Eliminar(int NumeroBono)
{
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("DELETE FROM BONO WHERE NumeroBono = ?"), {NumeroBono});
    return r.ok && r.rowsAffected == 1;
}

// The caller needs Ok to tell a failed reading from a filter that matches nothing.
QList<QVariantMap> TBonosPrimas::Leer(const TFiltroBonos& F, bool* Ok)
{
    QStringList b;
    for (const QString& c : Campos())
        b << "b." + c;
    // The left joins keep vouchers that have no part or no name. The MIN subquery picks a single
    // part: if parts 15 and 18 share operator, date and time, only 15 joins and the voucher is
    // listed once, not twice.
    QString sql =
        "SELECT " + b.join(", ") +
        ", p.NumeroOrden, p.NumeroSecuencia, p.CodigoProceso, p.CodigoIncidencia, o.Nombre, ord.Descripcion, "
        "pr.Descripcion, i.Descripcion FROM BONO b LEFT JOIN OPERARIO o ON o.Codigo = b.CodigoOperario "
        "LEFT JOIN PARTE p ON p.CodigoOperario = b.CodigoOperario AND p.Fecha = b.Fecha AND p.Hora = b.Hora AND "
        "p.NumeroParte = (SELECT MIN(p2.NumeroParte) FROM PARTE p2 WHERE p2.CodigoOperario = b.CodigoOperario AND "
        "p2.Fecha = b.Fecha AND p2.Hora = b.Hora) "
        "LEFT JOIN ORDEN ord ON ord.Numero = p.NumeroOrden AND p.NumeroOrden <> 0 "
        "LEFT JOIN PROCESO pr ON pr.Codigo = p.CodigoProceso "
        "LEFT JOIN INCIDENC i ON i.Codigo = p.CodigoIncidencia AND p.CodigoIncidencia <> 0 WHERE 1 = 1";
    QVariantList v;
    // Adds the text and its value in one step, so marks and values stay in the same order. Each
    // text must hold exactly one mark.
    auto condicion = [&](const QString& texto, const QVariant& valor) {
        sql += " AND " + texto;
        v << valor;
    };
    if (F.Operario)
        condicion(QStringLiteral("b.CodigoOperario = ?"), *F.Operario);
    if (F.Fecha)
        condicion(QStringLiteral("b.Fecha = ?"), InicioDia(*F.Fecha));
    // The test is whether the filter is set, not whether it is other than 0: an order of 0 lists
    // the vouchers without a part together with those whose part has order 0.
    if (F.NumeroOrden)
        condicion(QStringLiteral("COALESCE(p.NumeroOrden, 0) = ?"), *F.NumeroOrden);
    if (F.NumeroSecuencia)
        condicion(QStringLiteral("COALESCE(p.NumeroSecuencia, 0) = ?"), *F.NumeroSecuencia);
    if (F.CodigoIncidencia)
        condicion(QStringLiteral("COALESCE(p.CodigoIncidencia, 0) = ?"), *F.CodigoIncidencia);
    if (F.CodigoProceso)
        condicion(QStringLiteral("COALESCE(p.CodigoProceso, '') = ?"), *F.CodigoProceso);
    sql += QStringLiteral(" ORDER BY b.CodigoOperario, b.Fecha, b.Hora, b.NumeroBono");
    const TSqlResult r = m_db->Conexion().Execute(sql, v);
    if (Ok)
        *Ok = r.ok;
    QList<QVariantMap> filas;
    const int n = Campos().size();
    // The first 19 cells are the voucher's own columns and the next eight the calculated ones:
    // row[19] is NumeroOrden and row[26] DescripcionIncidencia.
    for (const auto& row : r.rows) {
        QVariantMap f;
        for (int i = 0; i < n; ++i)
            f.insert(Campos()[i], row[i]);
        for (int i = 0; i < CamposCalculados().size(); ++i)
            f.insert(CamposCalculados()[i], row[n + i]);
        filas << f;
    }
    return filas;
}

bool TBonosPrimas::CopiarAEmpresa(const QList<QVariantMap>& Bonos, TXOQDatabase* Destino, const QString& Metodo,
                                  TResultadoCopiaBonos* Resultado, QString* Motivo)
{
    const auto fallo = [Motivo](const QString& m) {
        if (Motivo)
            *Motivo = m;
        return false;
    };
    if (!Destino)
        return fallo(QStringLiteral("no se puede acceder a la empresa"));
    // Each flag is switched off only by the other method's exact name, so "Agregar/Sustituir",
    // like any other text, leaves both on.
    const bool agregar = Metodo != QLatin1String("Sustituir");
    const bool sustituir = Metodo != QLatin1String("Agregar");
    QStringList columnas;
    for (const QString& c : Campos())
        if (c != QLatin1String("NumeroBono"))
            columnas << c;
    TSqlConnection& con = Destino->Conexion();
    TNumeracion numeracion(con);
    TResultadoCopiaBonos cuenta;
    // Destination numbers already replaced or inserted by this copy. Without them two vouchers of
    // the same operator and instant would land on one row. With "Agregar/Sustituir" and only 40
    // there, the first replaces 40 and the second is inserted.
    QSet<qint64> tomados;
    const auto valores = [&](const QVariantMap& b) {
        QVariantList v;
        for (const QString& c : std::as_const(columnas))
            v << (c == QLatin1String("NumeroParte") ? QVariant(0) : ValorBonoGuardado(c, b.value(c)));
        return v;
    };
    const auto copiar = [&](const QVariantMap& b) {
        const QVariant operario = VarianteAEntero(b.value("CodigoOperario"));
        const TSqlResult op = con.Execute(QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo = ?"), {operario});
        if (!op.ok)
            return fallo(op.error);
        if (op.rows.isEmpty())
            return fallo(QStringLiteral("no existe el operario ") + operario.toString());
        // The search values take the stored form first, otherwise equal instants could fail to
        // compare as equal. The order by number makes the pairing repeatable.
        const TSqlResult mismos = con.Execute(
            QStringLiteral("SELECT NumeroBono FROM BONO WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? "
                           "ORDER BY NumeroBono"),
            {operario, ValorBonoGuardado("Fecha", b.value("Fecha")), ValorBonoGuardado("Hora", b.value("Hora"))});
        if (!mismos.ok)
            return fallo(mismos.error);
        qint64 mismo = 0;
        for (const auto& fila : mismos.rows)
            if (!tomados.contains(fila[0].toLongLong())) {
                mismo = fila[0].toLongLong();
                break;
            }
        // An omitted voucher is no failure: true lets the copy go on with the next one.
        if ((mismo != 0 && !sustituir) || (mismo == 0 && !agregar)) {
            ++cuenta.Omitidos;
            return true;
        }
        if (mismo != 0) {
            // The voucher there keeps its own part's number: its part's unposting still finds it.
            QStringList asignaciones;
            // The value of NumeroParte is taken out at the same position whose assignment is
            // skipped below. Doing only one of the two would leave marks and values out of step.
            QVariantList v = valores(b);
            const int parte = columnas.indexOf(QLatin1String("NumeroParte"));
            v.removeAt(parte);
            for (const QString& c : std::as_const(columnas))
                if (c != QLatin1String("NumeroParte"))
                    asignaciones << c + " = ?";
            const TSqlResult r =
                con.Execute("UPDATE BONO SET " + asignaciones.join(", ") + " WHERE NumeroBono = ?", v << mismo);
            if (!r.ok)
                return fallo(r.error);
            tomados.insert(mismo);
            ++cuenta.Sustituidos;
            return true;
        }
        // Unlike Grabar, the number the voucher has in its own company is never tried here.
        const auto r = numeracion.InsertarSiguiente(
            QStringLiteral("BONO"), QStringLiteral("NumeroBono"),
            [&](qint64 n) {
                return con.Execute("INSERT INTO BONO (NumeroBono, " + columnas.join(", ") + ") VALUES (?" +
                                       QString(", ?").repeated(columnas.size()) + ")",
                                   QVariantList{n} + valores(b));
            },
            10);
        if (!r.Ok())
            return fallo(r.SinNumero ? QStringLiteral("no hay número de bono") : r.Motivo());
        tomados.insert(r.Numero);
        ++cuenta.Insertados;
        return true;
    };
    // The first voucher that fails ends the loop, and the false undoes those already copied.
    const bool copiado = EnTransaccion(Destino, [&] {
        for (const QVariantMap& b : Bonos)
            if (!copiar(b))
                return false;
        return true;
    });
    // The counts are handed over only after the transaction has succeeded, so they never include
    // rows that were undone.
    if (copiado && Resultado)
        *Resultado = cuenta;
    return copiado;
}
