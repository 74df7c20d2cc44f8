// Invoices written for a tax authority (numbered in their series, stamped with the server's
// time and linked to the previous invoice of their chain) and the removal of an invoice.
#include "platform/base/Reloj.h"
#include "sales/engine/TMDFacturacion.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"

#include <optional>
#include <stdexcept>
#include <tuple>

namespace
{
// The bound markers of the series functions left out of the shared chain ("?, ?, ...").
QString MarcasFueraDeCadena()
{
    // One mark per name, so whoever puts this text in a query must bind the same list of names at
    // that point, in the order of the marks.
    return QStringList(TFuncionSerie::NombresFueraDeCadenaComun().size(), QStringLiteral("?"))
        .join(QStringLiteral(", "));
}

// Turns "Name=value" lines, parted by CR LF, into a field map. The empty select brings back no
// rows, just the column types that decide each conversion. A name that matches no column keeps its
// value as text.
QVariantMap LeerDatos(TSqlConnection& c, const QString& Datos)
{
    // Each value takes its column's type, so that both engines store it as the column says.
    const TSqlResult tipos = c.Execute(QStringLiteral("SELECT * FROM FACTURA WHERE 1 = 0"));
    QVariantMap campos;
    for (const QString& linea : Datos.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // Only the first equals sign splits the line, so "Notas=a=b" gives the name Notas and the
        // value a=b.
        const int igual = linea.indexOf(QLatin1Char('='));
        // Drops a line with no equals sign (-1) and one with nothing before it (0).
        if (igual <= 0)
            continue;
        const QString nombre = linea.left(igual).trimmed();
        const QString texto = linea.mid(igual + 1);
        QVariant valor = texto;
        for (const TSqlColumn& col : tipos.columns) {
            if (col.name.compare(nombre, Qt::CaseInsensitive) != 0)
                continue;
            // An empty date becomes a null value instead of going through the date parser.
            if (col.type == QMetaType::QDateTime || col.type == QMetaType::QDate)
                valor = texto.isEmpty() ? QVariant() : QVariant(TextoAFechaHora(texto));
            else if (col.type == QMetaType::Double || col.type == QMetaType::Int || col.type == QMetaType::LongLong)
                valor = TImporte::DeTexto(texto).AVariant();
        }
        PonerCampo(campos, nombre, valor);
    }
    return campos;
}
} // namespace

// One text carries both outcomes: the digits of the new number, or the error message when the
// result is not above zero.
QString TMDFacturacion::GenerarFacturaTicketBAI(int CodigoSerie, const QString& Datos)
{
    QString error;
    const int n = GenerarFacturaEncadenada(CodigoSerie, LeerDatos(Conexion(), Datos), QStringLiteral("TicketBAI"), error);
    return n > 0 ? QString::number(n) : error;
}

// Same outcome text as GenerarFacturaTicketBAI; Modalidad goes through to the validation call, and
// the empty braces mean no checkpoint callback.
QString TMDFacturacion::GenerarFacturaSDH(int CodigoSerie, const QString& Datos, const QString& Modalidad)
{
    QString error;
    const int n = GenerarFacturaEncadenada(CodigoSerie, LeerDatos(Conexion(), Datos), QStringLiteral("SDH"), error, {},
                                           Modalidad);
    return n > 0 ? QString::number(n) : error;
}

