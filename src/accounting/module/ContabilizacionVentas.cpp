/*
 * Posts sales invoices to the accounting books, one entry and one transaction per invoice.
 * ProcesarFacturas selects the invoices, preloads the data they share and takes them one by one:
 * date check, sales breakdown, optional analytic questions, then ContabilizarFactura. The
 * breakdown is left in member lists that LineasFactura reads, so CalcularDesgloseVentas must run
 * first for the same invoice. PrepararMascara has to fill the mask before the run. An invoice that
 * fails is rolled back, its entry counters are restored and the run goes on with the next one.
 */
#include "accounting/module/ContabilizacionVentas.h"

#include "accounting/module/FacturasRectificadas.h"
#include "accounting/module/TMDContabilidad.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEstadisticas.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QSet>

#include <cmath>

namespace
{
// Mask slots of the sales posting (TMDContabilidad::FuncionesMascaraVentas).
enum Ranura {
    // The VAT and surcharge values are bases to which a rate number from 1 to 3 is added: kIVA + 1
    // is 12 and kRgo + 3 is 17. kIVA therefore shares the value 11 with kFletes without both using
    // the same slot.
    kClientes = 0, kVentas = 1, kDtoPPago = 2, kDtoComercial = 3, kDtoEspecial = 4, kDeducciones = 5,
    kRgoFinanciacion = 6, kPortes = 7, kEmbalajes = 8, kSeguros = 10, kFletes = 11, kIVA = 11, kRgo = 14,
    kDiferencias = 18, kCompensacionClientes = 19, kCompensacionVentas = 20
};
// These two texts are compared with FechaDelAsiento; any other text there is taken by FechaAsiento
// as the date itself.
const QString kFechaFactura = QStringLiteral("Fecha Factura");
const QString kFechaOperacion = QStringLiteral("Fecha Operacion");

// Rows are keyed by column name in lower case (see Filas), so callers can write the names in any
// case. An absent column gives an invalid QVariant, which toInt reads as 0.
QVariant Valor(const TFilaFactura& f, const char* c) { return f.value(QString::fromLatin1(c).toLower()); }
QString Texto(const TFilaFactura& f, const char* c) { return TextoValorRecortado(Valor(f, c)); }
int Entero(const TFilaFactura& f, const char* c) { return Valor(f, c).toInt(); }
TImporte Importe(const TFilaFactura& f, const char* c) { return TImporte::DeVariant(Valor(f, c)); }
// Builds the name of a numbered column: "ImporteIVA" and 2 give ImporteIVA2.
QString Enumerado(const char* c, int n) { return QString::fromLatin1(c) + QString::number(n); }
TImporte Importe(const TFilaFactura& f, const char* c, int n)
{
    return TImporte::DeVariant(f.value(Enumerado(c, n).toLower()));
}

QList<TFilaFactura> Filas(const TSqlResult& r)
{
    QList<TFilaFactura> filas;
    for (const auto& v : r.rows) {
        TFilaFactura f;
        for (int i = 0; i < r.columns.size(); ++i)
            f.insert(r.columns[i].name.toLower(), v[i]);
        filas << f;
    }
    return filas;
}
} // namespace

bool AccesoEmpresaContableOK(int Empresa)
{
    // Company 0 and the active company need no permission check. The others need ModuloDatos to
    // confirm the user's access, and without it they are refused with a message.
    if (Empresa == 0 || Empresa == CodigoEmpresaActiva)
        return true;
    if (ModuloDatos && ModuloDatos->AccesoEmpresaAutorizado(CodigoUsuarioActivo, Empresa))
        return true;
    MensajeAviso(QStringLiteral("¡Ud. no tiene acceso a esta empresa!"));
    return false;
}

