// Writing invoices: one delivery note end to end (FacturacionAutomatica) and the prepared
// invoices of a batch (ActualizarFacturas), each invoice in one transaction under the
// invoicing lock; the tax-authority sending follows the commit.
#include "sales/engine/TfFACTFAC3.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/InteraccionDatos.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEstadisticas.h"
#include "platform/db/SqlListas.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TMDFacturacion.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
const QString kSeparador = QStringLiteral("\r\n\r\n");

void Anadir(QString& Informe, const QString& Texto)
{
    if (Texto.isEmpty())
        return;
    if (!Informe.isEmpty())
        Informe += kSeparador;
    Informe += Texto;
}

struct TModo
{
    QString Base; // "Normal", "Automatica", "Provisional"
};

TModo ModoEscritura(const QString& Modalidad, const QString& ModalidadFacturacion)
{
    QString modo = Modalidad.isEmpty() ? ModalidadFacturacion : Modalidad;
    // A queued mode writes as its base mode; only the sending is queued.
    modo.remove(QStringLiteral(" (Async)"));
    return {modo.isEmpty() ? QStringLiteral("Normal") : modo};
}

// The tables a run filled get their figures once it is over (the next run, the posting and the
// listing of what it wrote are planned for the rows they hold now): the invoices and their
// bills. The notes' lines only had their invoice numbers set, which their index answers.
void EstadisticasTrasFacturar(TSqlConnection& Conexion, const std::map<int, TfFACTFAC3::TFacturaPreparada>& Facturas,
                              bool Provisional)
{
    if (Conexion.InTransaction())
        return; // the caller's transaction: its writes are not over yet
    qint64 facturas = 0;
    for (const auto& [numero, factura] : Facturas)
        facturas += factura.NumeroFacturaReal > 0 && !factura.FirmaRechazada;
    ActualizarEstadisticas(Conexion, {{Provisional ? QStringLiteral("FACTURA2") : QStringLiteral("FACTURA"), facturas},
                                      {QStringLiteral("COBRO"), Provisional ? 0 : facturas}});
}

// A line to mark: its note, its number and the invoice it goes to.
struct TLineaMarcada {
    int Albaran, Linea, Numero;
};

// The stretches of consecutive lines of one note in one invoice, as (invoice, note, first line,
// last line), from the lines in the order the invoices hold them: a line that does not follow
// the previous one of its note and invoice starts a stretch of its own. Worked out on the
// numbers, a list of values made only for each stretch.
TFilasLista TramosLineas(const std::vector<TLineaMarcada>& Lineas)
{
    struct TTramo {
        int Numero, Albaran, Desde, Hasta;
    };
    std::vector<TTramo> tramos;
    for (const TLineaMarcada& l : Lineas) {
        if (!tramos.empty() && tramos.back().Numero == l.Numero && tramos.back().Albaran == l.Albaran &&
            tramos.back().Hasta == l.Linea - 1) {
            tramos.back().Hasta = l.Linea;
            continue;
        }
        tramos.push_back({l.Numero, l.Albaran, l.Linea, l.Linea});
    }
    TFilasLista filas;
    filas.reserve(qsizetype(tramos.size()));
    for (const TTramo& t : tramos)
        filas.append(QVariantList{t.Numero, t.Albaran, t.Desde, t.Hasta});
    return filas;
}
} // namespace

// ---- One delivery note end to end ----

