#include "sales/reports/LiquidacionComisiones.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/CondicionesListadosVentas.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <tuple>

namespace
{
// The states a bill still waiting for its posting counts as collected in, on request.
const QStringList kSituacionesNoContabilizadas = {QStringLiteral("Pendiente Aceptar"),
                                                  QStringLiteral("Remesable"),
                                                  QStringLiteral("No Remesable")};

QStringList SituacionesCobradas(bool IncluirNoContabilizados)
{
    QStringList s = {QStringLiteral("Contabilizado")};
    if (IncluirNoContabilizados)
        s += kSituacionesNoContabilizadas;
    return s;
}

QVariantList Valores(const QStringList& Textos)
{
    QVariantList v;
    for (const QString& t : Textos)
        v << t;
    return v;
}

TSqlResult Leer(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r;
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

bool Vacia(const QVariant& Fecha)
{
    return Fecha.isNull() || EsFechaVacia(SqlDateTimeArgument(Fecha));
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

// The invoice has a collected bill of its exercise whose settlement date is still empty.
void ConEfectoCobrado(TMDFacturacion& F, const QStringList& Cobradas, QStringList& Extra,
                      QVariantList& Valores_)
{
    Extra
        << QStringLiteral("EXISTS (SELECT 1 FROM ") + TablaCobro(F) +
               QStringLiteral(
                   " CB WHERE CB.Ejercicio = F.Ejercicio AND CB.NumeroEfecto = F.NumeroFactura AND "
                   "CB.Situacion IN (") +
               MarcadoresLista(int(Cobradas.size())) + QStringLiteral(") AND ") +
               SinLiquidar(QStringLiteral("CB.FechaLiquidacionComision")) + QStringLiteral(")");
    Valores_ << Valores(Cobradas) << FechaVacia();
}

// The invoices of the ranges with their customer's and agent's names, their last operation
// date and the exercise of their date, each worked out once per invoice: the ranges of the
// invoice itself inside, those of its operation date and the listing's own conditions (Extra)
// outside. The columns: number, agent, customer, date, rate, customer name, agent name,
// operation date, exercise.
TSqlResult LeerFacturas(TMDFacturacion& F, qint64 DesdeAgente, qint64 HastaAgente,
                        qint64 DesdeFactura, qint64 HastaFactura, qint64 DesdeCliente,
                        qint64 HastaCliente, const QDate& DesdeFecha, const QDate& HastaFecha,
                        const QDate& DesdeOperacion, const QDate& HastaOperacion,
                        const QStringList& Extra, const QVariantList& ValoresExtra,
                        bool SinAgenteCero)
{
    TCondicionesListadoVentas dentro;
    dentro.Fecha(QStringLiteral("Fecha"), DesdeFecha, HastaFecha);
    dentro.Entre(QStringLiteral("NumeroFactura"), DesdeFactura, HastaFactura);
    dentro.Entre(QStringLiteral("CodigoCliente"), DesdeCliente, HastaCliente);
    dentro.Entre(QStringLiteral("CodigoAgente"), DesdeAgente, HastaAgente);
    if (SinAgenteCero)
        dentro.Agregar(QStringLiteral("CodigoAgente <> 0"));
    TCondicionesListadoVentas fuera;
    fuera.Fecha(QStringLiteral("F.FechaOperacion"), DesdeOperacion, HastaOperacion);
    for (qsizetype i = 0; i < Extra.size(); ++i)
        fuera.Agregar(Extra[i], i == 0 ? ValoresExtra : QVariantList());
    const QString sql =
        QStringLiteral(
            "SELECT F.NumeroFactura, F.CodigoAgente, F.CodigoCliente, F.Fecha, F.Cambio, C.Nombre, "
            "AG.Nombre, F.FechaOperacion, F.Ejercicio FROM (SELECT NumeroFactura, CodigoAgente, "
            "CodigoCliente, Fecha, Cambio, dbo.fnTelvan_FechaUltimaOperacion(NumeroFactura, "
            "default) AS "
            "FechaOperacion, dbo.fnTelvan_GetEjercicio(Fecha) AS Ejercicio FROM FACTURA WHERE ") +
        dentro.Sql() +
        QStringLiteral(") F LEFT OUTER JOIN CLIENTE C ON F.CodigoCliente = C.Codigo LEFT OUTER "
                       "JOIN AGENTE AG ON "
                       "F.CodigoAgente = AG.Codigo WHERE ") +
        fuera.Sql() + QStringLiteral(" ORDER BY F.CodigoAgente, F.NumeroFactura");
    return Leer(F.Conexion(), sql, dentro.Valores() + fuera.Valores());
}

// The bills of a window of invoices, in key order; Despues adds conditions (with Valores).
TSqlResult LeerCobros(TMDFacturacion& F, const QVariantList& Facturas, const QString& Despues = {},
                      const QVariantList& ValoresDespues = {})
{
    return Leer(F.Conexion(),
                QStringLiteral("SELECT NumeroEfecto, Ejercicio, NumeroOrden, Importe, Situacion, "
                               "FechaLiquidacionComision, FechaVencimiento FROM ") +
                    TablaCobro(F) + QStringLiteral(" WHERE NumeroEfecto IN (") +
                    MarcadoresLista(int(Facturas.size())) + QStringLiteral(")") + Despues +
                    QStringLiteral(" ORDER BY Ejercicio, NumeroEfecto, NumeroOrden"),
                Facturas + ValoresDespues);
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
        Lineas.append(l);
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

bool LiquidacionComisionesFacturas(TMDFacturacion& F, const TSeleccionComisiones& S,
                                   TLiquidacion<TLineaComision>& R, QString& Error,
                                   const std::function<bool()>& Cancelado)
{
    R = {};
    Error.clear();
    AsegurarTablas(F,
                   {QStringLiteral("COBRO"), QStringLiteral("PARACONT"), QStringLiteral("AGENTE")});
    const QString cobro = TablaCobro(F);
    const QStringList cobradas = SituacionesCobradas(S.IncluirEfectosNoContabilizados);
    QStringList extra;
    QVariantList valores;
    if (!S.IncluirLineasSinComision)
        extra << QStringLiteral("AG.Codigo IS NOT NULL");
    if (S.ControlEfectosCobrados) {
        ConEfectoCobrado(F, cobradas, extra, valores);
    }
    if (S.ControlFacturasCobradas) {
        const QStringList pendientes =
            kSituacionesNoContabilizadas + QStringList{"Impagado", "Negociado"};
        extra
            << QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + cobro +
                   QStringLiteral(
                       " CB WHERE CB.Ejercicio = F.Ejercicio AND CB.NumeroEfecto = F.NumeroFactura "
                       "AND (CB.Situacion IN (") +
                   MarcadoresLista(int(pendientes.size())) +
                   QStringLiteral(") OR CB.FechaLiquidacionComision > ?))");
        valores << Valores(pendientes) << InicioDia(QDate(1900, 1, 1));
    }
    // The listing's own conditions' values all travel with the first of them.
    try {
        const TSqlResult facturas =
            LeerFacturas(F, S.DesdeAgente, S.HastaAgente, S.DesdeNumero, S.HastaNumero,
                         S.DesdeCliente, S.HastaCliente, S.DesdeFecha, S.HastaFecha,
                         S.DesdeFechaOperacion, S.HastaFechaOperacion,
                         extra.isEmpty() ? extra : QStringList{extra.join(QStringLiteral(" AND "))},
                         valores, false);
        QHash<int, int> fila;
        const QList<int> numeros = Numeros(facturas, fila);
        QString opciones;
        if (S.IncluirLineasSinComision)
            opciones = QStringLiteral("IncluirLineasSinComision");
        if (S.IncluirEfectosNoContabilizados)
            opciones += QStringLiteral(",IncluirEfectosNoContabilizados");
        const bool completo = PorVentanas(numeros, Cancelado, [&](const QList<int>& ventana) {
            TComisionesDocumentos grupos;
            QString error;
            if (!F.TotalesComisionFacturaGrupos(ventana, S.AplicarDtos, opciones,
                                                S.EnMonedaOriginal, S.ControlEfectosCobrados,
                                                grupos, error))
                throw std::runtime_error(error.toStdString());
            QSet<int> listadas;
            for (int n : ventana) {
                const auto& f = facturas.rows[fila.value(n)];
                TLineaComision c;
                c.CodigoAgente = f[1].toInt();
                c.Numero = n;
                c.CodigoCliente = f[2].toLongLong();
                c.Fecha = SqlDateTimeArgument(f[3]);
                c.NombreCliente = f[5].toString();
                c.NombreAgente = f[6].toString();
                c.FechaOperacion = SqlDateTimeArgument(f[7]);
                const qsizetype antes = R.Lineas.size();
                AgregarGrupos(c, grupos.value(n), S.IncluirLineasSinComision, R.Lineas);
                if (R.Lineas.size() > antes)
                    listadas.insert(n);
            }
            if (!S.MarcarEfectosLiquidados || listadas.isEmpty())
                return;
            QVariantList lista;
            for (int n : listadas)
                lista << n;
            for (const auto& b : LeerCobros(F, lista).rows) {
                const auto& f = facturas.rows[fila.value(b[0].toInt())];
                if (b[1].toInt() == f[8].toInt() && cobradas.contains(b[4].toString().trimmed()) &&
                    Vacia(b[5]))
                    R.Efectos.append({b[1].toInt(), b[0].toLongLong(), b[2].toInt()});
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
    const QStringList cobradas = SituacionesCobradas(S.IncluirEfectosNoContabilizados);
    QStringList extra;
    QVariantList valores;
    if (S.ControlEfectosCobrados) {
        ConEfectoCobrado(F, cobradas, extra, valores);
    }
    try {
        const QVector<std::array<TImporte, 3>> baremos = Baremos(F);
        const TSqlResult facturas =
            LeerFacturas(F, S.DesdeAgente, S.HastaAgente, S.DesdeFactura, S.HastaFactura,
                         S.DesdeCliente, S.HastaCliente, S.DesdeFechaFactura, S.HastaFechaFactura,
                         S.DesdeFechaOperacion, S.HastaFechaOperacion, extra, valores, true);
        QHash<int, int> fila;
        const QList<int> numeros = Numeros(facturas, fila);
        QSet<int> agentes;
        for (const auto& f : facturas.rows)
            agentes.insert(f[1].toInt());
        const QHash<int, TAgenteComision> datos = AgentesComision(F, agentes, R.Avisos);
        TCondicionesListadoVentas vto;
        vto.Fecha(QStringLiteral("FechaVencimiento"), S.DesdeFechaVto, S.HastaFechaVto);
        // The rows by key, each bill once (a bill is one row of COBRO).
        std::map<std::tuple<int, qint64, int>, TLineaComisionEfecto> filas;
        QHash<int, TImporte> totales;
        const bool completo = PorVentanas(numeros, Cancelado, [&](const QList<int>& ventana) {
            QVariantList lista;
            for (int n : ventana)
                lista << n;
            for (const auto& b :
                 LeerCobros(F, lista, QStringLiteral(" AND ") + vto.Sql(), vto.Valores()).rows) {
                const auto& f = facturas.rows[fila.value(b[0].toInt())];
                if (b[1].toInt() != f[8].toInt())
                    continue;
                if (S.ControlEfectosCobrados &&
                    !(cobradas.contains(b[4].toString().trimmed()) && Vacia(b[5])))
                    continue;
                const int agente = f[1].toInt();
                TLineaComisionEfecto& l = filas[{agente, b[0].toLongLong(), b[2].toInt()}];
                l.CodigoAgente = agente;
                l.NumeroFactura = b[0].toLongLong();
                l.NumeroEfecto = b[2].toInt();
                l.CodigoCliente = f[2].toLongLong();
                l.NombreCliente = f[5].toString();
                l.NombreAgente = f[6].toString();
                l.FechaFactura = SqlDateTimeArgument(f[3]);
                l.FechaOperacion = SqlDateTimeArgument(f[7]);
                l.CambioFactura = f[4].isNull() ? 1 : f[4].toDouble();
                // In the agent's currency before it joins the agent's total: the scale is
                // looked up on one currency.
                const TAgenteComision& a = datos.value(agente);
                TImporte importe = TImporte::DeVariant(b[3]);
                if (a.Cambio != l.CambioFactura && a.Cambio != 0)
                    importe = importe * TImporte::DeDouble(l.CambioFactura) /
                              TImporte::DeDouble(a.Cambio);
                l.Importe += importe;
                totales[agente] += importe;
                R.Efectos.append({b[1].toInt(), b[0].toLongLong(), b[2].toInt()});
            }
        });
        if (!completo) {
            R = {};
            return false;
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