TContabilizacionVentas::TContabilizacionVentas(TXOQDatabase* Database, TMDContabilidad& Conta,
                                               TMDFacturacion& Facturacion, TMDAlmacen* Almacen)
    : m_db(Database)
    , m_conta(Conta)
    , m_facturacion(Facturacion)
    , m_almacen(Almacen)
{
    // Either parameter set to SI turns on the copying done by CopiarTicketBAI; without ModuloDatos
    // it stays off.
    CopiarTicketBAIActivo =
        ModuloDatos && (ModuloDatos->ParamGeneralTexto(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI") ||
                        ModuloDatos->ParamGeneralTexto(QStringLiteral("TieneSDH")) == QLatin1String("SI"));
}

bool TContabilizacionVentas::PrepararMascara(int NumeroMascara)
{
    return m_conta.TestMascaraVentasOK(NumeroMascara, CuentasMascara, ConceptosMascara);
}

// ---- The run ----

int TContabilizacionVentas::ProcesarFacturas(const TOpcionesEnlaceVentas& Opciones,
                                             const std::function<void()>& Listado)
{
    m_op = Opciones;
    m_siguienteAsiento = Opciones.NumeroAsientoInicial;
    Avisos.clear();
    EsPrimerAsiento = true;
    DesdeNumeroAsiento = HastaNumeroAsiento = 0;
    // The slots are read by index all through the posting, so a mask that was not prepared, or
    // that has fewer slots than the list of functions, stops the run before anything is read.
    if (CuentasMascara.size() < TMDContabilidad::FuncionesMascaraVentas().size() ||
        !AccesoEmpresaContableOK(Opciones.EmpresaContable))
        return -1;
    if (m_db->InTransaction()) {
        MensajeAviso(QStringLiteral("¡ Hay otra transacción activa en curso !. Debe finalizarla previamente."));
        return -1;
    }
    // The same condition and values go to Precargar, which uses them inside a subquery, so the
    // preloaded lines cover at least the invoices kept below.
    const QString condicion = QStringLiteral("Fecha >= ? AND Fecha <= ? AND NumeroFactura >= ? AND NumeroFactura <= ? "
                                             "AND CodigoCliente >= ? AND CodigoCliente <= ?");
    const QVariantList valores{InicioDia(Opciones.DesdeFecha), InicioDia(Opciones.HastaFecha), Opciones.DesdeFactura,
                               Opciones.HastaFactura,          Opciones.DesdeCliente,          Opciones.HastaCliente};
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT * FROM FACTURA WHERE ") + condicion + QStringLiteral(" ORDER BY NumeroFactura"), valores);
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡No se han podido leer las facturas!: ") + r.error);
        return -1;
    }
    const int empresa = Opciones.EmpresaContable == 0 ? CodigoEmpresaActiva : Opciones.EmpresaContable;
    QList<TFilaFactura> facturas;
    for (const TFilaFactura& f : Filas(r)) {
        const int suya = Entero(f, "EmpresaContable");
        if (Opciones.SoloEmpresaContableCoincidente && suya != 0 && suya != empresa)
            continue;
        if (!Opciones.Reenlace && Texto(f, "Contabilizada") == QLatin1String("SI"))
            continue;
        facturas << f;
    }

    // These caches hold data read from the database, so they are emptied before Precargar fills
    // them for this selection. m_decimales is not among them and keeps its values from run to run.
    m_modalidades.clear();
    m_funcionesSerie.clear();
    m_clientes.clear();
    m_ultimasNotas.clear();
    m_ultimasNotasLeidas = false;
    m_sinOperacion = {};
    Precargar(facturas, condicion, valores);
    int hechas = 0;
    // The chart is read once for the whole run (the groups and analytic type of every
    // account); each invoice still writes its own balances before its transaction ends.
    TMDContabilidad::TLotePosteo plan(m_conta);
    // A dry run lives in one transaction that is never kept; each invoice is a savepoint in it,
    // so that one that fails is not listed.
    std::unique_ptr<TTransaccion> ensayo;
    if (Opciones.SoloListar)
        ensayo = std::make_unique<TTransaccion>(m_db);
    for (const TFilaFactura& f : facturas) {
        // Cancelling takes effect before the next invoice; in a real run those already committed
        // stay posted.
        if (Cancelado && Cancelado())
            break;
        const int numero = Entero(f, "NumeroFactura");
        if (Estado)
            Estado(QStringLiteral("Procesando Factura ") + QString::number(numero));
        // The date comes first: an invoice the calendar refuses writes nothing at all.
        if (!TestFecha(f))
            continue;
        CalcularDesgloseVentas(f);
        // A manual distribution is answered before the invoice's transaction opens.
        if (Opciones.SolicitarRepartoAnalitica) {
            m_conta.OlvidarRepartosSolicitados();
            const QString cuenta = CuentaCliente(f);
            // The questions are asked on the lines that will be posted, so LineasFactura gets the
            // same account, retention and interest here as in EscribirFactura. The rounding
            // difference line is added only there and is not asked about.
            for (const TLineaFactura& l : LineasFactura(f, cuenta, m_facturacion.CalculaImporteRetencionObra(numero),
                                                         InteresesFactura(numero))) {
                TMDContabilidad::TApunte a;
                a.CodigoCuenta = l.Cuenta;
                a.NumeroDocumento = QString::number(numero);
                a.ImporteDebe = l.Debe;
                a.ImporteHaber = l.Haber;
                m_conta.SolicitarRepartoAnalitica(a);
            }
        }
        // ContabilizarFactura moves these counters before the outcome is known, so they are saved
        // to be put back if the invoice fails.
        const int desde = DesdeNumeroAsiento, hasta = HastaNumeroAsiento, siguiente = m_siguienteAsiento;
        const bool primero = EsPrimerAsiento;
        bool bien = false;
        try {
            // Any failure undoes the whole invoice (its transaction, or its savepoint in a dry
            // run): a statement needs no savepoint of its own. The steps that recover from a
            // failed statement (an entry number another workstation took, a locked balance)
            // keep theirs.
            TStatementFailureScope todaLaFactura(m_db->Conexion(), TStatementFailure::WholeTransaction);
            if (ensayo) {
                TPuntoGuardado p(m_db);
                ContabilizarFactura(f);
                bien = p.Confirmar();
            } else {
                TTransaccion t(m_db);
                ContabilizarFactura(f);
                // Only a real run marks the invoice. The mark shares the transaction with the
                // entry, so an invoice is not left posted and unmarked, nor marked and unposted.
                if (!MarcarFactura(numero))
                    m_db->MarcarTransaccionFallida();
                bien = t.Confirmar();
            }
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
            bien = false;
        }
        if (bien) {
            ++hechas;
        } else {
            // Nothing of the invoice stands: neither do its entry numbers.
            DesdeNumeroAsiento = desde;
            HastaNumeroAsiento = hasta;
            m_siguienteAsiento = siguiente;
            EsPrimerAsiento = primero;
            MensajeAviso(kTransaccionIncompleta + QStringLiteral(" (N.Factura ") + QString::number(numero) +
                         QLatin1Char(')'));
        }
    }
    // AnotarAsiento sets only DesdeNumeroAsiento for the first entry. A run with the single entry
    // 120 ends here with 120 to 120; one that wrote none stays at 0 to 0.
    if (HastaNumeroAsiento == 0)
        HastaNumeroAsiento = DesdeNumeroAsiento;
    if (ensayo) {
        // The listing is called while the trial transaction is still open, since the entries it is
        // to show are undone right after it.
        if (Listado)
            Listado();
        ensayo->Fallar();
    }
    // Each invoice wrote one EMITIDA row; the run's journal and balances have their figures
    // gathered as the run below ends.
    if (!ensayo)
        ActualizarEstadisticas(m_conta.Conexion(), {{m_conta.Tabla("EMITIDA"), hechas}});
    m_conta.OlvidarRepartosSolicitados();
    // The preloaded data belongs to this selection only; with m_precargado false,
    // CalcularDesgloseVentas reads the lines of an invoice by itself.
    m_precargado = false;
    m_lineasRun.clear();
    m_especificacionesRun.clear();
    m_funcionesSerie.clear();
    m_ultimasNotas.clear();
    m_ultimasNotasLeidas = false;
    if (Estado)
        Estado(QString());
    return hechas;
}

bool TContabilizacionVentas::TestFecha(const TFilaFactura& Factura)
{
    const QString texto = QStringLiteral("Texto:N.Factura ") + Texto(Factura, "NumeroFactura");
    QDate fecha = SqlDateTimeArgument(Valor(Factura, "Fecha")).date();
    QString opciones = texto;
    // The date tested follows the entry date option. Under "Fecha Operacion" it is the operation
    // date; with a fixed entry date it is still the invoice's own date, and EsFactura is added to
    // the options of the check.
    if (m_op.FechaDelAsiento == kFechaOperacion)
        fecha = FechaOperacion(Factura).date();
    else if (m_op.FechaDelAsiento != kFechaFactura)
        opciones = QStringLiteral("EsFactura,") + texto;
    return m_conta.TestFechaContableOk(m_op.Ejercicio, fecha, opciones);
}