int TfFACTFAC3::FacturacionAutomatica(int NumeroAlbaran, QString& Msg)
{
    const TSqlResult albaran = Conexion().Execute(
        QStringLiteral("SELECT CodigoCliente, Fecha, Cambio FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran});
    if (!albaran.ok || albaran.rows.isEmpty())
        return 0;
    const int cliente = albaran.rows[0][0].toInt();
    const QDate fecha = albaran.rows[0][1].toDate();
    const double cambio = albaran.rows[0][2].toDouble();
    if (!AceptarInforme(m_facturacion->ValidacionPreviaFacturacionGeneral(),
                        QStringLiteral("Validación previa de Facturación General"), Msg))
        return 0;

    const int serie =
        CodigoSerieFacturacion != -1 ? CodigoSerieFacturacion : m_facturacion->SerieFacturacionAutomatica(NumeroAlbaran);
    if (serie == -1) {
        Msg = QStringLiteral("¡La serie para facturar el albarán no está definida!");
        MensajeAviso(Msg);
        return 0;
    }
    if (Parametro(QStringLiteral("TieneTicketBAI"), QStringLiteral("SI"))) {
        // Before anything is taken or written, and told to the user: an invoice that must carry
        // a TicketBAI record is not made without one.
        QString falta;
        if (m_tributarios->EsSerieFacturaEncadenada(FuncionDeSerie(serie)))
            falta = m_tributarios->ComprobarAjustesTicketBAI();
        if (falta.isEmpty())
            falta = m_tributarios->ComprobarCertificadoFirma();
        // The record is sent right after it is signed and chained: a client certificate that
        // cannot connect is found now, not after the invoice took its number.
        if (falta.isEmpty())
            falta = m_tributarios->ComprobarCertificadoCliente();
        if (!falta.isEmpty()) {
            Msg = falta;
            MensajeAviso(QStringLiteral("No se puede facturar el albarán. Motivo: ") +
                         (falta.startsWith(QLatin1String("Error: ")) ? falta.mid(7) : falta));
            return 0;
        }
    }

    TBloqueoFacturacion bloqueo(TomarBloqueo, LiberarBloqueo);
    const QString sinBloqueo = bloqueo.Tomar(EsperaBloqueoMs);
    if (!sinBloqueo.isEmpty()) {
        Msg = sinBloqueo;
        MensajeAviso(Msg);
        return 0;
    }
    if (m_facturacion->EsAlbaranFacturado(NumeroAlbaran, 0))
        return 0;
    const int numero = m_facturacion->ParametroTexto(QStringLiteral("ForzarNFacturaANAlbaran")) == QLatin1String("SI")
                           ? NumeroAlbaran
                           : m_facturacion->SiguienteFacturaDisponible(serie);
    if (numero == -1) {
        Msg = QStringLiteral("Error: No se ha podido determinar un número de factura para la serie %1.").arg(serie);
        return 0;
    }

    Temporal.clear();
    TFilaTemporal base;
    base.NumeroFactura = numero;
    base.CodigoCliente = base.CodigoClienteFactura = cliente;
    base.Seleccionado = QStringLiteral("*");
    Temporal << base;
    TFilaTemporal nota = base;
    nota.NumeroAlbaran = NumeroAlbaran;
    nota.Descripcion = QStringLiteral("Albarán Nº %1 de Fecha %2").arg(NumeroAlbaran).arg(FormatearFechaHora(QDateTime(fecha, QTime(0, 0)), QStringLiteral("dd/mm/yyyy")));
    Temporal << nota;
    const TSqlResult lineas = Conexion().Execute(
        QStringLiteral("SELECT Linea, CodigoArticulo, Descripcion, Cantidad, Dto1, Dto2, Dto3, Precio, Importe "
                       "FROM LALBARAN WHERE NumeroAlbaran = ? AND COALESCE(NumeroFactura, 0) = 0 "
                       "AND COALESCE(NumeroFacturaProvisional, 0) = 0 ORDER BY Linea"),
        {NumeroAlbaran});
    if (!lineas.ok) {
        Msg = QStringLiteral("Error: ") + lineas.error;
        return 0;
    }
    for (const auto& l : lineas.rows) {
        TFilaTemporal fila = nota;
        fila.Linea = l[0].toInt();
        fila.Descripcion = l[1].toString() + QStringLiteral(" - ") + l[2].toString();
        fila.Cantidad = l[3].toDouble();
        fila.Dto1 = l[4].toDouble();
        fila.Dto2 = l[5].toDouble();
        fila.Dto3 = l[6].toDouble();
        fila.Precio = l[7].toDouble();
        fila.Importe = TImporte::DeVariant(l[8]);
        if (cambio != 0 && ModuloDatos)
            fila.Importe = TImporte::DeDouble(ModuloDatos->ValorAlCambio(l[8].toDouble(), cambio))
                               .Redondeado(TModuloDatos::DecimalesMonedaBase);
        Temporal << fila;
    }

    const TSqlResult empresa = Conexion().Execute(QStringLiteral("SELECT EmpresaContable FROM SERIE WHERE Codigo = ?"), {serie});
    EmpresaContable = empresa.ok && !empresa.rows.isEmpty() && empresa.rows[0][0].toInt() != 0 ? empresa.rows[0][0].toInt()
                                                                                               : CodigoEmpresaActiva;
    FechaFacturacion = QStringLiteral("Fecha Albaran");
    QList<TMDFacturacion::TFilaSeleccion> seleccion;
    for (const TFilaTemporal& f : Temporal)
        seleccion << TMDFacturacion::TFilaSeleccion{f.NumeroFactura, f.CodigoCliente, f.NumeroAlbaran, f.Linea};
    if (!AceptarInforme(m_facturacion->ValidacionPreviaFacturacionProvisional(seleccion),
                        QStringLiteral("Validación previa de Facturación Provisional"), Msg))
        return 0;

    if (AvisarFacturasImporteNegativo()) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¡ Se va a realizar una factura negativa en una serie NO rectificativa !. "
                                           "¿ Quieres continuar de todas maneras ?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return 0;
    }
    PrepararFacturas(QStringLiteral("FacturacionAutomatica"));
    const auto preparada = TMPFactura.find(numero);
    if (preparada == TMPFactura.end())
        return 0;
    if (preparada->second.Error.isEmpty() &&
        !AceptarInforme(m_facturacion->ValidacionPreviaFacturacionReal(
                            {}, {TMDFacturacion::TFacturaAValidar{preparada->second.Campos.Mapa(), preparada->second.Albaranes}}),
                        QStringLiteral("Validación previa de Facturación Real"), Msg))
        return 0;

    ActualizarFacturas(QStringLiteral("Automatica"), Msg);
    // -1 only for an invoice taken back because it could not be signed; any other failure
    // wrote nothing.
    const int real = preparada->second.NumeroFacturaReal;
    if (real == -1 || Msg.startsWith(QLatin1String("Error:"))) {
        MensajeAviso(QStringLiteral("Se han producido errores en el proceso. Motivo: ") + Msg);
        return preparada->second.FirmaRechazada ? -1 : 0;
    }
    if (!Msg.isEmpty()) {
        if (Parametro(QStringLiteral("TieneTicketBAI"), QStringLiteral("SI")))
            m_tributarios->MostrarMsgEnviarTicketBAI(Msg);
        else if (Parametro(QStringLiteral("TieneSDH"), QStringLiteral("SI")))
            m_tributarios->MostrarMsgEnviarSDH(Msg);
    }
    return real;
}

// Shows a validation report. False when the process must stop: it holds errors, or warnings
// the user does not accept; Msg then holds the report.
bool TfFACTFAC3::AceptarInforme(const QString& Lineas, const QString& Titulo, QString& Msg)
{
    if (Lineas.isEmpty())
        return true;
    const bool errores = Lineas.contains(QLatin1String("$Error$"));
    VerDetalleListaErrores(Lineas, Titulo);
    if (!errores) {
        if (!Lineas.contains(QLatin1String("$Warning$")))
            return true;
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¿Desea continuar con el proceso en cualquier caso?"), QStringLiteral("NO"),
                            respuesta);
        if (respuesta != QLatin1String("NO"))
            return true;
    }
    Msg = Lineas;
    return false;
}