// Stamps, inserts, validates (for a service other than TicketBAI), links and commits, in that
// order and with everything from the insert on in one transaction. A result above zero is the
// number of a committed invoice; otherwise Error holds the reason.
int TMDFacturacion::GenerarFacturaEncadenada(int CodigoSerie, const QVariantMap& Campos, const QString& Servicio,
                                             QString& Error, const std::function<void(const char*)>& PuntoControl,
                                             const QString& Modalidad)
{
    // Calling an empty std::function throws, so the callback is tested first. "cabecera" is
    // reported before every insert attempt and can therefore repeat.
    const auto paso = [&PuntoControl](const char* p) {
        if (PuntoControl)
            PuntoControl(p);
    };
    const bool ticketBAI = Servicio == QLatin1String("TicketBAI");
    const QString funcion = Valor(QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = ?"), {CodigoSerie}).toString();
    const bool encadenada = SerieFacturaEncadenada(funcion);
    const QString sinNumero =
        QStringLiteral("Error: No se ha podido determinar un número de factura para la serie %1.").arg(CodigoSerie);
    QVariantMap fila = Campos;
    const bool terceros = Campo(fila, QStringLiteral("EsFacturaTerceros")).toString() == QLatin1String("SI");
    // The caller's date and time stay for third-party invoices, for unchained series and, under
    // TicketBAI, for the FacturasArt17TBAI function. The rest take the database server's clock,
    // because the chain is ordered by these two columns and workstation clocks may differ.
    if (!terceros && encadenada && !(ticketBAI && funcion == TFuncionSerie::NombreDe(TFuncionSerie::FacturasArt17TBAI))) {
        const QDateTime ahora = Valor(QStringLiteral("SELECT GETDATE()")).toDateTime();
        // Date and time go to separate columns: 14:05:09.730 on 3 March is stored as 3 March at
        // midnight in Fecha and 14:05:09 in Hora. Hora always gets the same fixed day here, so
        // sorting by it compares the time of day alone.
        PonerCampo(fila, QStringLiteral("Fecha"), QDateTime(ahora.date(), QTime(0, 0)));
        PonerCampo(fila, QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), QTime(ahora.time().hour(),
                                                                                      ahora.time().minute(),
                                                                                      ahora.time().second())));
    }
    try {
        TTransaccion t(m_db);
        const QStringList columnas = ColumnasDeTabla(Conexion(), QStringLiteral("FACTURA"));
        // A chained series takes its next number again after a collision; a given number is tried once.
        const TNumeracion::TResultado insercion = TNumeracion::InsertarConReintento(
            [&](int) -> qint64 {
                // Asked again on every attempt, so a retry does not reuse the number that
                // collided.
                return encadenada ? SiguienteFacturaDisponible(CodigoSerie)
                                  : Campo(fila, QStringLiteral("NumeroFactura")).toInt();
            },
            [&](qint64 n) {
                // The row must carry the number being tried, as the same map is reused from one
                // attempt to the next.
                PonerCampo(fila, QStringLiteral("NumeroFactura"), int(n));
                paso("cabecera");
                return InsertarFilaResultado(Conexion(), QStringLiteral("FACTURA"), columnas, fila);
            },
            encadenada ? 101 : 1);
        // Tested before the general failure because running out of numbers has its own message,
        // which names the series.
        if (insercion.SinNumero) {
            Error = sinNumero;
            return t.Fallar();
        }
        if (!insercion.Ok()) {
            Error = QStringLiteral("Error: ") +
                    (insercion.Fallo.error.isEmpty() ? QStringLiteral("Error") : insercion.Fallo.error);
            return t.Fallar();
        }
        const int numero = int(insercion.Numero);
        if (!ticketBAI) {
            // An explicit Modalidad wins; without one, a billing mode containing "Provisional"
            // selects the provisional mode, and any other leaves it empty.
            const QString modo = !Modalidad.isEmpty() ? Modalidad
                                 : ModalidadFacturacion().contains(QLatin1String("Provisional"))
                                     ? QStringLiteral("FacturacionProvisional")
                                     : QString();
            // Runs once the row has its number but before linking and commit, so a refusal
            // abandons the insert as well.
            const QString respuesta = ServiciosTributariosVentasPrograma()->EnviarSDH(numero, QStringLiteral("Validar"), modo);
            // A refusal is recognised by "Error:" anywhere in the answer; any other answer lets
            // the invoice go on.
            if (respuesta.contains(QLatin1String("Error:"))) {
                Error = respuesta;
                return t.Fallar();
            }
        }
        const QString parametro = ticketBAI ? QStringLiteral("TieneTicketBAI") : QStringLiteral("TieneSDH");
        // The ParametroGeneralTexto function is asked first when it is set, then the data module;
        // with neither, the text is empty and no link is made.
        const QString enUso = ParametroGeneralTexto ? ParametroGeneralTexto(parametro)
                              : ModuloDatos       ? ModuloDatos->ParamGeneralTexto(parametro)
                                                  : QString();
        // With any value but "SI" the invoice is still committed, without a link to a previous
        // one.
        if (enUso == QLatin1String("SI")) {
            paso("encadenamiento");
            const QString error = Encadenar(numero, ticketBAI);
            if (!error.isEmpty()) {
                // Its number goes back to the series with it: the text names no number.
                Error = QStringLiteral("Error: No se ha podido encadenar la factura. Motivo: ") + error;
                return t.Fallar();
            }
        }
        // The number is handed out only after a successful commit; a failed one returns 0 with a
        // message.
        if (!t.Confirmar()) {
            Error = QStringLiteral("Error: ¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
            return 0;
        }
        return numero;
    } catch (const std::exception& e) {
        // By the time this handler runs, the transaction object has already been destroyed by
        // stack unwinding.
        Error = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        return 0;
    }
}