bool TContabilizacionVentas::MarcarFactura(int NumeroFactura)
{
    // One row must change. An update that succeeds without changing one is reported as an invoice
    // that does not exist, and the caller then fails the transaction.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("UPDATE FACTURA SET Contabilizada = 'SI' WHERE NumeroFactura = ?"), {NumeroFactura});
    if (r.ok && r.rowsAffected == 1)
        return true;
    MensajeAviso(QStringLiteral("¡La factura ") + QString::number(NumeroFactura) +
                 QStringLiteral(" no ha sido marcada!. Motivo: ") + (r.ok ? QStringLiteral("no existe") : r.error));
    return false;
}

// ---- Sales breakdown ----

QHash<QPair<int, QString>, QVariant> TContabilizacionVentas::Especificaciones(int Cliente,
                                                                               const QVector<QVector<QVariant>>& Lineas)
{
    // With the sales account forced the article accounts are not used, and without a stock module
    // they cannot be looked up; CalcularDesgloseVentas then takes one of its other accounts.
    if (m_op.ForzarCuentaVentas || !m_almacen)
        return {};
    QList<QPair<int, QString>> pares;
    for (const auto& l : Lineas)
        pares << qMakePair(Cliente, TextoValorRecortado(l[1]));
    return m_almacen->MirarEspecificacionesCliente(pares, QStringLiteral("CuentaVentas"));
}

void TContabilizacionVentas::Precargar(const QList<TFilaFactura>& Facturas, const QString& Condicion,
                                       const QVariantList& Valores)
{
    // The lines of the whole selection and the sales accounts of their articles, read in a few
    // statements for the run instead of several per invoice.
    m_lineasRun.clear();
    m_especificacionesRun.clear();
    m_precargado = false;
    // NumeroFactura comes first here and is cut off by mid(1) below, which leaves the column order
    // of the single-invoice query in CalcularDesgloseVentas: note, article, description, amount,
    // VAT rate. That method reads them by position, so both queries have to change together.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT NumeroFactura, NumeroAlbaran, CodigoArticulo, Descripcion, Importe, PorcentajeIVA FROM "
                       "LALBARAN WHERE NumeroFactura IN (SELECT NumeroFactura FROM FACTURA WHERE ") +
            Condicion + QStringLiteral(") ORDER BY NumeroFactura, NumeroAlbaran, Linea"),
        Valores);
    // m_precargado stays false after a failed read, so each invoice reads its own lines instead.
    if (!r.ok)
        return;
    QHash<int, int> clientes;
    for (const TFilaFactura& f : Facturas)
        clientes.insert(Entero(f, "NumeroFactura"), Entero(f, "CodigoCliente"));
    QSet<QPair<int, QString>> vistos;
    QList<QPair<int, QString>> pares;
    for (const auto& l : r.rows) {
        const int factura = l[0].toInt();
        m_lineasRun[factura] << l.mid(1);
        const QPair<int, QString> par(clientes.value(factura), TextoValorRecortado(l[2]));
        // An article sold to the same customer on many lines is asked for once: 5 lines with 2
        // articles for one customer give 2 pairs.
        if (!vistos.contains(par)) {
            vistos.insert(par);
            pares << par;
        }
    }
    if (!m_op.ForzarCuentaVentas && m_almacen)
        m_especificacionesRun = m_almacen->MirarEspecificacionesCliente(pares, QStringLiteral("CuentaVentas"));
    m_precargado = true;
    PrecargarSeries(Condicion, Valores);
}

void TContabilizacionVentas::PrecargarSeries(const QString& Condicion, const QVariantList& Valores)
{
    // The VAT mode of the series of every delivery note of the selection and the function of
    // every invoice's series, one statement each for the run; what they do not answer is read
    // alone when needed.
    TSqlConnection& c = m_db->Conexion();
    // Keyed by delivery note and not by invoice, because the breakdown decides for each line, by
    // its note, whether VAT is included.
    const TSqlResult modalidades = c.Execute(
        QStringLiteral("SELECT A.NumeroAlbaran, (SELECT ModalidadIVA FROM SERIE WHERE Codigo = "
                       "dbo.fnTelvan_GetSerie(A.NumeroAlbaran, '')) FROM (SELECT DISTINCT NumeroAlbaran FROM LALBARAN "
                       "WHERE NumeroFactura IN (SELECT NumeroFactura FROM FACTURA WHERE ") +
            Condicion + QStringLiteral(")) A"),
        Valores);
    if (modalidades.ok)
        for (const auto& f : modalidades.rows)
            m_modalidades.insert(f[0].toInt(), f[1].toString().trimmed());
    const TSqlResult funciones = c.Execute(
        QStringLiteral("SELECT NumeroFactura, (SELECT Funcion FROM SERIE WHERE Codigo = "
                       "dbo.fnTelvan_GetSerie(FACTURA.NumeroFactura, '')) FROM FACTURA WHERE ") +
            Condicion,
        Valores);
    if (funciones.ok)
        for (const auto& f : funciones.rows)
            m_funcionesSerie.insert(f[0].toInt(), TextoValorRecortado(f[1]));
    const TSqlResult notas = c.Execute(
        QStringLiteral("SELECT L.NumeroFactura, MAX(A.Fecha) FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = "
                       "A.NumeroAlbaran WHERE L.NumeroFactura IN (SELECT NumeroFactura FROM FACTURA WHERE ") +
            Condicion + QStringLiteral(") GROUP BY L.NumeroFactura"),
        Valores);
    // Tells an invoice without notes from a query that failed: in the first case FechaOperacion
    // goes on with an empty date, in the second it asks the sales engine for that invoice.
    m_ultimasNotasLeidas = notas.ok;
    if (notas.ok)
        for (const auto& f : notas.rows)
            m_ultimasNotas.insert(f[0].toInt(), SqlDateTimeArgument(f[1]));
}