// ---- The prepared invoices ----

// Invoices are written in groups: one transaction per group, committed every FacturasPorGrupo
// invoices and before any question to the user. The plain invoices of a group (not chained,
// not provisional, without Intrastat items) are written together, one statement per table;
// the others one at a time, each under its own savepoint (one that fails is undone alone and
// the next one takes its number and links to the last good one). What a group wrote goes to
// the tax authority after its commit.
void TfFACTFAC3::ActualizarFacturas(const QString& Modalidad, QString& Resultado)
{
    Resultado.clear();
    const TModo modo = ModoEscritura(Modalidad, m_facturacion->ModalidadFacturacion());
    TBloqueoFacturacion bloqueo(TomarBloqueo, LiberarBloqueo);
    const QString sinBloqueo = bloqueo.Tomar(EsperaBloqueoMs);
    if (!sinBloqueo.isEmpty()) {
        Resultado = sinBloqueo;
        return;
    }
    TMDFacturacion::TLoteVencimientos lote(m_facturacion);
    if (modo.Base != QLatin1String("Provisional")) {
        QList<int> clientes;
        for (const auto& [numero, factura] : TMPFactura)
            if (factura.Error.isEmpty())
                clientes << Campo(factura.Campos, "CodigoCliente").toInt();
        lote.LeerClientes(clientes);
    }
    TGrupoFacturas grupo(m_db);
    QString errorFirma;
    m_tramo = {};
    const bool provisional = modo.Base == QLatin1String("Provisional");
    const bool encadenadas = !provisional && (Parametro(QStringLiteral("TieneTicketBAI"), QStringLiteral("SI")) ||
                                              Parametro(QStringLiteral("TieneSDH"), QStringLiteral("SI")));
    const bool intrastat = Parametro(QStringLiteral("IntrastatActivado"), QStringLiteral("SI"));
    // The plain invoices waiting for their group's statements: written before anything that
    // changes the numbering of the stretch and before every commit.
    QList<TFacturaPreparada*> juntas;
    const auto escribirJuntas = [&] { EscribirJuntas(juntas, modo.Base, Resultado, grupo); };
    const auto confirmar = [&] {
        escribirJuntas();
        ConfirmarGrupo(grupo, Resultado);
    };
    for (auto& [numero, factura] : TMPFactura) {
        if (!errorFirma.isEmpty()) {
            // Nothing stays open while the user decides.
            confirmar();
            QString respuesta;
            MensajeConfirmacion(QStringLiteral("¡El proceso ha detectado errores en una factura! ¿Desea detenerlo en este "
                                               "punto y solventar el problema ahora? (Podrá ver el informe del resumen a "
                                               "continuación)"),
                                QStringLiteral("NO"), respuesta);
            if (respuesta == QLatin1String("SI"))
                break;
        }
        if (numero != m_tramo.Hasta + 1) {
            escribirJuntas();
            m_tramo = {numero, numero, 0};
        } else {
            m_tramo.Hasta = numero;
        }
        if (!factura.Error.isEmpty()) {
            escribirJuntas();
            NoGrabada(factura);
            Anadir(Resultado, factura.Error);
            continue;
        }
        if (!AbrirGrupo(grupo, factura, Resultado))
            continue;
        if (grupo.Propio && !provisional && !encadenadas && !(intrastat && ConIntrastat(factura))) {
            juntas << &factura;
        } else {
            escribirJuntas();
            EscribirFactura(factura, modo.Base, Resultado, errorFirma, grupo);
        }
        if (grupo.Facturas.size() + juntas.size() >= FacturasPorGrupo)
            confirmar();
    }
    confirmar();
    EstadisticasTrasFacturar(Conexion(), TMPFactura, provisional);
}