// Points the invoice to the latest invoice of its chain (by date, time and number) that no
// other invoice points to yet. The error text, empty when linked (or when the series is left
// out of every chain).
QString TMDFacturacion::Encadenar(int NumeroFactura, bool TicketBAI)
{
    // The invoice's series and its function, looked up once.
    const TSqlResult deSerie = Ejecutar(
        QStringLiteral("SELECT Codigo, Funcion FROM SERIE WHERE Codigo = dbo.fnTelvan_GetSerie(?, 'Facturas')"),
        {NumeroFactura});
    const int serie = deSerie.ok && !deSerie.rows.isEmpty() ? deSerie.rows[0][0].toInt() : 0;
    const QString funcion = deSerie.ok && !deSerie.rows.isEmpty() ? deSerie.rows[0][1].toString() : QString();
    QString condicion;
    QVariantList valores;
    // Chooses the chain: a self-chained series links within itself, a series of the common chain
    // links across all such series, and the remaining functions are left unlinked. The values
    // gathered here must follow the order of the marks in the condition.
    if (TFuncionSerie::DeNombre(funcion) == TFuncionSerie::FacturasAutoencadenadas) {
        condicion = QStringLiteral(" AND S.Codigo = ?");
        valores << serie;
    } else if (!TFuncionSerie::DeNombre(funcion).FueraDeCadenaComun()) {
        // A company in a group leaves the whole search to EncadenarEntreEmpresas, which builds its
        // own conditions.
        const QString comportamiento = ComportamientoEmpresa();
        if (!comportamiento.isEmpty())
            return EncadenarEntreEmpresas(NumeroFactura, TicketBAI, comportamiento);
        // The null test is needed because NOT IN yields unknown for a null function, which would
        // drop series without one and invoices whose series is not found by the outer join.
        condicion = QStringLiteral(" AND (S.Funcion IS NULL OR S.Funcion NOT IN (%1))").arg(MarcasFueraDeCadena());
        for (const QString& f : TFuncionSerie::NombresFueraDeCadenaComun())
            valores << f;
    } else {
        // Empty text means success, so the caller goes on to commit with the previous number
        // untouched.
        return {};
    }
    // A TicketBAI chain only links to signed invoices (the demonstration signs nothing real).
    if (TicketBAI && !ConfiguracionInicio().ModoDemo.contains(QLatin1String("TicketBAIDemo")))
        condicion += QStringLiteral(" AND COALESCE(F1.FirmaFactura, '') <> ''");
    // Reads the stamp back from the stored row, so the comparison uses the values as the database
    // holds them.
    const TSqlResult propia =
        Ejecutar(QStringLiteral("SELECT Fecha, Hora FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
    if (!propia.ok || propia.rows.isEmpty())
        return propia.ok ? QStringLiteral("no existe la factura") : propia.error;
    // Bound in the order of the marks: date, time, the condition's values, own number. For invoice
    // 120 of self-chained series 7 that is date, time, 7, 120.
    QVariantList p{propia.rows[0][0], propia.rows[0][1]};
    p << valores << NumeroFactura;
    // NOT EXISTS keeps the chain from forking, since an invoice already pointed to is no
    // candidate. If 119 points to 118 and nothing points to 119, a later 120 links to 119.
    const TSqlResult anterior = Ejecutar(
        QStringLiteral("SELECT TOP 1 F1.NumeroFactura FROM FACTURA F1 "
                       "LEFT OUTER JOIN SERIE S ON S.Codigo = dbo.fnTelvan_GetSerie(F1.NumeroFactura, 'Facturas') "
                       "WHERE dbo.fnTelvan_MergeFechaYHora(F1.Fecha, F1.Hora) <= dbo.fnTelvan_MergeFechaYHora(?, ?)") +
            condicion +
            QStringLiteral(" AND F1.NumeroFactura <> ? "
                           "AND NOT EXISTS (SELECT * FROM FACTURA F2 WHERE F2.NumeroFacturaAnterior = F1.NumeroFactura) "
                           "ORDER BY F1.Fecha DESC, F1.Hora DESC, F1.NumeroFactura DESC"),
        p);
    if (!anterior.ok)
        return anterior.error;
    // With no candidate the link is stored as null, and the invoice starts a chain.
    return EnlazarAnterior(NumeroFactura, anterior.rows.isEmpty() ? QVariant() : anterior.rows[0][0]);
}

QString TMDFacturacion::EnlazarAnterior(int NumeroFactura, const QVariant& Anterior)
{
    // The null is given the int type, so the parameter is bound as a number even when there is no
    // previous invoice.
    const QVariant previa = Anterior.isNull() ? QVariant(QMetaType::fromType<int>()) : Anterior;
    const TSqlResult r = Ejecutar(QStringLiteral("UPDATE FACTURA SET NumeroFacturaAnterior = ? WHERE NumeroFactura = ?"),
                                  {previa, NumeroFactura});
    return r.ok ? QString() : r.error;
}

// The company's behaviour group (EMPRESA.Comportamiento of the general database): companies of
// one group share one common chain. Empty when the company belongs to none.
QString TMDFacturacion::ComportamientoEmpresa() const
{
    // Without a session, a general database or its EMPRESA table, the company counts as ungrouped
    // and keeps its own common chain.
    TXOQDatabase* general = SesionDatos() ? SesionDatos()->DatabaseGeneral : nullptr;
    if (!general || !general->Conexion().Catalogue().TableExists(QStringLiteral("EMPRESA")))
        return {};
    const TSqlResult r =
        general->Conexion().Execute(QStringLiteral("SELECT Comportamiento FROM EMPRESA WHERE Codigo = ?"), {CodigoEmpresaActiva});
    // A failed read, a missing row and a blank value all give empty text, which Encadenar takes as
    // no group.
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString().trimmed() : QString();
}

// The common chain of every company of the group: the latest invoice of any of their databases
// (from the chain's first day on) that no invoice of any of them points to yet.
QString TMDFacturacion::EncadenarEntreEmpresas(int NumeroFactura, bool TicketBAI, const QString& Comportamiento)
{
    // The session and general database are used untested: Encadenar comes here only with a group
    // name, which ComportamientoEmpresa can obtain only through them.
    const TSqlResult empresas = SesionDatos()->DatabaseGeneral->Conexion().Execute(
        QStringLiteral("SELECT Codigo FROM EMPRESA WHERE Comportamiento = ? ORDER BY Codigo"), {Comportamiento});
    if (!empresas.ok)
        return empresas.error;
    // Each company's tables and functions, the active company's on its own connection.
    QStringList bases = {QString()};
    // The empty prefix already stands for the active company, so it is skipped here to avoid
    // searching it twice.
    for (const auto& e : empresas.rows)
        if (e[0].toInt() != CodigoEmpresaActiva)
            bases << TSesionDatos::DatabaseNameEmpresa(e[0].toInt()) + QStringLiteral(".dbo.");
    const TSqlResult propia =
        Ejecutar(QStringLiteral("SELECT Fecha, Hora FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
    if (!propia.ok || propia.rows.isEmpty())
        return propia.ok ? QStringLiteral("no existe la factura") : propia.error;
    const int anio = Reloj::Hoy().year();
    // Older invoices are no candidates. For TicketBAI the first day is 1 January 2020 while the
    // current year is 2020 and 1 January 2021 in any other year; otherwise it is 29 July 2025.
    const QDate desde = !TicketBAI ? QDate(2025, 7, 29) : anio == 2020 ? QDate(2020, 1, 1) : QDate(2021, 1, 1);
    // An invoice may be pointed to from another company's database, so every query checks them
    // all: with three databases, each carries three NOT EXISTS clauses.
    QString noApuntadas;
    for (const QString& b : bases)
        noApuntadas += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + b +
                       QStringLiteral("FACTURA F2 WHERE F2.NumeroFacturaAnterior = F1.NumeroFactura)");
    const bool firma = TicketBAI && !ConfiguracionInicio().ModoDemo.contains(QLatin1String("TicketBAIDemo"));
    struct TCandidata
    {
        QDate fecha;
        QTime hora;
        int numero = 0;
        // Compares date, then time, then number, the same order as the ORDER BY below, so the best
        // of the winners is chosen as each query chose its own.
        bool operator<(const TCandidata& o) const
        {
            return std::tie(fecha, hora, numero) < std::tie(o.fecha, o.hora, o.numero);
        }
    };
    std::optional<TCandidata> mejor;
    for (const QString& b : bases) {
        // Scalar functions need their schema in the call, so the active database gets "dbo." here
        // although its tables go unprefixed.
        const QString funciones = b.isEmpty() ? QStringLiteral("dbo.") : b;
        // Rebuilt for each database in the order of the marks: date, time, first day, excluded
        // functions and, for the active company, its own number.
        QVariantList p{propia.rows[0][0], propia.rows[0][1], QDateTime(desde, QTime(0, 0))};
        for (const QString& f : TFuncionSerie::NombresFueraDeCadenaComun())
            p << f;
        QString sql = QStringLiteral("SELECT TOP 1 F1.NumeroFactura, F1.Fecha, F1.Hora FROM ") + b +
                      QStringLiteral("FACTURA F1 LEFT OUTER JOIN ") + b + QStringLiteral("SERIE S ON S.Codigo = ") +
                      funciones + QStringLiteral("fnTelvan_GetSerie(F1.NumeroFactura, 'Facturas') WHERE ") + funciones +
                      QStringLiteral("fnTelvan_MergeFechaYHora(F1.Fecha, F1.Hora) <= dbo.fnTelvan_MergeFechaYHora(?, ?) "
                                     "AND F1.Fecha >= ? AND (S.Funcion IS NULL OR S.Funcion NOT IN (") + MarcasFueraDeCadena() + QStringLiteral("))") +
                      noApuntadas;
        if (firma)
            sql += QStringLiteral(" AND COALESCE(F1.FirmaFactura, '') <> ''");
        // The number is excluded only in the active database; elsewhere the same number belongs to
        // a different invoice.
        if (b.isEmpty()) {
            sql += QStringLiteral(" AND F1.NumeroFactura <> ?");
            p << NumeroFactura;
        }
        sql += QStringLiteral(" ORDER BY F1.Fecha DESC, F1.Hora DESC, F1.NumeroFactura DESC");
        const TSqlResult r = Ejecutar(sql, p);
        // One unreadable database stops the linking, since the latest invoice might be the one in
        // it.
        if (!r.ok)
            return r.error;
        if (r.rows.isEmpty())
            continue;
        const TCandidata c{SqlDateTimeArgument(r.rows[0][1]).date(), SqlDateTimeArgument(r.rows[0][2]).time(),
                           r.rows[0][0].toInt()};
        // An invoice 12 at 10:05 beats an invoice 40 at 10:00 of the same day, because time counts
        // before number. On a full tie the earlier database in the list stays, the active one
        // being first.
        if (!mejor || *mejor < c)
            mejor = c;
    }
    // When no database offers a candidate, the null value makes this invoice the start of the
    // chain.
    return EnlazarAnterior(NumeroFactura, mejor ? QVariant(mejor->numero) : QVariant());
}