// The date of the invoice's last operation by the sales engine's rule, from its row and the
// latest date of its notes read with the run; an invoice without one takes the engine's answer
// for none, asked once a run.
QDateTime TContabilizacionVentas::FechaOperacion(const TFilaFactura& Factura)
{
    const int numero = Entero(Factura, "NumeroFactura");
    if (!m_ultimasNotasLeidas)
        return m_facturacion.FechaUltimaOperacion(numero, {});
    const QDateTime fecha = FechaUltimaOperacionDe(
        true, SqlDateTimeArgument(Valor(Factura, "FechaInicioPeriodo")),
        SqlDateTimeArgument(Valor(Factura, "FechaFinalPeriodo")), SqlDateTimeArgument(Valor(Factura, "Fecha")),
        m_ultimasNotas.value(numero), TMDFacturacion::EsEdicionObras());
    if (fecha.isValid())
        return fecha;
    if (!m_sinOperacion.isValid())
        m_sinOperacion = m_facturacion.FechaUltimaOperacion(numero, {});
    return m_sinOperacion;
}

void TContabilizacionVentas::CalcularDesgloseVentas(const TFilaFactura& Factura)
{
    ListaCuentasDesglose.clear();
    ListaImportesDesglose.clear();
    DescripcionOperacion.clear();
    TSqlConnection& c = m_db->Conexion();
    const int cliente = Entero(Factura, "CodigoCliente");
    const int numero = Entero(Factura, "NumeroFactura");
    // The last choice for a line, after the article's account and the series account. It is the
    // customer's contra account, or the sales slot of the mask when that is empty or
    // ForzarCuentaCliente is set.
    QString defecto = CuentasMascara.value(kVentas);
    if (!m_op.ForzarCuentaCliente && !DatosCliente(cliente).Contrapartida.isEmpty())
        defecto = DatosCliente(cliente).Contrapartida;
    QVector<QVector<QVariant>> filas;
    QHash<QPair<int, QString>, QVariant> especificaciones;
    if (m_precargado) {
        filas = m_lineasRun.value(numero);
        especificaciones = m_especificacionesRun;
    } else {
        const TSqlResult lineas = c.Execute(QStringLiteral("SELECT NumeroAlbaran, CodigoArticulo, Descripcion, Importe, "
                                                           "PorcentajeIVA FROM LALBARAN WHERE NumeroFactura = ? "
                                                           "ORDER BY NumeroAlbaran, Linea"),
                                            {numero});
        if (lineas.ok)
            filas = lineas.rows;
        especificaciones = Especificaciones(cliente, filas);
    }
    QString cuentaSerie;
    bool serieLeida = false;
    const int moneda = Entero(Factura, "CodigoMoneda");
    if (!m_decimales.contains(moneda))
        m_decimales.insert(moneda, ModuloDatos ? ModuloDatos->DecimalesMoneda(moneda) : TModuloDatos::DecimalesMonedaBase);
    const int decimales = m_decimales.value(moneda);
    for (const auto& l : filas) {
        const TImporte importe = TImporte::DeVariant(l[3]);
        // Lines with amount 0 add no text to the description but still go through the breakdown.
        // The text ends in ", ", which GrabarEmitida takes off again.
        if (!importe.EsCero())
            DescripcionOperacion += TextoValorRecortado(l[2]) + QStringLiteral(", ");
        QString cuenta;
        if (!m_op.ForzarCuentaVentas) {
            if (m_almacen) {
                const QPair<int, QString> par(cliente, TextoValorRecortado(l[1]));
                // A pair the batch does not answer as spelt is read alone.
                const QVariant e = especificaciones.contains(par)
                                       ? especificaciones.value(par)
                                       : m_almacen->MirarEspecificacionCliente(cliente, par.second,
                                                                               QStringLiteral("CuentaVentas"));
                // The answer is a list whose first value is the account. An empty list gives an
                // empty text, and the series account is tried next.
                cuenta = TextoValorRecortado(e.toList().value(0));
            }
            if (cuenta.isEmpty()) {
                // The invoice's series account, read once.
                if (!serieLeida) {
                    // Set before the lookup, so that a series without an account is not looked up
                    // again for each line.
                    serieLeida = true;
                    const int serie = m_facturacion.SerieAlbaran(numero);
                    if (serie > 0) {
                        const TSqlResult s = c.Execute(
                            QStringLiteral("SELECT CodigoCuentaContable FROM SERIE WHERE Codigo = ?"), {serie});
                        cuentaSerie = s.ok && !s.rows.isEmpty() ? TextoValorRecortado(s.rows[0][0]) : QString();
                    }
                }
                cuenta = cuentaSerie;
            }
        }
        if (cuenta.isEmpty())
            cuenta = defecto;
        // The VAT mode of a delivery note's series is read once per run.
        const int albaran = l[0].toInt();
        if (!m_modalidades.contains(albaran))
            m_modalidades.insert(albaran, m_facturacion.CalculaModalidadIVASerie(albaran));
        TImporte neto = importe;
        if (m_modalidades.value(albaran) == QLatin1String("IVA Incluido")) {
            const TImporte iva = TImporte::DeVariant(l[4]);
            // An amount with VAT included is cut down to its net: 121 at 21% gives 121 - 121 * 21
            // / 121 = 100. Each line is rounded to the currency's decimals before it is added to
            // its account.
            neto = (importe - importe * iva / (iva + TImporte(100))).Redondeado(decimales);
        }
        // Lines with the same account are added up, and accounts keep the order in which they
        // first appear. Lines of 40 to A, 25 to B and 10 to A leave 50 for A and 25 for B. The two
        // lists must stay aligned by index, since LineasFactura reads them together.
        const int i = ListaCuentasDesglose.indexOf(cuenta);
        if (i < 0) {
            ListaCuentasDesglose << cuenta;
            ListaImportesDesglose << neto;
        } else {
            ListaImportesDesglose[i] += neto;
        }
    }
    // Used as the contra account of the customer line, so it gets a value even for an invoice with
    // no lines.
    PrimeraCuentaDesglose = ListaCuentasDesglose.isEmpty() ? defecto : ListaCuentasDesglose.first();
}

// ---- Posting of one invoice ----