bool TfFACTFAC3::ConIntrastat(const TFacturaPreparada& Factura)
{
    const QString origen = Campo(Factura.Campos, "Origen").toString();
    return origen == QLatin1String("Intracomunitario") || origen == QLatin1String("Intracomunitario SP");
}

// The waiting invoices take their numbers in order (one whose step fails takes none, and the
// next ones close up) and are written together. When a statement of the group fails (a number
// or a line another workstation took meanwhile, a bill refused) nothing of the group stays and
// each invoice is written alone, so that only the one at fault is left out.
void TfFACTFAC3::EscribirJuntas(QList<TFacturaPreparada*>& Juntas, const QString& Modo, QString& Informe,
                                TGrupoFacturas& Grupo)
{
    if (Juntas.isEmpty())
        return;
    const QList<TFacturaPreparada*> facturas = std::exchange(Juntas, {});
    const TTramoNumeros tramo = m_tramo;
    QList<TEscritaEnGrupo> escritas;
    QSet<const TFacturaPreparada*> rechazadas;
    for (TFacturaPreparada* f : facturas) {
        const int preparado = Campo(f->Campos, "NumeroFactura").toInt();
        try {
            for (const char* paso : {"numero", "cabecera", "marca", "vencimientos", "confirmar"})
                Paso(paso);
        } catch (const std::exception& e) {
            NoGrabada(*f, Informe, QString::fromUtf8(e.what()));
            rechazadas.insert(f);
            continue;
        }
        escritas << TEscritaEnGrupo{f, preparado, NumeroSinHueco(preparado), false, false};
    }
    if (GrabarJuntas(escritas)) {
        for (const TEscritaEnGrupo& e : escritas) {
            e.Factura->NumeroFacturaReal = e.Numero;
            Grupo.Facturas << e;
        }
        return;
    }
    m_tramo = tramo;
    QString errorFirma;
    for (TFacturaPreparada* f : facturas) {
        if (rechazadas.contains(f))
            NoGrabada(*f);
        else
            EscribirFactura(*f, Modo, Informe, errorFirma, Grupo);
    }
}

// Headers, line marks and bills of the invoices, one statement per table (per set of columns
// with values, for the headers), under one savepoint: all of them or none.
bool TfFACTFAC3::GrabarJuntas(const QList<TEscritaEnGrupo>& Escritas)
{
    if (Escritas.isEmpty())
        return true;
    try {
        TPuntoGuardado punto(m_db);
        // Any failure undoes the whole group back to its savepoint: a statement needs no
        // savepoint of its own.
        TStatementFailureScope todo(Conexion(), TStatementFailure::WholeTransaction);
        TMDFacturacion::TEfectosEnLista efectos(m_facturacion);
        const bool hecho = InsertarCabeceras(Escritas) && MarcarLineasJuntas(Escritas) &&
                           VencimientosJuntos(Escritas) && efectos.Escribir(Conexion());
        return hecho ? punto.Confirmar() : punto.Fallar();
    } catch (const std::exception&) {
        return false;
    }
}

bool TfFACTFAC3::InsertarCabeceras(const QList<TEscritaEnGrupo>& Escritas)
{
    const QStringList columnas = ColumnasTabla(QStringLiteral("FACTURA"));
    const QList<TColumnaLista> tipos = ColumnasListaTabla(QStringLiteral("FACTURA"));
    const int numero = int(columnas.indexOf(QStringLiteral("NUMEROFACTURA")));
    const int n = int(columnas.size());
    // Headers that hold values in the same columns go in one statement; a column a header has
    // no value in is left out of its statement, so that it takes the column's default as when
    // each header was written alone.
    QMap<QByteArray, TFilasLista> grupos;
    // Each of a header's values is placed by its column's position, found once per name of the
    // run's headers: not every column looked up in every header.
    QHash<QString, int> posiciones;
    for (int k = 0; k < n; ++k)
        posiciones.insert(columnas[k], k);
    const TCamposFactura::TNombres* nombres = nullptr;
    QVector<int> columnaDe; // the column of each place of `nombres` (-1: none)
    QVector<const QVariant*> valores(n);
    for (const TEscritaEnGrupo& e : Escritas) {
        const TCamposFactura& campos = e.Factura->Campos;
        if (campos.Nombres() != nombres) {
            nombres = campos.Nombres();
            columnaDe.clear();
        }
        for (int i = int(columnaDe.size()); nombres && i < nombres->Cuantos(); ++i)
            columnaDe.append(posiciones.value(nombres->Nombre(i), -1));
        valores.fill(nullptr);
        for (int i = 0; i < columnaDe.size(); ++i) {
            const int k = columnaDe[i];
            const QVariant* v = k >= 0 && k != numero ? campos.En(i) : nullptr;
            if (v && !v->isNull())
                valores[k] = v;
        }
        const QVariant numeroEscrito(e.Numero);
        if (numero >= 0)
            valores[numero] = &numeroEscrito;
        QByteArray conValor(n, '0');
        QVariantList fila;
        fila.reserve(n);
        for (int k = 0; k < n; ++k) {
            if (!valores[k])
                continue;
            conValor[k] = '1';
            fila << *valores[k];
        }
        grupos[conValor] << fila;
    }
    for (auto g = grupos.constBegin(); g != grupos.constEnd(); ++g) {
        QList<TColumnaLista> conDatos;
        for (int k = 0; k < n; ++k)
            if (g.key()[k] == '1')
                conDatos << tipos[k];
        if (!InsertarLista(Conexion(), QStringLiteral("FACTURA"), conDatos, g.value()))
            return false;
    }
    return true;
}

