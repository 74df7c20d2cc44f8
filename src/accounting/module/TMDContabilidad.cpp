// The accounting module itself: its company, its parameters and the calendar of the exercise.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/TMDFacturacion.h"

#include <QFileInfo>

// The name must match the one RegistrarContabilidad registers the module under.
TMDContabilidad* MDContabilidad()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDContabilidad>(QStringLiteral("TMDContabilidad"));
}

// The active company's own code is turned into 0, so both ways of naming it follow the same path
// in GetEjercicio. The prefix is computed from m_empresa, which therefore has to be declared
// before m_prefijo in the class: members are initialised in declaration order.
TMDContabilidad::TMDContabilidad(TXOQDatabase* Database, int EmpresaContable, QObject* Owner)
    : QObject(Owner)
    , m_db(Database)
    , m_empresa(EmpresaContable == CodigoEmpresaActiva ? 0 : EmpresaContable)
    , m_prefijo(TMDFacturacion::PrefijoEmpresaContable(m_empresa))
{
    setObjectName(QStringLiteral("MDContabilidad"));
    ModuloDatosCreate();
}

TSqlConnection& TMDContabilidad::Conexion() const
{
    return m_db->Conexion();
}

// SQL on the company's tables has to take its names from here; a bare name would lose the company
// prefix.
QString TMDContabilidad::Tabla(const QString& Nombre) const
{
    return m_prefijo + Nombre;
}

TSqlResult TMDContabilidad::Ejecutar(const QString& Sql, const QVariantList& Valores) const
{
    return Conexion().Execute(Sql, Valores);
}

// A null result can mean a failed query, no rows or a null value. Pass Ok when a failure must be
// told apart, as GetEjercicio does.
QVariant TMDContabilidad::Escalar(const QString& Sql, const QVariantList& Valores, bool* Ok) const
{
    const TSqlResult r = Ejecutar(Sql, Valores);
    if (Ok)
        *Ok = r.ok;
    return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0] : QVariant();
}

// ---- Creation and parameters ----

bool TMDContabilidad::ModuloDatosCreate()
{
    // The cached exercises depend on the first month, so they are dropped together with the
    // parameters they came from.
    m_parametros.clear();
    m_ejercicios.clear();
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT * FROM ") + Tabla(QStringLiteral("PARACONT")) +
                                  QStringLiteral(" ORDER BY IdRegistro"));
    // Only the row with the lowest IdRegistro counts. If the read fails or the table is empty the
    // map stays empty, and parameters then read as null, "" or 0.
    if (r.ok && !r.rows.isEmpty())
        for (int i = 0; i < r.columns.size(); ++i)
            m_parametros.insert(r.columns[i].name.toLower(), r.rows[0][i]);
    MesInicioEjercicio = ParametroEntero(QStringLiteral("MesInicioEjercicio"));
    // Keeps the month within 1 to 12, which the date functions below rely on to build valid dates;
    // a missing parameter reads as 0 and becomes January.
    if (MesInicioEjercicio < 1 || MesInicioEjercicio > 12)
        MesInicioEjercicio = 1;
    // The definitions are read again only when the destination tables change.
    const QStringList destinos{ParametroTexto(QStringLiteral("NombreTablaDestino")),
                               ParametroTexto(QStringLiteral("NombreTablaDestino2"))};
    if (destinos != m_tablasDestino) {
        TipoCampoDestino = TipoPrimerCampo(destinos[0]);
        TipoCampoDestino2 = TipoPrimerCampo(destinos[1]);
        m_tablasDestino = destinos;
    }
    return r.ok;
}

// Falls back to a text field when no table is named, its definition has no columns or the first
// column has no type.
QString TMDContabilidad::TipoPrimerCampo(const QString& NombreTabla)
{
    const QString ftString = QStringLiteral("ftString");
    if (NombreTabla.isEmpty())
        return ftString;
    const QString carpeta = QFileInfo(RutaArchivoDATABASETXT()).absolutePath();
    const TDefinicionTabla d = LeerDefinicionTabla(NombreTabla, GetArchivoCfgEstandar(carpeta));
    return d.Columnas.isEmpty() || d.Columnas[0].TipoCampo.isEmpty() ? ftString : d.Columnas[0].TipoCampo;
}

QVariant TMDContabilidad::Parametro(const QString& Campo) const
{
    // The keys were stored in lower case, so callers may write the column name in any case.
    return m_parametros.value(Campo.toLower());
}