const TContabilizacionVentas::TDatosCliente& TContabilizacionVentas::DatosCliente(int Codigo)
{
    // A customer is read once while the cache lasts. A failed or empty read is stored too, as a
    // customer without accounts, so its invoices go to the mask's customer account until the cache
    // is cleared.
    const auto it = m_clientes.constFind(Codigo);
    if (it != m_clientes.constEnd())
        return *it;
    // The customer's account in the company's chart (its default sales account, whether it
    // gathers tickets) and whether the accounting company has it.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CL.CuentaContable, CU.CodigoContrapartida, CU.TipoFuncion, CA.Codigo FROM CLIENTE CL "
                       "LEFT JOIN CUENTA CU ON CU.Codigo = CL.CuentaContable LEFT JOIN ") +
            m_conta.Tabla(QStringLiteral("CUENTA")) +
            QStringLiteral(" CA ON CA.Codigo = CL.CuentaContable WHERE CL.Codigo = ?"),
        {Codigo});
    TDatosCliente d;
    if (r.ok && !r.rows.isEmpty()) {
        const auto& f = r.rows[0];
        d.Contrapartida = TextoValorRecortado(f[1]);
        d.Tickets = TextoValorRecortado(f[2]) == QLatin1String("Tickets");
        // The last column is null when the accounting company's chart lacks the account;
        // CuentaPropia then stays empty and CuentaCliente falls back to the mask.
        if (!f[3].isNull())
            d.CuentaPropia = TextoValorRecortado(f[0]);
    }
    return *m_clientes.insert(Codigo, d);
}

QString TContabilizacionVentas::CuentaCliente(const TFilaFactura& Factura)
{
    const QString varios = CuentasMascara.value(kClientes);
    if (m_op.ForzarCuentaCliente)
        return varios;
    const QString propia = DatosCliente(Entero(Factura, "CodigoCliente")).CuentaPropia;
    return propia.isEmpty() ? varios : propia;
}

QDateTime TContabilizacionVentas::FechaAsiento(const TFilaFactura& Factura)
{
    if (m_op.FechaDelAsiento == kFechaFactura)
        return SqlDateTimeArgument(Valor(Factura, "Fecha"));
    if (m_op.FechaDelAsiento == kFechaOperacion)
        return FechaOperacion(Factura);
    return InicioDia(TextoAFechaHora(m_op.FechaDelAsiento).date());
}

TImporte TContabilizacionVentas::AlCambio(const TFilaFactura& Factura, const TImporte& Importe) const
{
    // Amounts are converted one by one, so the converted lines may not add up exactly to the
    // converted total; EscribirFactura settles that with the kDiferencias line. Without
    // ModuloDatos the amount is only rounded, not converted.
    const double cambio = Valor(Factura, "Cambio").toDouble();
    if (!ModuloDatos)
        return Importe.Redondeado(TModuloDatos::DecimalesMonedaBase);
    return TImporte::DeDouble(ModuloDatos->ValorAlCambio(Importe.ADouble(), cambio));
}

int TContabilizacionVentas::RanuraIVA(double Porcentaje)
{
    int ranura = 0;
    // Rates are doubles, so they are compared within a small margin. With general rates 21, 10 and
    // 4, a rate of 10 gives 2; a rate of 7 matches none, leaves one notice in Avisos and gives 1.
    // A rate of 0 gives 1 without a notice.
    for (int n = 1; n <= 3; ++n)
        if (ModuloDatos && std::abs(ModuloDatos->PorcentajeIVA[n] - Porcentaje) < 0.00001)
            ranura = n;
    if (ranura == 0 && Porcentaje != 0) {
        const QString aviso = QStringLiteral("El porcentaje de IVA ") + QString::number(Porcentaje) +
                              QStringLiteral(" no es ninguno de los generales: se contabiliza en IVA Ventas 1");
        if (!Avisos.contains(aviso))
            Avisos << aviso;
    }
    return ranura == 0 ? 1 : ranura;
}

TImporte TContabilizacionVentas::InteresesFactura(int NumeroFactura)
{
    // Interest is calculated only with both compensation slots filled and when the accounting
    // module reports interest posting for the invoice; otherwise it is 0 and LineasFactura leaves
    // out its two lines.
    if (CuentasMascara.value(kCompensacionClientes).isEmpty() || CuentasMascara.value(kCompensacionVentas).isEmpty() ||
        !m_conta.HayContabilizacionIntereses(m_op.Ejercicio, NumeroFactura, QStringLiteral("Emitida")))
        return {};
    QString detalle;
    return m_conta.CalculaInteresesFactura(m_op.Ejercicio, NumeroFactura, QStringLiteral("Emitida"), detalle);
}