// Every line of the invoices, marked only while it carries no invoice number of either kind;
// a count short of the lines means another invoice took one (the invoice at a time names it).
bool TfFACTFAC3::MarcarLineasJuntas(const QList<TEscritaEnGrupo>& Escritas)
{
    std::vector<TLineaMarcada> lineas;
    for (const TEscritaEnGrupo& e : Escritas)
        for (const TLineaPreparada& l : e.Factura->Lineas)
            lineas.push_back({l.NumeroAlbaran, l.Linea, e.Numero});
    if (lineas.empty())
        return true;
    // Spelt as comparisons an index answers: as a function of the column SQLite would take it
    // for one that passes almost no line.
    const auto libres = [](const QString& Alias) {
        return QStringLiteral(" AND (%1.NumeroFactura = 0 OR %1.NumeroFactura IS NULL) AND "
                              "(%1.NumeroFacturaProvisional = 0 OR %1.NumeroFacturaProvisional IS NULL)")
            .arg(Alias);
    };
    // A note's lines are found by their key's range, a stretch of consecutive lines of a note in
    // one invoice at a time, not line by line. A stretch holds only lines of the list, so a count
    // of marked lines other than the list's means a line was taken meanwhile (or is not a whole
    // number).
    const TFilasLista tramos = TramosLineas(lineas);
    qint64 marcadas = 0;
    if (Conexion().Engine() == TSqlEngine::PostgreSQL) {
        // Each stretch looks its lines up through the key, in a sub-query the planner may not
        // merge into the join (OFFSET 0), and the update reaches them by their row address: the
        // plan is the list's key look-ups whatever the table's figures. Joined to the table as a
        // whole, a table without figures (loaded in bulk, not yet analysed) was estimated to hold
        // a line or two free, and the list was compared with every free line (790 ms a slice of
        // 500 invoices at 20,000 notes). A line another connection changed meanwhile has another
        // address by then: it is not marked, and the count tells.
        const TSqlResult r = Conexion().ExecuteNative(
            QStringLiteral("UPDATE LALBARAN AS d SET NumeroFactura = x.f FROM (SELECT t.c0 AS f, l.ctid AS fila FROM "
                           "unnest(?::integer[], ?::integer[], ?::integer[], ?::integer[]) AS t(c0, c1, c2, c3) CROSS "
                           "JOIN LATERAL (SELECT e.ctid FROM LALBARAN AS e WHERE e.NumeroAlbaran = t.c1 AND e.Linea "
                           "BETWEEN t.c2 AND t.c3") +
                libres(QStringLiteral("e")) + QStringLiteral(" OFFSET 0) AS l) AS x WHERE d.ctid = x.fila"),
            {ArrayPostgres(tramos, 0), ArrayPostgres(tramos, 1), ArrayPostgres(tramos, 2), ArrayPostgres(tramos, 3)});
        if (!r.ok)
            return false;
        marcadas = r.rowsAffected;
    } else {
        // One update prepared once and run for each stretch (SQLite joins a list of values to
        // the table by reading the whole list for each line of the table). The lines it marked
        // are what the connection's count of changed rows grew by.
        const auto cambiadas = [this](qint64& n) {
            const TSqlResult r = Conexion().ExecuteNative(QStringLiteral("SELECT total_changes()"));
            if (r.ok && !r.rows.isEmpty())
                n = r.rows[0][0].toLongLong();
            return r.ok && !r.rows.isEmpty();
        };
        qint64 antes = 0, despues = 0;
        if (!cambiadas(antes) ||
            !Conexion().ExecuteForRows(
                QStringLiteral("UPDATE LALBARAN AS d SET NumeroFactura = ? WHERE d.NumeroAlbaran = ? AND d.Linea BETWEEN ? "
                               "AND ?") +
                    libres(QStringLiteral("d")),
                4, int(tramos.size()),
                [&tramos](int i, QVariant* v) {
                    for (int k = 0; k < 4; ++k)
                        v[k] = tramos[i][k];
                }) ||
            !cambiadas(despues))
            return false;
        marcadas = despues - antes;
    }
    return marcadas == qint64(lineas.size());
}

// The bills of each invoice from its header in hand (kept by the list of bills of the group).
bool TfFACTFAC3::VencimientosJuntos(const QList<TEscritaEnGrupo>& Escritas)
{
    if (!CalcularVencimientosFactura)
        return true;
    for (const TEscritaEnGrupo& e : Escritas)
        if (!CalcularVencimientosFactura(e.Numero, e.Factura->Campos).isEmpty())
            return false;
    return true;
}