QString TMDContabilidad::ParametroTexto(const QString& Campo) const
{
    return TextoValorRecortado(Parametro(Campo));
}

int TMDContabilidad::ParametroEntero(const QString& Campo) const
{
    // A missing or non-numeric value gives 0, so callers cannot tell it from a stored 0.
    return Parametro(Campo).toInt();
}

int TMDContabilidad::DigitosCuentas() const
{
    return ParametroEntero(QStringLiteral("DigitosCuentas"));
}

// ---- Calendar of the exercise ----

int TMDContabilidad::GetEjercicio(const QDateTime& Fecha)
{
    if (!Fecha.isValid())
        return 0;
    // The cache works by day: two times on the same date share one entry.
    const QDate dia = Fecha.date();
    const auto it = m_ejercicios.constFind(dia);
    if (it != m_ejercicios.constEnd())
        return *it;
    if (m_empresa != 0) {
        // Another company's first month is in its own PARACONT, which the function does not
        // read: the same rule over it.
        const int ejercicio = GetFechaInicioEjercicio(dia).year();
        m_ejercicios.insert(dia, ejercicio);
        return ejercicio;
    }
    // The company's own books: the first month as PARACONT holds it now, read as the database
    // function reads it and under its rule, for every day of the date's exercise at once. A
    // posting's lines fall on many days of one exercise, and the function asked day by day
    // read PARACONT again for each.
    bool ok = false;
    const QString parametros = Tabla(QStringLiteral("PARACONT"));
    const QVariant mes = Escalar(
        QStringLiteral("SELECT TOP 1 MesInicioEjercicio FROM ") + parametros + QStringLiteral(" ORDER BY IdRegistro"), {},
        &ok);
    // Nothing is cached after a failed read, so the next call queries again.
    if (!ok)
        return 0;
    const int ejercicio = EjercicioDeFecha(InicioDia(dia), mes.toInt());
    // An exercise starting in any month of its year ends within the next one, so 24 months from
    // January cover it. If 2024 starts in April, the months kept are m = 3 (April 2024) to m = 14
    // (March 2025). Testing the first day of a month is enough, because exercises start on the
    // first of a month.
    for (int m = 0; m < 24; ++m) {
        const QDate primero = QDate(ejercicio, 1, 1).addMonths(m);
        if (EjercicioDeFecha(InicioDia(primero), mes.toInt()) != ejercicio)
            continue;
        for (QDate d = primero; d.month() == primero.month(); d = d.addDays(1))
            m_ejercicios.insert(d, ejercicio);
    }
    return ejercicio;
}

QDate TMDContabilidad::GetFechaInicioEjercicio(int Ejercicio) const
{
    return QDate(Ejercicio, MesInicioEjercicio, 1);
}

QDate TMDContabilidad::GetFechaInicioEjercicio(const QDate& Fecha) const
{
    // With an April start, 10 February 2025 falls before month 4 and gives 1 April 2024, while 10
    // May 2025 gives 1 April 2025.
    const int anio = MesInicioEjercicio <= 1 || Fecha.month() >= MesInicioEjercicio ? Fecha.year() : Fecha.year() - 1;
    return GetFechaInicioEjercicio(anio);
}

QDate TMDContabilidad::GetFechaFinEjercicio(int Ejercicio) const
{
    // Going a year ahead and one day back finds the last day without knowing the month's length:
    // an April start in 2024 ends on 31 March 2025.
    return GetFechaInicioEjercicio(Ejercicio).addYears(1).addDays(-1);
}

QDate TMDContabilidad::GetFechaFinEjercicio(const QDate& Fecha) const
{
    return GetFechaInicioEjercicio(Fecha).addYears(1).addDays(-1);
}

int TMDContabilidad::GetMesReal(int MesRelativo) const
{
    if (MesInicioEjercicio <= 1)
        return MesRelativo;
    // Counts from the first month of the exercise: with an April start, relative month 1 is 4
    // (April), and 10 gives 13, which wraps to 1 (January).
    const int mes = MesRelativo + MesInicioEjercicio - 1;
    return mes > 12 ? mes - 12 : mes;
}