// Builds the lines without writing to the database, so the same result serves the analytic
// questions and the posting. C is the customer account and R the works retention, both worked out
// by the caller. A mask slot with an empty account drops its line, except that the customer and
// sales lines then take their accounts from C and the breakdown.
QList<TLineaFactura> TContabilizacionVentas::LineasFactura(const TFilaFactura& F, const QString& C,
                                                          const TImporte& R, const TImporte& InteresCalculado)
{
    QList<TLineaFactura> lineas;
    const auto cuenta = [&](int r) { return CuentasMascara.value(r); };
    const auto linea = [&](int r, const QString& cta, const QString& contra, const TImporte& debe,
                           const TImporte& haber) {
        TLineaFactura l;
        l.Cuenta = cta;
        l.Concepto = ConceptosMascara.value(r);
        l.Contrapartida = contra;
        l.Debe = debe;
        l.Haber = haber;
        lineas << l;
    };
    const auto conv = [&](const TImporte& x) { return AlCambio(F, x); };
    const bool deducciones = !cuenta(kDeducciones).isEmpty();
    const TImporte retencion = Importe(F, "ImporteRetencionIRPF");
    // With a deductions account the customer is debited the total less both retentions: 1210 with
    // 150 of IRPF and 50 of works retention gives 1010, and the 150 and the 50 are debited further
    // down. Without that account the full 1210 stays on the customer.
    const TImporte total = deducciones ? Importe(F, "TotalFactura") - retencion - R : Importe(F, "TotalFactura");
    if (!cuenta(kClientes).isEmpty()) {
        linea(kClientes, C, PrimeraCuentaDesglose, conv(total), {});
        // Origen keeps the total before conversion, and only for the currencies and rates the
        // accounting module wants it for.
        if (m_conta.HayRegistroImporteOrigen(Entero(F, "CodigoMoneda"), Valor(F, "Cambio").toDouble()))
            lineas.last().Origen = total;
    }
    const struct { int r; const char* columna; bool debe; } cargos[] = {
        {kDtoPPago, "ImporteDtoPPago", true},       {kDtoComercial, "ImporteDtoComercial", true},
        {kDtoEspecial, "ImporteDtoEspecial", true}, {kRgoFinanciacion, "ImporteRgoFinanciacion", false},
        {kPortes, "ImportePortes", false},          {kEmbalajes, "ImporteEmbalaje", false},
        {kSeguros, "Seguros", false},               {kFletes, "Fletes", false}};
    for (const auto& c : cargos)
        if (!cuenta(c.r).isEmpty()) {
            const TImporte x = conv(Importe(F, c.columna));
            linea(c.r, cuenta(c.r), C, c.debe ? x : TImporte(), c.debe ? TImporte() : x);
        }
    // A rectifying "REGE" invoice carries no sales of its own.
    const bool sinVentas = Texto(F, "Origen") == QLatin1String("REGE") && RectificaAlgo(Texto(F, "NumeroFacturaRectificada"));
    if (!sinVentas && !cuenta(kVentas).isEmpty()) {
        const TImporte bruto = Importe(F, "ImporteBruto");
        if (ListaCuentasDesglose.isEmpty()) {
            linea(kVentas, cuenta(kVentas), C, {}, conv(bruto));
        } else {
            TImporte suma;
            for (int i = 0; i < ListaCuentasDesglose.size(); ++i) {
                linea(kVentas, ListaCuentasDesglose[i], C, {}, conv(ListaImportesDesglose.value(i)));
                suma += ListaImportesDesglose.value(i);
            }
            // What the breakdown does not cover goes to the general sales account: a gross of 100
            // with lines adding up to 90 leaves a credit of 10. Sizes are compared without their
            // sign so that negative invoices work too: -90 of -100 leaves -10. A breakdown larger
            // than the gross adds no line.
            const TImporte resto = bruto - suma;
            const auto abs = [](const TImporte& x) { return x < TImporte() ? -x : x; };
            if (abs(suma) < abs(bruto) && !TMDContabilidad::EsCeroContable(resto))
                linea(kVentas, cuenta(kVentas), C, {}, conv(resto));
        }
    }
    for (int r = 1; r <= 3; ++r) {
        // The slot follows the rate and not its position on the invoice: a second rate equal to
        // the first general one posts to kIVA + 1. Two positions may thus share a slot, each with
        // a line of its own.
        const int v = RanuraIVA(
            Valor(F, qPrintable(Enumerado("PorcentajeIVA", r))).toDouble());
        if (cuenta(kIVA + v).isEmpty())
            continue;
        linea(kIVA + v, cuenta(kIVA + v), C, {}, conv(Importe(F, "ImporteIVA", r)));
        // The surcharge uses the rate number of its VAT and is reached only when the VAT slot has
        // an account.
        if (!cuenta(kRgo + v).isEmpty())
            linea(kRgo + v, cuenta(kRgo + v), C, {}, conv(Importe(F, "ImporteRgo", r)));
    }
    if (deducciones && !retencion.EsCero())
        linea(kDeducciones, cuenta(kDeducciones), C, conv(retencion), {});
    if (deducciones && !R.EsCero())
        linea(kDeducciones, cuenta(kDeducciones), C, conv(R), {});
    if (!cuenta(kCompensacionClientes).isEmpty() && !cuenta(kCompensacionVentas).isEmpty() &&
        !InteresCalculado.EsCero()) {
        const TImporte financiacion = Importe(F, "ImporteRgoFinanciacion");
        // The invoice's own financing charge, if there is one, replaces the calculated interest.
        // Both lines carry the negative amount, one in debit and one in credit, so an amount of 12
        // posts -12 on each side and the entry stays balanced.
        const TImporte i = conv(financiacion.EsCero() ? InteresCalculado : financiacion);
        linea(kCompensacionClientes, cuenta(kCompensacionClientes), cuenta(kCompensacionVentas), -i, {});
        linea(kCompensacionVentas, cuenta(kCompensacionVentas), cuenta(kCompensacionClientes), {}, -i);
    }
    return lineas;
}

void TContabilizacionVentas::AnotarAsiento(int Numero)
{
    // After entries 120, 121 and 122 the range is 120 to 122, because later entries overwrite only
    // the upper end. This needs them to be noted in the order they are made.
    if (EsPrimerAsiento)
        DesdeNumeroAsiento = Numero;
    else
        HastaNumeroAsiento = Numero;
    EsPrimerAsiento = false;
}

void TContabilizacionVentas::Contraasientos(const TFilaFactura& Factura, const QDateTime& Fecha)
{
    // Only a replacement invoice with a positive total reverses the entries of the invoices it
    // replaces.
    if (Texto(Factura, "TipoFacturaRectificativa") != QLatin1String("Sustitucion") ||
        Importe(Factura, "TotalFactura") <= TImporte())
        return;
    for (const TReferenciaRectificada& ref : LeerListaRectificadas(Texto(Factura, "NumeroFacturaRectificada"))) {
        if (!ref.Valida())
            continue;
        // The replaced invoice's row in the accounting company's book gives its entry.
        QString sql = QStringLiteral("SELECT TOP 1 Ejercicio, NumeroAsiento FROM ") +
                      m_conta.Tabla(QStringLiteral("EMITIDA")) + QStringLiteral(" WHERE NumeroDocumento = ?");
        QVariantList valores{ref.Numero};
        if (ref.ConEjercicio) {
            sql += QStringLiteral(" AND Ejercicio = ?");
            valores << ref.Ejercicio;
        }
        // Without a year in the reference the same number may exist in several years, and the
        // descending order picks the latest.
        const TSqlResult r = m_db->Conexion().Execute(sql + QStringLiteral(" ORDER BY Ejercicio DESC"), valores);
        if (!r.ok || r.rows.isEmpty() || r.rows[0][1].toInt() == 0)
            continue;
        const QString hecho = m_conta.ContabilizarContraasiento(r.rows[0][0].toInt(), r.rows[0][1].toInt(), Fecha);
        if (hecho.startsWith(QLatin1String("Error"))) {
            m_db->MarcarTransaccionFallida();
            continue;
        }
        // The answer is read as year/entry, such as 2024/57. Only a reversal in the year of this
        // run extends the noted range, since that range holds bare entry numbers of one year.
        const QStringList partes = hecho.split(QLatin1Char('/'));
        const int numero = partes.value(1).toInt();
        if (partes.value(0) == QString::number(m_op.Ejercicio) && numero != 0)
            AnotarAsiento(numero);
    }
}

