#include "sales/reports/LiquidacionComisiones.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/CondicionesListadosVentas.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>

namespace
{
// The states a bill still waiting for its posting counts as collected in, on request.
const QStringList kSituacionesNoContabilizadas = {QStringLiteral("Pendiente Aceptar"),
                                                  QStringLiteral("Remesable"),
                                                  QStringLiteral("No Remesable")};

// A read's rows taken straight from the engine where it can (many rows of few columns).
TSqlResult Leer(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    TSqlResult r = ExecuteRead(c, Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r;
}

// A read's rows handed over one by one as the engine answers it: texts and numbers taken
// straight from the answer, a date made once for a run of rows that spell it alike (on
// PostgreSQL a whole read through the driver made a local time of every date, most of a long
// listing's time).
void Recorrer(TSqlConnection& c, const QString& Sql, const QVariantList& Valores,
              const std::function<void(const TSqlTypedRow&)>& Fila)
{
    QString error;
    if (!ForEachTranslatedRow(
            c, Sql, Valores,
            [&](const TSqlTypedRow& f) {
                Fila(f);
                return true;
            },
            &error))
        throw std::runtime_error(error.toStdString());
}

// The accounting company's bills (where the invoices' bills are kept).
QString TablaCobro(TMDFacturacion& F)
{
    return TMDFacturacion::PrefijoEmpresaContable(F.GetEmpresaContable()) + QStringLiteral("COBRO");
}

// The tables a listing reads that a new company may not have made yet (its own database only).
void AsegurarTablas(TMDFacturacion& F, const QStringList& Tablas)
{
    for (const QString& t : Tablas)
        if (ModuloDatos && !F.Conexion().Catalogue().TableExists(t))
            ModuloDatos->CreacionTablasSentenciaSQL(QStringLiteral("SELECT * FROM ") + t,
                                                    QStringLiteral("Database"));
}

// A settlement date still empty: NULL or the empty date.
QString SinLiquidar(const QString& Columna)
{
    return QStringLiteral("(") + Columna + QStringLiteral(" IS NULL OR ") + Columna +
           QStringLiteral(" <= ?)");
}

// The documents' numbers (first column) in the rows' order, and each one's row.
QList<int> Numeros(const TSqlResult& Documentos, QHash<int, int>& Fila)
{
    QList<int> numeros;
    for (int i = 0; i < Documentos.rows.size(); ++i) {
        numeros << Documentos.rows[i][0].toInt();
        Fila.insert(numeros.last(), i);
    }
    return numeros;
}

// An invoice of a listing as it was read once: its commission header, its customer, names and
// dates.
struct TFacturaListada {
    TFacturaComision Comision;
    qint64 CodigoCliente = 0;
    QString NombreCliente, NombreAgente;
    QDateTime Fecha, InicioPeriodo, FinPeriodo, FechaOperacion;
};

// The invoices of the ranges with their customer's and agent's names, in the listings' order
// (agent, invoice), with the exercise of their date: one statement, no function run per row.
// Extra: conditions of the listing's own on the joined rows (alias F, C, AG).
QVector<TFacturaListada> LeerFacturas(TMDFacturacion& F, qint64 DesdeAgente, qint64 HastaAgente,
                                      qint64 DesdeFactura, qint64 HastaFactura, qint64 DesdeCliente,
                                      qint64 HastaCliente, const QDate& DesdeFecha,
                                      const QDate& HastaFecha, const QStringList& Extra,
                                      bool SinAgenteCero)
{
    TCondicionesListadoVentas w;
    w.Fecha(QStringLiteral("F.Fecha"), DesdeFecha, HastaFecha);
    w.Entre(QStringLiteral("F.NumeroFactura"), DesdeFactura, HastaFactura);
    w.Entre(QStringLiteral("F.CodigoCliente"), DesdeCliente, HastaCliente);
    w.Entre(QStringLiteral("F.CodigoAgente"), DesdeAgente, HastaAgente);
    if (SinAgenteCero)
        w.Agregar(QStringLiteral("F.CodigoAgente <> 0"));
    for (const QString& e : Extra)
        w.Agregar(e);
    const int mes = F.MesInicioEjercicio();
    QVector<TFacturaListada> facturas;
    Recorrer(
        F.Conexion(),
        QStringLiteral(
            "SELECT F.NumeroFactura, F.CodigoAgente, F.CodigoCliente, F.Fecha, F.Cambio, C.Nombre, "
            "AG.Nombre, F.CodigoMoneda, F.DtoComercial, F.DtoEspecial, F.TotalFactura, "
            "F.EmpresaContable, F.FechaInicioPeriodo, F.FechaFinalPeriodo FROM FACTURA F LEFT "
            "OUTER JOIN CLIENTE C ON F.CodigoCliente = C.Codigo LEFT OUTER JOIN AGENTE AG ON "
            "F.CodigoAgente = AG.Codigo WHERE ") +
            w.Sql() + QStringLiteral(" ORDER BY F.CodigoAgente, F.NumeroFactura"),
        w.Valores(), [&](const TSqlTypedRow& f) {
            TFacturaListada l;
            l.Fecha = SqlDateTimeArgument(f.Value(3));
            l.Comision = {int(f.Int(0)),
                          int(f.Int(1)),
                          int(f.Int(7)),
                          int(f.Int(11)),
                          EjercicioDeFecha(l.Fecha, mes),
                          f.IsNull(4) ? 1 : f.Double(4),
                          TImporte::DeVariant(f.Value(8)),
                          TImporte::DeVariant(f.Value(9)),
                          TImporte::DeVariant(f.Value(10))};
            l.CodigoCliente = f.Int(2);
            l.NombreCliente = f.Text(5);
            l.NombreAgente = f.Text(6);
            l.InicioPeriodo = SqlDateTimeArgument(f.Value(12));
            l.FinPeriodo = SqlDateTimeArgument(f.Value(13));
            facturas.append(l);
        });
    return facturas;
}

// Dates compared as the server compares them, by their written date and time.
bool Anterior(const QDateTime& a, const QDateTime& b)
{
    return std::pair(a.date(), a.time()) < std::pair(b.date(), b.time());
}

// The window's invoices whose last operation date (fnTelvan_FechaUltimaOperacion's rule, each
// worked out here for the whole window) falls in the range, as the listings' date ranges take
// it: no lower date also admits an invoice without one. Notas: the latest date of each
// invoice's delivery notes when the caller read them, else one statement reads them.
QVector<TFacturaListada*> FiltrarOperacion(TMDFacturacion& F,
                                           const QVector<TFacturaListada*>& Ventana,
                                           const QDate& Desde, const QDate& Hasta,
                                           const QHash<int, QDateTime>* Leidas = nullptr)
{
    QVariantList sinPeriodo;
    for (TFacturaListada* f : Ventana)
        if (!FinPeriodoMensual(f->InicioPeriodo, f->FinPeriodo).isValid())
            sinPeriodo << f->Comision.Numero;
    QHash<int, QDateTime> notas;
    if (Leidas)
        notas = *Leidas;
    else if (!sinPeriodo.isEmpty()) {
        const TListaLigada lista = ListaLigada(F.Conexion(), sinPeriodo, QStringLiteral("integer"));
        for (const auto& n :
             Leer(F.Conexion(),
                  QStringLiteral("SELECT L.NumeroFactura, MAX(A.Fecha) FROM LALBARAN L JOIN "
                                 "ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran WHERE "
                                 "L.NumeroFactura") +
                      lista.Condicion + QStringLiteral(" GROUP BY L.NumeroFactura"),
                  lista.Valores)
                 .rows)
            notas.insert(n[0].toInt(), SqlDateTimeArgument(n[1]));
    }
    const QDateTime desde = Desde.isValid() ? InicioDia(Desde) : QDateTime();
    const QDateTime hasta = Hasta.isValid() ? DiaSiguienteListado(Hasta) : QDateTime();
    QVector<TFacturaListada*> r;
    for (TFacturaListada* f : Ventana) {
        f->FechaOperacion = FechaUltimaOperacionDe(true, f->InicioPeriodo, f->FinPeriodo, f->Fecha,
                                                   notas.value(f->Comision.Numero), false);
        const QDateTime& o = f->FechaOperacion;
        if (!o.isValid() ? !Desde.isValid()
                         : (!desde.isValid() || !Anterior(o, desde)) &&
                               (!hasta.isValid() || Anterior(o, hasta)))
            r.append(f);
    }
    return r;
}

// A bill of the accounting company's COBRO as the listings read it.
struct TCobroLeido {
    TEfectoLiquidable Efecto;
    TImporte Importe;
    QVariant Situacion, FechaLiquidacion;
};

// The bills of some invoices in a COBRO table (Tabla), in key order, by invoice; Despues adds
// conditions (with Valores). Only the invoices' exercises are read: the key starts with the
// exercise, so each bill is found by it.
QHash<int, QVector<TCobroLeido>> LeerCobros(TMDFacturacion& F, const QString& Tabla,
                                            const QVector<TFacturaListada*>& Facturas,
                                            const QString& Despues = {},
                                            const QVariantList& ValoresDespues = {})
{
    QHash<int, QVector<TCobroLeido>> r;
    if (Facturas.isEmpty())
        return r;
    QVariantList ejercicios, numeros;
    for (const TFacturaListada* f : Facturas) {
        if (!ejercicios.contains(f->Comision.Ejercicio))
            ejercicios << f->Comision.Ejercicio;
        numeros << f->Comision.Numero;
    }
    const TListaLigada lista = ListaLigada(F.Conexion(), numeros, QStringLiteral("integer"));
    Recorrer(F.Conexion(),
             QStringLiteral("SELECT NumeroEfecto, Ejercicio, NumeroOrden, Importe, Situacion, "
                            "FechaLiquidacionComision FROM ") +
                 Tabla + QStringLiteral(" WHERE Ejercicio IN (") +
                 MarcadoresLista(int(ejercicios.size())) + QStringLiteral(") AND NumeroEfecto") +
                 lista.Condicion + Despues +
                 QStringLiteral(" ORDER BY Ejercicio, NumeroEfecto, NumeroOrden"),
             ejercicios + lista.Valores + ValoresDespues, [&](const TSqlTypedRow& b) {
                 r[int(b.Int(0))].append({{int(b.Int(1)), b.Int(0), int(b.Int(2))},
                                          TImporte::DeVariant(b.Value(3)),
                                          b.Value(4),
                                          b.Value(5)});
             });
    return r;
}

// The bills of the invoice's own exercise.
QVector<TCobroLeido> DelEjercicio(const QHash<int, QVector<TCobroLeido>>& Cobros,
                                  const TFacturaComision& Factura)
{
    QVector<TCobroLeido> r;
    for (const TCobroLeido& c : Cobros.value(Factura.Numero))
        if (c.Efecto.Ejercicio == Factura.Ejercicio)
            r.append(c);
    return r;
}

// The windows of a list of documents: Trabajo gets each slice; Cancelado is asked before each.
bool PorVentanas(const QList<int>& Numeros, const std::function<bool()>& Cancelado,
                 const std::function<void(const QList<int>&)>& Trabajo)
{
    for (qsizetype desde = 0; desde < Numeros.size(); desde += kValoresPorLista) {
        if (Cancelado && Cancelado())
            return false;
        Trabajo(Numeros.mid(desde, kValoresPorLista));
    }
    return true;
}

// The document's groups as listing rows sorted by kind and value (the listing's key).
void AgregarGrupos(const TLineaComision& Cabecera, QVector<TGrupoComisionDocumento> Grupos,
                   bool ConCero, QVector<TLineaComision>& Lineas)
{
    std::stable_sort(Grupos.begin(), Grupos.end(), [](const auto& a, const auto& b) {
        return std::tie(a.TipoComision, a.Comision) < std::tie(b.TipoComision, b.Comision);
    });
    for (const TGrupoComisionDocumento& g : Grupos) {
        if (g.Comision.EsCero() && (!ConCero || g.TipoComision.isEmpty()))
            continue;
        TLineaComision l = Cabecera;
        l.TipoComision = g.TipoComision;
        l.Comision = g.Comision;
        const bool cantidad = g.TipoComision == QLatin1String("Importe por Cantidad");
        l.Importe = cantidad ? g.Cantidad : g.Base;
        l.ImporteTotal = cantidad ? TImporte() : g.Base;
        l.ImporteComision = g.ImporteComision;
        l.ImporteRetencion = g.ImporteRetencion;
        l.ImporteIVA = g.ImporteIVA;
        l.ImporteLiquido = g.ImporteLiquido;
        l.TextoTipoComision = TextoTipoComision(g.TipoComision);
        Lineas.append(std::move(l));
    }
}
} // namespace

QString TextoTipoComision(const QString& TipoComision)
{
    if (TipoComision == QLatin1String("Porcentaje"))
        return QStringLiteral("%");
    if (TipoComision == QLatin1String("Importe por Cantidad"))
        return QStringLiteral("IxC");
    if (TipoComision == QLatin1String("Importe Fijo"))
        return QStringLiteral("IF");
    return {};
}

namespace
{
// The invoices a window keeps under the collection controls (their bills of the invoice's
// exercise, in Cobros): with the bills control, a bill collected and not settled; with the
// invoices control, no bill still pending or unpaid and none settled.
QVector<TFacturaListada*> FiltrarCobros(const TSeleccionComisiones& S,
                                        const QVector<TFacturaListada*>& Ventana,
                                        const QHash<int, QVector<TCobroLeido>>& Cobros)
{
    static const QStringList pendientes =
        kSituacionesNoContabilizadas + QStringList{"Impagado", "Negociado"};
    const QDateTime inicio = InicioDia(QDate(1900, 1, 1));
    QVector<TFacturaListada*> r;
    for (TFacturaListada* f : Ventana) {
        bool cobrado = false, pendiente = false;
        for (const TCobroLeido& c : DelEjercicio(Cobros, f->Comision)) {
            cobrado =
                cobrado || TMDFacturacion::CobroComisionable(c.Situacion, c.FechaLiquidacion,
                                                             S.IncluirEfectosNoContabilizados);
            pendiente = pendiente || pendientes.contains(c.Situacion.toString().trimmed()) ||
                        (!c.FechaLiquidacion.isNull() &&
                         Anterior(inicio, SqlDateTimeArgument(c.FechaLiquidacion)));
        }
        if ((!S.ControlEfectosCobrados || cobrado) && (!S.ControlFacturasCobradas || !pendiente))
            r.append(f);
    }
    return r;
}

// The collected amount of each invoice from the bills of its own accounting company (those of
// the listing's company already read in Cobros).
QHash<int, TImporte> Cobrado(TMDFacturacion& F, const TSeleccionComisiones& S,
                             const QVector<TFacturaListada*>& Facturas,
                             const QHash<int, QVector<TCobroLeido>>& Cobros)
{
    const QString propia = TablaCobro(F);
    QHash<QString, QVector<TFacturaListada*>> otras;
    for (TFacturaListada* f : Facturas) {
        const QString tabla = TMDFacturacion::PrefijoEmpresaContable(f->Comision.EmpresaContable) +
                              QStringLiteral("COBRO");
        if (tabla != propia)
            otras[tabla] << f;
    }
    QHash<int, QVector<TCobroLeido>> leidos = Cobros;
    for (auto t = otras.constBegin(); t != otras.constEnd(); ++t) {
        const auto de = LeerCobros(F, t.key(), t.value());
        for (const TFacturaListada* f : t.value())
            leidos.insert(f->Comision.Numero, de.value(f->Comision.Numero));
    }
    QHash<int, TImporte> r;
    for (const TFacturaListada* f : Facturas)
        for (const TCobroLeido& c : DelEjercicio(leidos, f->Comision))
            if (TMDFacturacion::CobroComisionable(c.Situacion, c.FechaLiquidacion,
                                                  S.IncluirEfectosNoContabilizados))
                r[f->Comision.Numero] += c.Importe;
    return r;
}

// The groups of a window's invoices, and the latest date of each one's delivery notes (read
// with the lines).
TComisionesDocumentos Comisiones(TMDFacturacion& F, const TSeleccionComisiones& S,
                                 const QVector<TFacturaListada*>& Facturas,
                                 const QHash<int, QVector<TCobroLeido>>& Cobros,
                                 QHash<int, QDateTime>& UltimasNotas)
{
    QString opciones;
    if (S.IncluirLineasSinComision)
        opciones = QStringLiteral("IncluirLineasSinComision");
    if (S.IncluirEfectosNoContabilizados)
        opciones += QStringLiteral(",IncluirEfectosNoContabilizados");
    QVector<TFacturaComision> cabeceras;
    for (const TFacturaListada* f : Facturas)
        cabeceras.append(f->Comision);
    const QHash<int, TImporte> cobrado =
        S.ControlEfectosCobrados ? Cobrado(F, S, Facturas, Cobros) : QHash<int, TImporte>();
    TComisionesDocumentos grupos;
    QString error;
    if (!F.TotalesComisionFacturasLeidas(cabeceras, S.AplicarDtos, opciones, S.EnMonedaOriginal,
                                         S.ControlEfectosCobrados ? &cobrado : nullptr, grupos,
                                         error, &UltimasNotas))
        throw std::runtime_error(error.toStdString());
    return grupos;
}

// The rows of the invoices listed and the bills a settlement would mark.
void Listar(const TSeleccionComisiones& S, const QVector<TFacturaListada*>& Facturas,
            const TComisionesDocumentos& Grupos, const QHash<int, QVector<TCobroLeido>>& Cobros,
            TLiquidacion<TLineaComision>& R)
{
    for (const TFacturaListada* f : Facturas) {
        TLineaComision c;
        c.CodigoAgente = f->Comision.Agente;
        c.Numero = f->Comision.Numero;
        c.CodigoCliente = f->CodigoCliente;
        c.Fecha = f->Fecha;
        c.NombreCliente = f->NombreCliente;
        c.NombreAgente = f->NombreAgente;
        c.FechaOperacion = f->FechaOperacion;
        const qsizetype antes = R.Lineas.size();
        AgregarGrupos(c, Grupos.value(c.Numero), S.IncluirLineasSinComision, R.Lineas);
        if (!S.MarcarEfectosLiquidados || R.Lineas.size() == antes)
            continue;
        for (const TCobroLeido& b : DelEjercicio(Cobros, f->Comision))
            if (TMDFacturacion::CobroComisionable(b.Situacion, b.FechaLiquidacion,
                                                  S.IncluirEfectosNoContabilizados))
                R.Efectos.append(b.Efecto);
    }
}

// The windows of a listing's invoices in order: Trabajo gets each slice; Cancelado is asked
// before each.
bool PorVentanasFacturas(QVector<TFacturaListada>& Facturas, const std::function<bool()>& Cancelado,
                         const std::function<void(const QVector<TFacturaListada*>&)>& Trabajo)
{
    for (qsizetype desde = 0; desde < Facturas.size(); desde += kValoresPorLista) {
        if (Cancelado && Cancelado())
            return false;
        QVector<TFacturaListada*> ventana;
        for (qsizetype i = desde; i < Facturas.size() && i < desde + kValoresPorLista; ++i)
            ventana.append(&Facturas[i]);
        Trabajo(ventana);
    }
    return true;
}
} // namespace

bool LiquidacionComisionesFacturas(TMDFacturacion& F, const TSeleccionComisiones& S,
                                   TLiquidacion<TLineaComision>& R, QString& Error,
                                   const std::function<bool()>& Cancelado)
{
    R = {};
    Error.clear();
    AsegurarTablas(F,
                   {QStringLiteral("COBRO"), QStringLiteral("PARACONT"), QStringLiteral("AGENTE")});
    const bool conCobros =
        S.ControlEfectosCobrados || S.ControlFacturasCobradas || S.MarcarEfectosLiquidados;
    try {
        QVector<TFacturaListada> facturas = LeerFacturas(
            F, S.DesdeAgente, S.HastaAgente, S.DesdeNumero, S.HastaNumero, S.DesdeCliente,
            S.HastaCliente, S.DesdeFecha, S.HastaFecha,
            S.IncluirLineasSinComision ? QStringList()
                                       : QStringList{QStringLiteral("AG.Codigo IS NOT NULL")},
            false);
        const bool completo =
            PorVentanasFacturas(facturas, Cancelado, [&](const QVector<TFacturaListada*>& v) {
                // The whole window is read and computed at once; the date and collection
                // controls then choose the invoices listed.
                const QHash<int, QVector<TCobroLeido>> cobros =
                    conCobros ? LeerCobros(F, TablaCobro(F), v)
                              : QHash<int, QVector<TCobroLeido>>();
                QHash<int, QDateTime> notas;
                const TComisionesDocumentos grupos = Comisiones(F, S, v, cobros, notas);
                const QVector<TFacturaListada*> operacion =
                    FiltrarOperacion(F, v, S.DesdeFechaOperacion, S.HastaFechaOperacion, &notas);
                Listar(S, FiltrarCobros(S, operacion, cobros), grupos, cobros, R);
            });
        if (!completo)
            R = {};
        return completo;
    } catch (const std::exception& e) {
        R = {};
        Error = QString::fromStdString(e.what());
        return false;
    }
}

bool LiquidacionComisionesAlbaranes(TMDFacturacion& F, const TSeleccionComisiones& S,
                                    TLiquidacion<TLineaComision>& R, QString& Error,
                                    const std::function<bool()>& Cancelado)
{
    R = {};
    Error.clear();
    AsegurarTablas(F, {QStringLiteral("AGENTE")});
    TCondicionesListadoVentas w;
    w.Fecha(QStringLiteral("A.Fecha"), S.DesdeFecha, S.HastaFecha);
    w.Entre(QStringLiteral("A.NumeroAlbaran"), S.DesdeNumero, S.HastaNumero);
    w.Entre(QStringLiteral("A.CodigoCliente"), S.DesdeCliente, S.HastaCliente);
    w.Entre(QStringLiteral("A.CodigoAgente"), S.DesdeAgente, S.HastaAgente);
    // A note without an agent is never listed, whatever the range.
    w.Agregar(QStringLiteral("A.CodigoAgente <> 0"));
    try {
        const TSqlResult albaranes = Leer(
            F.Conexion(),
            QStringLiteral(
                "SELECT A.NumeroAlbaran, A.CodigoAgente, A.CodigoCliente, A.Fecha, C.Nombre, "
                "AG.Nombre "
                "FROM ALBARAN A LEFT OUTER JOIN CLIENTE C ON A.CodigoCliente = C.Codigo LEFT OUTER "
                "JOIN AGENTE AG ON A.CodigoAgente = AG.Codigo WHERE ") +
                w.Sql() + QStringLiteral(" ORDER BY A.CodigoAgente, A.NumeroAlbaran"),
            w.Valores());
        QHash<int, int> fila;
        const QList<int> numeros = Numeros(albaranes, fila);
        const bool completo = PorVentanas(numeros, Cancelado, [&](const QList<int>& ventana) {
            TComisionesDocumentos grupos;
            QString error;
            if (!F.TotalesComisionAlbaranGrupos(ventana, S.AplicarDtos, S.EnMonedaOriginal, grupos,
                                                error))
                throw std::runtime_error(error.toStdString());
            for (int n : ventana) {
                const auto& a = albaranes.rows[fila.value(n)];
                TLineaComision c;
                c.CodigoAgente = a[1].toInt();
                c.Numero = n;
                c.CodigoCliente = a[2].toLongLong();
                c.Fecha = SqlDateTimeArgument(a[3]);
                c.NombreCliente = a[4].toString();
                c.NombreAgente = a[5].toString();
                AgregarGrupos(c, grupos.value(n), false, R.Lineas);
            }
        });
        if (!completo)
            R = {};
        return completo;
    } catch (const std::exception& e) {
        R = {};
        Error = QString::fromStdString(e.what());
        return false;
    }
}

namespace
{
// What the amounts of an agent's bills are computed with.
struct TAgenteComision {
    TImporte Retencion, IVA;
    double Cambio = 1;
    int Decimales = 2;
};

QHash<int, TAgenteComision> AgentesComision(TMDFacturacion& F, const QSet<int>& Agentes,
                                            QStringList& Avisos)
{
    QHash<int, TAgenteComision> r;
    // An agent missing from AGENTE: no withholding, no VAT, rate 1, the base currency's decimals.
    const int decimalesCero = TModuloDatos::DecimalesMonedaBase;
    QVariantList lista;
    for (int a : Agentes) {
        lista << a;
        r.insert(a, {TImporte(), TImporte(), 1, decimalesCero});
    }
    for (const QVariantList& trozo : TrozosLista(lista)) {
        for (const auto& a :
             Leer(F.Conexion(),
                  QStringLiteral(
                      "SELECT A.Codigo, A.Retencion, A.TipoIVA, A.CodigoMoneda, M.Cambio "
                      "FROM AGENTE A LEFT OUTER JOIN MONEDA M ON M.Codigo = A.CodigoMoneda "
                      "WHERE A.Codigo IN (") +
                      MarcadoresLista(int(trozo.size())) + QStringLiteral(")"),
                  trozo)
                 .rows) {
            TAgenteComision& d = r[a[0].toInt()];
            d.Retencion = TImporte::DeVariant(a[1]);
            const int tipo = a[2].toInt();
            if (tipo >= 0 && tipo <= 5)
                d.IVA =
                    ModuloDatos ? TImporte::DeDouble(ModuloDatos->PorcentajeIVA[tipo]) : TImporte();
            else
                Avisos
                    << QStringLiteral(
                           "¡El agente %1 tiene el tipo de IVA %2, que no existe: su comisión se "
                           "calcula sin IVA!")
                           .arg(a[0].toInt())
                           .arg(tipo);
            if (!a[4].isNull())
                d.Cambio = a[4].toDouble();
            // An agent without a currency is paid in the base currency (its rate is 1 too).
            const int moneda = a[3].toInt();
            d.Decimales = ModuloDatos && moneda != 0 ? ModuloDatos->DecimalesMoneda(moneda)
                                                     : TModuloDatos::DecimalesMonedaBase;
        }
    }
    return r;
}

// The scales in the order that decides among overlapping ones (the last match wins).
QVector<std::array<TImporte, 3>> Baremos(TMDFacturacion& F)
{
    QVector<std::array<TImporte, 3>> r;
    for (const auto& b :
         Leer(F.Conexion(),
              QStringLiteral("SELECT DesdeImporte, HastaImporte, Comision FROM BCOMIS ORDER BY "
                             "DesdeImporte, NumeroBaremo"),
              {})
             .rows)
        r.append({TImporte::DeVariant(b[0]), TImporte::DeVariant(b[1]), TImporte::DeVariant(b[2])});
    return r;
}
} // namespace

bool LiquidacionComisionesEfectos(TMDFacturacion& F, const TSeleccionComisionesEfectos& S,
                                  TLiquidacion<TLineaComisionEfecto>& R, QString& Error,
                                  const std::function<bool()>& Cancelado)
{
    R = {};
    Error.clear();
    AsegurarTablas(F,
                   {QStringLiteral("COBRO"), QStringLiteral("PARACONT"), QStringLiteral("AGENTE"),
                    QStringLiteral("BCOMIS"), QStringLiteral("MONEDA")});
    try {
        const QVector<std::array<TImporte, 3>> baremos = Baremos(F);
        // A bill is listed for itself: under the control, when it is collected and not settled.
        QVector<TFacturaListada> facturas = LeerFacturas(
            F, S.DesdeAgente, S.HastaAgente, S.DesdeFactura, S.HastaFactura, S.DesdeCliente,
            S.HastaCliente, S.DesdeFechaFactura, S.HastaFechaFactura, {}, true);
        TCondicionesListadoVentas vto;
        vto.Fecha(QStringLiteral("FechaVencimiento"), S.DesdeFechaVto, S.HastaFechaVto);
        // The rows by key, each bill once (a bill is one row of COBRO), its amount in the
        // invoice's currency until the agents are known.
        std::map<std::tuple<int, qint64, int>, TLineaComisionEfecto> filas;
        const auto ventanas = [&](const QVector<TFacturaListada*>& v) {
            const QVector<TFacturaListada*> ventana =
                FiltrarOperacion(F, v, S.DesdeFechaOperacion, S.HastaFechaOperacion);
            const auto cobros = LeerCobros(F, TablaCobro(F), ventana,
                                           QStringLiteral(" AND ") + vto.Sql(), vto.Valores());
            for (const TFacturaListada* f : ventana) {
                for (const TCobroLeido& b : DelEjercicio(cobros, f->Comision)) {
                    if (S.ControlEfectosCobrados &&
                        !TMDFacturacion::CobroComisionable(b.Situacion, b.FechaLiquidacion,
                                                           S.IncluirEfectosNoContabilizados))
                        continue;
                    const int agente = f->Comision.Agente;
                    TLineaComisionEfecto& l =
                        filas[{agente, b.Efecto.NumeroEfecto, b.Efecto.NumeroOrden}];
                    l.CodigoAgente = agente;
                    l.NumeroFactura = b.Efecto.NumeroEfecto;
                    l.NumeroEfecto = b.Efecto.NumeroOrden;
                    l.CodigoCliente = f->CodigoCliente;
                    l.NombreCliente = f->NombreCliente;
                    l.NombreAgente = f->NombreAgente;
                    l.FechaFactura = f->Fecha;
                    l.FechaOperacion = f->FechaOperacion;
                    l.CambioFactura = f->Comision.Cambio;
                    l.Importe = b.Importe;
                    R.Efectos.append(b.Efecto);
                }
            }
        };
        if (!PorVentanasFacturas(facturas, Cancelado, ventanas)) {
            R = {};
            return false;
        }
        QSet<int> agentes;
        for (const auto& [clave, l] : filas)
            agentes.insert(l.CodigoAgente);
        const QHash<int, TAgenteComision> datos = AgentesComision(F, agentes, R.Avisos);
        // In the agent's currency before it joins the agent's total: the scale is looked up on
        // one currency.
        QHash<int, TImporte> totales;
        for (auto& [clave, l] : filas) {
            const TAgenteComision& a = datos.value(l.CodigoAgente);
            if (a.Cambio != l.CambioFactura && a.Cambio != 0)
                l.Importe =
                    l.Importe * TImporte::DeDouble(l.CambioFactura) / TImporte::DeDouble(a.Cambio);
            totales[l.CodigoAgente] += l.Importe;
        }
        // AplicarBaremos, then CalcularImportesComision.
        for (auto& [clave, l] : filas) {
            const TImporte total = totales.value(l.CodigoAgente);
            for (const auto& b : baremos)
                if (b[0] <= total && total <= b[1] && !b[2].EsCero()) {
                    l.Comision = b[2];
                    l.ConComision = true;
                }
            const TAgenteComision& a = datos.value(l.CodigoAgente);
            l.ImporteComision = l.Importe.Porcentaje(l.Comision).Redondeado(a.Decimales);
            l.ImporteRetencion = l.ImporteComision.Porcentaje(a.Retencion).Redondeado(a.Decimales);
            l.ImporteIVA = l.ImporteComision.Porcentaje(a.IVA).Redondeado(a.Decimales);
            l.ImporteLiquido = l.ImporteComision + l.ImporteIVA - l.ImporteRetencion;
            R.Lineas.append(l);
        }
        return true;
    } catch (const std::exception& e) {
        R = {};
        Error = QString::fromStdString(e.what());
        return false;
    }
}

bool MarcarEfectosLiquidados(TMDFacturacion& F, const QVector<TEfectoLiquidable>& Efectos,
                             const QDate& Hoy, QString& Error, int* Marcados)
{
    Error.clear();
    int marcados = 0;
    if (Marcados)
        *Marcados = 0;
    if (Efectos.isEmpty())
        return true;
    const QString sql =
        QStringLiteral("UPDATE ") + TablaCobro(F) +
        QStringLiteral(" SET FechaLiquidacionComision = ? WHERE Ejercicio = ? AND NumeroEfecto = ? "
                       "AND NumeroOrden = ? AND ") +
        SinLiquidar(QStringLiteral("FechaLiquidacionComision"));
    try {
        const bool ok = EnTransaccion(F.Database(), [&] {
            for (const TEfectoLiquidable& e : Efectos) {
                const TSqlResult r =
                    F.Conexion().Execute(sql, {InicioDia(Hoy), e.Ejercicio, e.NumeroEfecto,
                                               e.NumeroOrden, FechaVacia()});
                if (!r.ok) {
                    Error = r.error;
                    return false;
                }
                marcados += r.rowsAffected > 0 ? 1 : 0;
            }
            return true;
        });
        if (!ok) {
            if (Error.isEmpty())
                Error = QStringLiteral("¡ La transacción no ha sido completada !");
            return false;
        }
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
    if (Marcados)
        *Marcados = marcados;
    return true;
}

namespace
{
QString FechasTituloComisiones(const QDate& Desde, const QDate& Hasta)
{
    return QStringLiteral("(") + rutinas::FechaHoraATexto(InicioDia(Desde)) +
           QStringLiteral(" - ") + rutinas::FechaHoraATexto(InicioDia(Hasta)) + QLatin1Char(')');
}
} // namespace

QString TituloComisionesFacturas(const TSeleccionComisiones& S)
{
    return QStringLiteral("Listado de Comisiones de Agentes ") +
           FechasTituloComisiones(S.DesdeFecha, S.HastaFecha) + QStringLiteral(" (Op.") +
           FechasTituloComisiones(S.DesdeFechaOperacion, S.HastaFechaOperacion).mid(1);
}

QString TituloComisionesAlbaranes(const TSeleccionComisiones& S)
{
    return QStringLiteral("Listado de Comisiones de Albaranes ") +
           FechasTituloComisiones(S.DesdeFecha, S.HastaFecha);
}

QString TituloComisionesEfectos(const TSeleccionComisionesEfectos& S)
{
    return QStringLiteral("Listado de Comisiones de Agentes por Efectos de Cobro ") +
           FechasTituloComisiones(S.DesdeFechaVto, S.HastaFechaVto);
}