TfFACTFAC3::TGrupoFacturas::~TGrupoFacturas()
{
    if (!Propio)
        return;
    for (const TEscritaEnGrupo& escrita : Facturas)
        escrita.Factura->NumeroFacturaReal = -1;
    try {
        if (Db->InTransaction())
            Db->Rollback();
    } catch (...) {
    }
}

int TfFACTFAC3::NumeroSinHueco(int Preparado)
{
    return Preparado >= m_tramo.Desde && Preparado <= m_tramo.Hasta ? Preparado - m_tramo.SinNumero : Preparado;
}

QString TfFACTFAC3::NombreFactura(const TFacturaPreparada& Factura)
{
    QStringList notas;
    for (int n : Factura.Albaranes)
        notas << QString::number(n);
    const QString cliente =
        QStringLiteral("cliente %1").arg(Campo(Factura.Campos, "CodigoCliente").toInt());
    if (notas.isEmpty())
        return QStringLiteral("La factura del ") + cliente;
    const QString inicio = notas.size() == 1 ? QStringLiteral("La factura del albarán ")
                                             : QStringLiteral("La factura de los albaranes ");
    return inicio + notas.join(QStringLiteral(", ")) + QStringLiteral(" (") + cliente + QLatin1Char(')');
}

void TfFACTFAC3::NoGrabada(TFacturaPreparada& Factura)
{
    Factura.NumeroFacturaReal = -1;
    const int preparado = Campo(Factura.Campos, "NumeroFactura").toInt();
    if (preparado >= m_tramo.Desde && preparado <= m_tramo.Hasta)
        ++m_tramo.SinNumero;
}

void TfFACTFAC3::NoGrabada(TFacturaPreparada& Factura, QString& Informe, const QString& Motivo)
{
    NoGrabada(Factura);
    const QString motivo = Motivo.startsWith(QLatin1String("Error: ")) ? Motivo.mid(7) : Motivo;
    Anadir(Informe, QStringLiteral("Error: ") + NombreFactura(Factura) +
                        QStringLiteral(" no ha sido grabada. Motivo: ") + motivo);
}

// The group's transaction, unless the caller has one open (the invoices are then part of it).
bool TfFACTFAC3::AbrirGrupo(TGrupoFacturas& Grupo, TFacturaPreparada& Factura, QString& Informe)
{
    if (m_db->InTransaction())
        return true;
    try {
        m_db->StartTransaction();
        Grupo.Propio = true;
        return true;
    } catch (const std::exception& e) {
        NoGrabada(Factura, Informe, QString::fromUtf8(e.what()));
        return false;
    }
}

// Commits the group and sends what it wrote; a commit that fails leaves none of its invoices.
void TfFACTFAC3::ConfirmarGrupo(TGrupoFacturas& Grupo, QString& Informe)
{
    if (Grupo.Propio) {
        Grupo.Propio = false;
        QString error;
        try {
            m_db->Commit();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
            try {
                if (m_db->InTransaction())
                    m_db->Rollback();
            } catch (...) {
            }
        }
        if (!error.isEmpty()) {
            for (TEscritaEnGrupo& escrita : Grupo.Facturas)
                NoGrabada(*escrita.Factura, Informe, error);
            Grupo.Facturas.clear();
            return;
        }
    }
    for (const TEscritaEnGrupo& escrita : Grupo.Facturas)
        EnviarTrasConfirmar(escrita, Informe);
    Grupo.Facturas.clear();
}