void TContabilizacionVentas::ContabilizarFactura(const TFilaFactura& Factura)
{
    const int numero = Entero(Factura, "NumeroFactura");
    if (Estado)
        Estado(QStringLiteral("Procesando Factura ") + QString::number(numero));
    const QDateTime fecha = FechaAsiento(Factura);
    const TImporte retencionObra = m_facturacion.CalculaImporteRetencionObra(numero);
    // The balances of the invoice's lines are gathered per account and written together,
    // before the invoice's transaction ends.
    TMDContabilidad::TLotePosteo lote(m_conta);
    EscribirFactura(Factura, fecha, retencionObra);
    // Lines whose balances could not be written would leave the accounts out of step with the
    // journal, so the whole invoice fails.
    if (!lote.Grabar())
        m_db->MarcarTransaccionFallida();
}

void TContabilizacionVentas::EscribirFactura(const TFilaFactura& Factura, const QDateTime& fecha,
                                             const TImporte& retencionObra)
{
    const int numero = Entero(Factura, "NumeroFactura");
    // The reversing entries are made first, so they are noted ahead of the invoice's own entry.
    Contraasientos(Factura, fecha);
    const QString cliente = CuentaCliente(Factura);
    // The numbers below the last one this run used are taken: start above it.
    const int asiento = m_conta.AgregarAsiento(m_op.Ejercicio, m_siguienteAsiento, fecha, m_op.NumeroDiario,
                                               QStringLiteral("Normal"));
    // Without an entry number no line can be written, so this failure returns at once; the later
    // ones only mark the transaction and let the rest run.
    if (asiento == 0) {
        m_db->MarcarTransaccionFallida();
        return;
    }
    m_siguienteAsiento = asiento + 1;
    AnotarAsiento(asiento);
    if (!GrabarEmitida(Factura, cliente, asiento)) {
        MensajeAviso(QStringLiteral("¡Imposible grabar el Número de Factura ") + QString::number(numero) +
                     QLatin1Char('!'));
        m_db->MarcarTransaccionFallida();
    }
    if (!CopiarTicketBAI(numero))
        m_db->MarcarTransaccionFallida();

    QString observaciones = Texto(Factura, "RazonSocial");
    if (observaciones.isEmpty())
        observaciones = Texto(Factura, "Nombre");
    // The customer's name (100 characters) is a remark of every line, which holds fewer.
    const QString apuntes = m_conta.Tabla(QStringLiteral("APUNTE"));
    TSqlConnection& c = m_conta.Conexion();
    observaciones = c.CutToColumnWidth(apuntes, QStringLiteral("Observaciones"), observaciones);
    TMDContabilidad::TApunte a;
    a.Ejercicio = m_op.Ejercicio;
    a.NumeroAsiento = asiento;
    a.Fecha = fecha;
    a.NumeroDiario = m_op.NumeroDiario;
    a.Descripcion = c.CutToColumnWidth(
        apuntes, QStringLiteral("Descripcion"),
        QStringLiteral("F.Fra: ") + SqlDateTimeArgument(Valor(Factura, "Fecha")).date().toString(QStringLiteral("dd/MM/yyyy")));
    a.NumeroDocumento = QString::number(numero);
    const QString tipo = m_op.SolicitarRepartoAnalitica ? QString() : QStringLiteral("Auto");
    // The entry is new and only this invoice writes it, so its lines are numbered here; a split
    // by cost centres adds lines of its own, and then the module numbers them.
    const bool numerar = m_conta.ParametroTexto(QStringLiteral("ContabilidadAnalitica")) != QLatin1String("CC");
    int linea = 0;
    const auto agregar = [&] {
        // With cost centres 0 is passed and the module chooses the number. Otherwise the counter
        // moves only on a positive result, so a line that gets no number leaves no gap: after 1
        // and 2, such a line lets the next one take 3.
        a.NumeroApunte = numerar ? linea + 1 : 0;
        const int n = m_conta.AgregarApunteYAnalitica(a, tipo);
        if (n > 0)
            linea = n;
    };
    for (const TLineaFactura& l : LineasFactura(Factura, cliente, retencionObra, InteresesFactura(numero))) {
        a.CodigoCuenta = l.Cuenta;
        a.CodigoConcepto = l.Concepto;
        a.CodigoContrapartida = l.Contrapartida;
        a.ImporteDebe = l.Debe;
        a.ImporteHaber = l.Haber;
        a.ImporteOrigen = l.Origen;
        a.Observaciones = observaciones;
        agregar();
    }
    TImporte descuadre;
    bool leido = true;
    // The difference line is added only if the balance could be read. A positive difference is
    // credited and a negative one debited with its sign turned: 0.01 goes to Haber as 0.01, and
    // -0.02 to Debe as 0.02. The entry, date and document are still in a from the earlier lines.
    if (!m_conta.CuadreAsientoOK(m_op.Ejercicio, asiento, descuadre, &leido) && leido && !descuadre.EsCero()) {
        a.CodigoCuenta = CuentasMascara.value(kDiferencias);
        a.CodigoConcepto = ConceptosMascara.value(kDiferencias);
        a.CodigoContrapartida = cliente;
        a.ImporteDebe = descuadre > TImporte() ? TImporte() : -descuadre;
        a.ImporteHaber = descuadre > TImporte() ? descuadre : TImporte();
        a.ImporteOrigen = {};
        a.Observaciones.clear();
        agregar();
    }
    // A balance that could not be read may hide a difference, so the invoice fails.
    if (!leido)
        m_db->MarcarTransaccionFallida();
}