int TMDContabilidad::GetMesRelativo(int MesReal) const
{
    if (MesInicioEjercicio <= 1)
        return MesReal;
    // Inverse of GetMesReal. With an April start, April gives 1; January gives -2, so the second
    // formula applies: 1 - 4 + 13 = 10.
    const int mes = MesReal - MesInicioEjercicio + 1;
    return mes > 0 ? mes : MesReal - MesInicioEjercicio + 13;
}

QDate TMDContabilidad::GetFechaReal(int Ejercicio, int MesRelativo, const QString& Condicion) const
{
    // Relative months past December belong to the next calendar year: with an April start, month
    // 10 of exercise 2024 is January 2025. Any Condicion other than "Desde" yields the last day of
    // the month.
    const int anio = MesRelativo + MesInicioEjercicio - 1 > 12 ? Ejercicio + 1 : Ejercicio;
    const QDate primero(anio, GetMesReal(MesRelativo), 1);
    return Condicion == QLatin1String("Desde") ? primero : UltimoDiaMes(primero);
}

void TMDContabilidad::GetDesdeHastaFechaReal(int Ejercicio, int DesdeMesRelativo, int HastaMesRelativo,
                                             QDate& DesdeFecha, QDate& HastaFecha) const
{
    DesdeFecha = GetFechaReal(Ejercicio, DesdeMesRelativo, QStringLiteral("Desde"));
    HastaFecha = GetFechaReal(Ejercicio, HastaMesRelativo, QStringLiteral("Hasta"));
}

// Opciones is searched for plain words, matched by case. The tests do not stop at the first
// failure, so one date can bring several messages; "Silenciosa" suppresses them and leaves just
// the result.
bool TMDContabilidad::TestFechaContableOk(int ElEjercicio, const QDate& Fecha, const QString& Opciones)
{
    QString sufijo;
    // The caller's text is taken up to the next comma, so it cannot contain one itself.
    if (Opciones.contains(QLatin1String("Texto:")))
        sufijo = QStringLiteral(" (") + ExtraerEntre(Opciones, QStringLiteral("Texto:"), QStringLiteral(",")) +
                 QLatin1Char(')');
    const bool silenciosa = Opciones.contains(QLatin1String("Silenciosa"));
    bool ok = true;
    auto falla = [&](const QString& texto) {
        ok = false;
        if (!silenciosa)
            MensajeAviso(texto + sufijo);
    };
    // Both the first and the last day of the exercise are accepted.
    if (Fecha < GetFechaInicioEjercicio(ElEjercicio) || Fecha > GetFechaFinEjercicio(ElEjercicio))
        falla(QStringLiteral("¡El año de la fecha no pertenece al ejercicio!"));
    // This option skips both closing dates, the invoices' one included.
    if (!Opciones.contains(QLatin1String("NoCheckFechaCierre"))) {
        const QDateTime cierre = SqlDateTimeArgument(Parametro(QStringLiteral("FechaUltimoCierre")));
        // The closing day itself is closed too: with a closing on 31 March, 31 March is refused
        // and 1 April passes. A parameter that gives no valid date closes nothing.
        if (cierre.isValid() && Fecha <= cierre.date())
            falla(QStringLiteral("¡No puede agregar, modificar o eliminar asientos en una fecha anterior a la "
                                 "Fecha de Cierre!"));
        const QDateTime cierreFacturas = SqlDateTimeArgument(Parametro(QStringLiteral("FechaUltimoCierreFacturas")));
        // The invoice closing date binds only callers that pass "EsFactura"; other entries are
        // held by the general closing alone.
        if (Opciones.contains(QLatin1String("EsFactura")) && cierreFacturas.isValid() &&
            Fecha <= cierreFacturas.date())
            falla(QStringLiteral("¡No puede agregar, modificar o eliminar asientos en una fecha anterior a la "
                                 "Fecha de Cierre de Facturas!"));
    }
    return ok;
}

// Shows its own message when it refuses a range, with no silent option, so callers need only act
// on the result.
bool TMDContabilidad::TestDesdeHastaMesOk(int DesdeMes, int HastaMes)
{
    const int m = MesInicioEjercicio;
    const bool ok = m <= 1 ? DesdeMes >= m && HastaMes <= 12 && HastaMes >= DesdeMes
                           : DesdeMes >= m && HastaMes <= m - 1;
    if (!ok)
        MensajeAviso(QStringLiteral("¡El rango Desde-Hasta Mes es incorrecto!"));
    return ok;
}