int TfFACTFAC3::EscribirFactura(TFacturaPreparada& Factura, const QString& Modo, QString& Informe, QString& ErrorFirma,
                                TGrupoFacturas& Grupo)
{
    const bool provisional = Modo == QLatin1String("Provisional");
    const bool ticketBAI = !provisional && Parametro(QStringLiteral("TieneTicketBAI"), QStringLiteral("SI"));
    const bool sdh = !provisional && !ticketBAI && Parametro(QStringLiteral("TieneSDH"), QStringLiteral("SI"));
    const int preparado = Campo(Factura.Campos, "NumeroFactura").toInt();
    // A number is given only to an invoice that is written: after one that took none, the
    // stretch's next invoices close up (the chained series number themselves the same way).
    const int propuesto = NumeroSinHueco(preparado);
    int numero = 0;
    try {
        // In the group's transaction the invoice fails alone; in a caller's it fails the caller's.
        std::optional<TPuntoGuardado> parte;
        std::optional<TTransaccion> unida;
        // Any failure undoes the whole invoice back to its savepoint: a statement needs no
        // savepoint of its own (one exchange with the server instead of two).
        std::optional<TStatementFailureScope> todaLaFactura;
        if (Grupo.Propio) {
            parte.emplace(m_db);
            todaLaFactura.emplace(Conexion(), TStatementFailure::WholeTransaction);
        } else {
            unida.emplace(m_db);
        }
        const auto fallar = [&] { return parte ? parte->Fallar() : unida->Fallar(); };
        Paso("numero");
        if (ticketBAI || sdh) {
            QString error;
            QVariantMap campos = Factura.Campos.Mapa();
            if (propuesto != preparado)
                PonerCampo(campos, "NumeroFactura", propuesto);
            numero = m_facturacion->GenerarFacturaEncadenada(SerieDeNumero(preparado), campos,
                                                             ticketBAI ? QStringLiteral("TicketBAI") : QStringLiteral("SDH"),
                                                             error, PuntoControl);
            if (numero <= 0)
                throw std::runtime_error(error.toStdString());
        } else {
            numero = InsertarCabecera(Factura, provisional ? QStringLiteral("FACTURA2") : QStringLiteral("FACTURA"),
                                      propuesto, provisional);
        }
        MarcarLineas(Factura, numero, provisional);
        if (!provisional) {
            Paso("vencimientos");
            if (CalcularVencimientosFactura) {
                // A chained invoice is written by the chain: its bills read what it wrote.
                const QString error =
                    CalcularVencimientosFactura(numero, ticketBAI || sdh ? TCamposFactura() : Factura.Campos);
                if (!error.isEmpty())
                    throw std::runtime_error(error.toStdString());
            }
            const QString origen = Campo(Factura.Campos, "Origen").toString();
            if (Parametro(QStringLiteral("IntrastatActivado"), QStringLiteral("SI")) &&
                (origen == QLatin1String("Intracomunitario") || origen == QLatin1String("Intracomunitario SP"))) {
                Paso("intrastat");
                const QString error = ActualizaDatosIntrastat(numero);
                if (!error.isEmpty())
                    throw std::runtime_error(error.toStdString());
            }
        }
        if (ticketBAI) {
            Paso("firma");
            const QString firma = m_tributarios->FirmarTicketBAI(numero);
            if (firma.startsWith(QLatin1String("Error:"))) {
                fallar();
                ErrorFirma = firma;
                Factura.FirmaRechazada = true;
                // Its number went back to the series: the next invoice is written under it.
                NoGrabada(Factura, Informe, firma);
                return -1;
            }
        }
        Paso("confirmar");
        if (!(parte ? parte->Confirmar() : unida->Confirmar()))
            throw std::runtime_error("¡ La transacción no ha sido completada ! Inténtelo de nuevo.");
    } catch (const std::exception& e) {
        // The guard has rolled everything of this invoice back: nothing of it stays.
        NoGrabada(Factura, Informe, QString::fromUtf8(e.what()));
        return 0;
    }
    Factura.NumeroFacturaReal = numero;
    Grupo.Facturas << TEscritaEnGrupo{&Factura, preparado, numero, ticketBAI, sdh};
    return numero;
}

// Sending follows the commit that made the invoice final.
void TfFACTFAC3::EnviarTrasConfirmar(const TEscritaEnGrupo& Escrita, QString& Informe)
{
    const int numero = Escrita.Numero;
    if (Escrita.TicketBAI && !ParametroGeneral(QStringLiteral("OrganismoTributario")).contains(QLatin1String("Bizkaia")))
        Anadir(Informe, Enviar(numero));
    if (Escrita.SDH) {
        const QString r = m_tributarios->EnviarSDH(numero, QStringLiteral("Enviar"), {});
        if (!r.isEmpty())
            Anadir(Informe, QStringLiteral("N.Factura %1 %2").arg(numero).arg(r));
    }
}

QString TfFACTFAC3::Enviar(int Numero)
{
    const bool encolada = m_facturacion->ModalidadFacturacion().contains(QLatin1String("Async"));
    // A hanging service must not hold the invoicing: where the services can, the record goes
    // after this call returns, behind an earlier record of its chain on its way.
    QString espera;
    const bool trasFacturar = !encolada && m_tributarios->EnviarTrasFacturar(Numero, espera);
    // Sent before an earlier record of its chain is registered, the authority would refuse it
    // for its chain: it stays pending, for the batch sending to send in chain order.
    if (!trasFacturar)
        espera = m_tributarios->EsperaEnCadena(Numero);
    if (!espera.isEmpty())
        return QStringLiteral("N.Factura %1 queda pendiente de envío: %2").arg(Numero).arg(espera);
    if (trasFacturar)
        return {};
    if (encolada) {
        m_tributarios->EnviarTicketBAI_Async(Numero, QStringLiteral("Enviar"));
        return QStringLiteral("N.Factura %1 ").arg(Numero);
    }
    const QString r = m_tributarios->EnviarTicketBAI(Numero, QStringLiteral("Enviar"));
    return r.isEmpty() ? QString() : QStringLiteral("N.Factura %1 %2").arg(Numero).arg(r);
}