// Writes the invoice's row in the EMITIDA book, which Contraasientos searches by document number
// when a later invoice replaces this one. It relies on DescripcionOperacion as
// CalcularDesgloseVentas left it for the same invoice.
bool TContabilizacionVentas::GrabarEmitida(const TFilaFactura& F, const QString& Cuenta, int Asiento)
{
    TSqlConnection& c = m_db->Conexion();
    const int numero = Entero(F, "NumeroFactura");
    const QDateTime fecha = SqlDateTimeArgument(Valor(F, "Fecha"));
    QDateTime operacion = FechaOperacion(F);
    // The operation date is stored and also sets the tax period, so an empty one is replaced by
    // the invoice date.
    if (EsFechaVacia(operacion))
        operacion = fecha;
    QString funcion = m_funcionesSerie.value(numero);
    if (!m_funcionesSerie.contains(numero)) {
        const TSqlResult s = c.Execute(
            QStringLiteral("SELECT Funcion FROM SERIE WHERE Codigo = dbo.fnTelvan_GetSerie(?, '')"), {numero});
        funcion = s.ok && !s.rows.isEmpty() ? TextoValorRecortado(s.rows[0][0]) : QString();
    }
    // Invoices of a tickets customer record the range of tickets (delivery notes) they gather.
    int ticketDesde = 0, ticketHasta = 0;
    if (DatosCliente(Entero(F, "CodigoCliente")).Tickets) {
        const TSqlResult t = c.Execute(
            QStringLiteral("SELECT MIN(NumeroAlbaran), MAX(NumeroAlbaran) FROM LALBARAN WHERE NumeroFactura = ?"),
            {numero});
        if (t.ok && !t.rows.isEmpty()) {
            ticketDesde = t.rows[0][0].toInt();
            ticketHasta = t.rows[0][1].toInt();
        }
    }
    // On the mask's shared customer account the row itself has to carry name, CIF and post code,
    // because that account does not tell the customers apart.
    const bool varios = Cuenta == CuentasMascara.value(kClientes);
    QString descripcion = DescripcionOperacion;
    if (descripcion.endsWith(QStringLiteral(", ")))
        descripcion.chop(2);
    const bool ivaCaja = m_conta.ParametroTexto(QStringLiteral("RegimenIVA")) == QLatin1String("IVA de Caja") &&
                         Texto(F, "Origen") == QLatin1String("Nacional");

    // Columns and values are parallel lists: each value belongs to the column at the same
    // position, and the question marks are counted from the columns. A column added here needs its
    // value at the same place below, or the later values would land in the wrong columns.
    QStringList columnas{QStringLiteral("Ejercicio"), QStringLiteral("NumeroDocumento"), QStringLiteral("Fecha"),
                         QStringLiteral("FechaOperacion"), QStringLiteral("CodigoCuenta"), QStringLiteral("Nombre"),
                         QStringLiteral("CIF"), QStringLiteral("CodigoPostal"), QStringLiteral("NumeroAsiento"),
                         QStringLiteral("NumeroApunte"), QStringLiteral("IvaCaja"),
                         QStringLiteral("DescripcionOperacion"), QStringLiteral("SituacionSII"),
                         QStringLiteral("SituacionBATUZ"), QStringLiteral("PeriodoImpositivo"),
                         QStringLiteral("NumeroTicketInicial"), QStringLiteral("NumeroTicketFinal")};
    QVariantList valores{m_op.Ejercicio,
                         numero,
                         fecha,
                         operacion,
                         Cuenta,
                         varios ? Texto(F, "Nombre") : QString(),
                         varios ? Texto(F, "CIF") : QString(),
                         varios ? Texto(F, "CodigoPostal") : QString(),
                         Asiento,
                         1,
                         ivaCaja ? QStringLiteral("SI") : QStringLiteral("NO"),
                         c.CutToColumnWidth(m_conta.Tabla(QStringLiteral("EMITIDA")),
                                            QStringLiteral("DescripcionOperacion"), descripcion),
                         QStringLiteral("Pendiente"),
                         QStringLiteral("Pendiente"),
                         m_conta.CalcularPeriodoImpositivo(operacion.date(), QStringLiteral("FuncionSerie=") + funcion),
                         ticketDesde,
                         ticketHasta};
    // The invoice's own columns, copied as they stand (amounts unconverted).
    static const char* const kCopiadas[] = {
        "NumeroFacturaRectificada", "TipoFacturaRectificativa", "ClaveTipoFactura", "Origen", "CodigoMoneda",
        "Cambio", "ImporteAnticipo", "ImporteRgoFinanciacion", "Anticipo", "NBaseNoSujeta", "NumeroFacturaAuxiliar",
        "EsFacturaTerceros", "Situacion", "CausaExencion", "CausaBaseNoSujeta", "VentanillaUnicaIVA"};
    for (const char* col : kCopiadas) {
        columnas << QString::fromLatin1(col);
        valores << Valor(F, col);
    }
    for (const char* base : {"BaseImponible", "ImporteIVA", "PorcentajeIVA", "ImporteRgo", "PorcentajeRgo"})
        for (int n = 1; n <= 3; ++n) {
            columnas << Enumerado(base, n);
            valores << F.value(Enumerado(base, n).toLower());
        }
    const TSqlResult r = c.Execute(QStringLiteral("INSERT INTO ") + m_conta.Tabla(QStringLiteral("EMITIDA")) +
                                       QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) +
                                       QStringLiteral(") VALUES (") + QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                                       QLatin1Char(')'),
                                   valores);
    return r.ok;
}

bool TContabilizacionVentas::CopiarTicketBAI(int NumeroFactura)
{
    // With copying turned off the answer is true, since the caller fails the invoice on false.
    if (!CopiarTicketBAIActivo)
        return true;
    const QString numero = QString::number(NumeroFactura);
    // Copies the invoice's TBAI objects to the key of its EMITIDA row, which is year and number:
    // invoice 345 in year 2024 becomes 2024|345. An invoice without such objects copies nothing
    // and still succeeds.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("INSERT INTO ") + m_conta.Tabla(QStringLiteral("BLOBTAB")) +
            QStringLiteral(" (NombreTabla, ClaveTabla, IdObjeto, Objeto, TipoObjeto, Nombre, Descripcion, "
                           "FechaCreacion, HoraCreacion) SELECT 'EMITIDA', ?, IdObjeto, Objeto, TipoObjeto, Nombre, "
                           "Descripcion, FechaCreacion, HoraCreacion FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND "
                           "ClaveTabla = ? AND IdObjeto = 'TBAI'"),
        {QString::number(m_op.Ejercicio) + QLatin1Char('|') + numero, numero});
    if (r.ok)
        return true;
    MensajeAviso(QStringLiteral("¡Se ha producido un error al grabar BLOBTAB del Número de Factura ") + numero +
                 QStringLiteral("! Mensaje: Error: ") + r.error);
    return false;
}