// The header under its number; a number taken meanwhile gives way to the series' next one,
// a bounded number of times. Raises on any other failure.
int TfFACTFAC3::InsertarCabecera(TFacturaPreparada& Factura, const QString& Tabla, int Numero, bool Provisional)
{
    // The series is read only when a number must be taken from it.
    int serie = -2;
    const auto siguiente = [&] {
        if (serie == -2)
            serie = SerieDeNumero(Campo(Factura.Campos, "NumeroFactura").toInt());
        return m_facturacion->SiguienteFacturaDisponible(serie, Provisional ? QStringLiteral("Provisional") : QString());
    };
    if (Provisional)
        Numero = siguiente();
    const QStringList columnas = ColumnasTabla(Tabla);
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int intento) -> qint64 {
            if (intento > 0)
                Numero = siguiente();
            if (Numero <= 0)
                throw std::runtime_error("No se ha podido determinar un número de factura.");
            return Numero;
        },
        [&](qint64 numero) {
            QVariantMap fila = Factura.Campos.Mapa();
            PonerCampo(fila, "NumeroFactura", numero);
            Paso("cabecera");
            return InsertarFilaResultado(Conexion(), Tabla, columnas, fila);
        },
        kMaxColisiones + 1);
    if (r.Ok())
        return int(r.Numero);
    if (r.Fallo.category != TSqlErrorCategory::DuplicateKey)
        throw std::runtime_error((r.Fallo.error.isEmpty() ? QStringLiteral("Error") : r.Fallo.error).toStdString());
    throw std::runtime_error("No se ha encontrado un número de factura libre.");
}

// A line is marked only while it carries no invoice number of either kind: a note line is
// never invoiced twice, whoever else invoices it meanwhile. The lines of a note are marked by
// one statement (a bound list of lines); a count short of the list names the line taken.
void TfFACTFAC3::MarcarLineas(const TFacturaPreparada& Factura, int Numero, bool Provisional)
{
    const QString columna = Provisional ? QStringLiteral("NumeroFacturaProvisional") : QStringLiteral("NumeroFactura");
    std::map<int, QList<int>> porNota;
    for (const TLineaPreparada& l : Factura.Lineas)
        porNota[l.NumeroAlbaran] << l.Linea;
    for (const auto& [albaran, lineas] : porNota) {
        for (int desde = 0; desde < lineas.size(); desde += kValoresPorLista) {
            const QList<int> bloque = lineas.mid(desde, kValoresPorLista);
            QVariantList valores{Numero, albaran};
            for (int linea : bloque)
                valores << linea;
            Paso("marca");
            const TSqlResult r = Conexion().Execute(
                QStringLiteral("UPDATE LALBARAN SET ") + columna +
                    QStringLiteral(" = ? WHERE NumeroAlbaran = ? AND Linea IN (") + MarcadoresLista(int(bloque.size())) +
                    QStringLiteral(") AND COALESCE(NumeroFactura, 0) = 0 AND COALESCE(NumeroFacturaProvisional, 0) = 0"),
                valores);
            if (!r.ok)
                throw std::runtime_error(r.error.toStdString());
            if (r.rowsAffected != bloque.size())
                throw std::runtime_error(QStringLiteral("La línea %1 del albarán %2 ya está facturada.")
                                             .arg(LineaYaFacturada(albaran, bloque, Numero, columna))
                                             .arg(albaran)
                                             .toStdString());
        }
    }
}

// The first line of the list that the marking did not take (another invoice holds it).
int TfFACTFAC3::LineaYaFacturada(int Albaran, const QList<int>& Lineas, int Numero, const QString& Columna)
{
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT Linea FROM LALBARAN WHERE NumeroAlbaran = ? AND ") +
                                                Columna + QStringLiteral(" = ?"),
                                            {Albaran, Numero});
    QSet<int> marcadas;
    for (const auto& f : r.rows)
        marcadas.insert(f[0].toInt());
    for (int linea : Lineas)
        if (!marcadas.contains(linea))
            return linea;
    return Lineas.value(0);
}

void TfFACTFAC3::RefrescaDescripcionTemporal()
{
    for (TFilaTemporal& fila : Temporal) {
        const auto it = TMPFactura.find(fila.NumeroFactura);
        if (it == TMPFactura.end() || !fila.Descripcion.startsWith(QLatin1String("Factura:")))
            continue;
        const int real = it->second.NumeroFacturaReal;
        const QString texto = real == -1 ? QStringLiteral("NO PROCESADA")
                              : real == 0 ? QString::number(fila.NumeroFactura)
                                          : QString::number(real);
        const QString anterior = fila.Descripcion.section(QLatin1Char(' '), 1, 1);
        fila.Descripcion.replace(QStringLiteral("Factura: ") + anterior + QLatin1Char(' '),
                                 QStringLiteral("Factura: ") + texto + QLatin1Char(' '));
    }
}

// Counts the invoices whose selection adds up to less than zero.
bool TfFACTFAC3::AvisarFacturasImporteNegativo()
{
    if (FuncionSerieFacturacion == TFuncionSerie::NombreDe(TFuncionSerie::FacturasRectificativas) ||
        !m_facturacion->ParametroTexto(QStringLiteral("AvisoPorFacturaNeg")).contains(QLatin1String("SI")))
        return false;
    std::map<int, TImporte> sumas;
    for (const TFilaTemporal& f : Temporal)
        if (f.NumeroFactura > 0)
            sumas[f.NumeroFactura] += f.Importe;
    int negativas = 0;
    for (const auto& [numero, suma] : sumas)
        negativas += suma < TImporte() ? 1 : 0;
    return negativas > 0;
}
