// The commission of a sales agent on an invoice or a delivery note, by groups of lines that
// share a commission value and kind, with the agent's withholding and the VAT on the
// commission; and the check of the posting mask that posts commissions.
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/ObjetosServidorVentas.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTypedRows.h"
#include "platform/db/SqlServerObjects.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace
{
// The text form keeps this many groups (its callers read fixed slots).
constexpr int kGruposTexto = 30;

struct TGrupoComision {
    TImporte Comision;
    QString TipoComision;
    TImporte Cantidad, BaseComision, ImporteComision;

    bool Libre() const { return Comision.EsCero() && TipoComision.isEmpty(); }
};

// A line of the document as the grouping needs it.
struct TLineaComision {
    TImporte Cantidad, Base, Comision;
    QString TipoComision;
};

// What the groups are computed with.
struct TCalculoComision {
    int Decimales = 2;
    TImporte DtoComercial, DtoEspecial, Retencion, IVA;
    bool AplicarDtos = false, ConCero = false, Cobrado = false;
    TImporte Cobro, Total; // collected amount and document total, in the same currency
};

class TComisiones
{
public:
    // A line joins the first group of its value and kind, or a free one (a group of lines with
    // neither), else opens a group.
    void Agrupar(const TLineaComision& l)
    {
        auto g = std::find_if(grupos.begin(), grupos.end(), [&l](const TGrupoComision& x) {
            return x.Libre() || (x.Comision == l.Comision && x.TipoComision == l.TipoComision);
        });
        if (g == grupos.end())
            g = grupos.insert(grupos.end(), TGrupoComision{});
        g->Comision = l.Comision;
        g->TipoComision = l.TipoComision;
        g->Cantidad += l.Cantidad;
        if (l.TipoComision == QLatin1String("Importe Fijo"))
            g->ImporteComision += l.Comision;
        g->BaseComision += l.Base;
    }

    QVector<TGrupoComisionDocumento> Resultado(const TCalculoComision& c) const
    {
        const auto R = [&c](const TImporte& x) { return x.Redondeado(c.Decimales); };
        QVector<TGrupoComisionDocumento> r;
        r.reserve(grupos.size());
        for (const TGrupoComision& g : grupos) {
            TGrupoComisionDocumento d{g.TipoComision, g.Comision, {}, {}, {}, {}, {}, g.Cantidad};
            if (!g.TipoComision.isEmpty() && (!g.Comision.EsCero() || c.ConCero)) {
                TImporte base = g.BaseComision;
                if (c.AplicarDtos) {
                    base = R(base - base.Porcentaje(c.DtoComercial));
                    base = R(base - base.Porcentaje(c.DtoEspecial));
                }
                d.Base = !c.Cobrado         ? base
                         : c.Total.EsCero() ? TImporte()
                                            : R(base * c.Cobro / c.Total);
                if (g.TipoComision == QLatin1String("Porcentaje"))
                    d.ImporteComision = R(d.Base.Porcentaje(g.Comision));
                else if (g.TipoComision == QLatin1String("Importe por Cantidad"))
                    d.ImporteComision = R(g.Cantidad * g.Comision);
                else
                    d.ImporteComision = R(g.ImporteComision);
                d.ImporteRetencion = R(d.ImporteComision.Porcentaje(c.Retencion));
                d.ImporteIVA = R(d.ImporteComision.Porcentaje(c.IVA));
                d.ImporteLiquido = d.ImporteComision + d.ImporteIVA - d.ImporteRetencion;
            }
            r.append(d);
        }
        return r;
    }

private:
    QVector<TGrupoComision> grupos;
};

// The text form: the total of the first 30 groups, "|", then 30 groups (free ones as an empty
// kind and zeros), each "kind;commission;base;amount;withholding;VAT;net;quantity|".
QString TextoComision(const QVector<TGrupoComisionDocumento>& Grupos)
{
    TImporte total;
    QString texto;
    for (int i = 0; i < kGruposTexto; ++i) {
        const TGrupoComisionDocumento g = i < Grupos.size() ? Grupos[i] : TGrupoComisionDocumento{};
        total += g.ImporteComision;
        texto += g.TipoComision;
        for (const TImporte* v : {&g.Comision, &g.Base, &g.ImporteComision, &g.ImporteRetencion,
                                  &g.ImporteIVA, &g.ImporteLiquido, &g.Cantidad})
            texto += QLatin1Char(';') + v->Texto();
        texto += QLatin1Char('|');
    }
    return total.Texto() + QLatin1Char('|') + texto;
}

// The line's amount without VAT, in the currency the commission is computed in.
TImporte BaseLinea(const TImporte& Importe, const TImporte& IVA, bool IVAIncluido,
                   bool EnMonedaOriginal, double Cambio)
{
    const TImporte base =
        IVAIncluido ? Importe / (TImporte(1) + IVA.Porcentaje(TImporte(1))) : Importe;
    return EnMonedaOriginal ? base : TMDFacturacion::AlCambio(base, Cambio);
}

// A read's rows taken straight from the engine where it can (many rows of few columns).
TSqlResult Leer(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    TSqlResult r = ExecuteRead(c, Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return r;
}

// "SELECT ... column IN (?, ...) ..." for the whole numbers, the rest of the statement after the
// list.
TSqlResult LeerLista(TSqlConnection& c, const QString& Antes, const QVariantList& Valores,
                     const QString& Despues = {})
{
    // On PostgreSQL the list travels as one bound array.
    const TListaLigada lista = ListaLigada(c, Valores, QStringLiteral("integer"));
    return Leer(c, Antes + lista.Condicion + Despues, lista.Valores);
}

// Each agent's withholding and the VAT rate of its VAT type (none outside 0 to 5).
QHash<int, std::pair<TImporte, TImporte>> DatosAgentes(TSqlConnection& c, const QSet<int>& Agentes)
{
    QHash<int, std::pair<TImporte, TImporte>> datos;
    if (Agentes.isEmpty())
        return datos;
    QVariantList v;
    for (int a : Agentes)
        v << a;
    for (const auto& a :
         LeerLista(c, QStringLiteral("SELECT Codigo, Retencion, TipoIVA FROM AGENTE WHERE Codigo"),
                   v)
             .rows) {
        const int tipo = a[2].toInt();
        datos.insert(a[0].toInt(), {TImporte::DeVariant(a[1]),
                                    ModuloDatos && tipo >= 0 && tipo <= 5
                                        ? TImporte::DeDouble(ModuloDatos->PorcentajeIVA[tipo])
                                        : TImporte()});
    }
    return datos;
}

// A document header as the commission needs it.
struct TCabeceraComision {
    int Agente = 0, Moneda = 0, EmpresaContable = 0, Ejercicio = 0;
    double Cambio = 1;
    TImporte DtoComercial, DtoEspecial, Total;
};

// Whether some series gives prices with VAT included (true when it cannot be told): with none, no
// note's series needs working out.
bool HaySeriesIVAIncluido(TSqlConnection& c)
{
    const TSqlResult r = c.Execute(QStringLiteral(
        "SELECT COUNT(*) FROM SERIE WHERE LOWER(TRIM(ModalidadIVA)) = 'iva incluido'"));
    return !r.ok || r.rows.value(0).value(0).toInt() > 0;
}

// A document's line as the commission reads it.
struct TLineaLeida {
    int Documento = 0, Albaran = 0;
    TImporte Cantidad, Importe, Comision, IVA;
    QString TipoComision;
};

// Dates compared by their written date and time, as the server sorts them (no zone's shift).
bool FechaAnterior(const QDateTime& a, const QDateTime& b)
{
    return std::pair(a.date(), a.time()) < std::pair(b.date(), b.time());
}

// The lines of a window of documents (Sql's columns: document, quantity, amount, kind,
// commission, VAT rate, delivery note and, with UltimasNotas, the note's date), handed over as
// the engine gives them: many rows of few columns, no value made of each first. UltimasNotas
// gets each document's latest note date. A note's date is the same on each of its lines, so it
// is looked at once for a run of lines of one document and note (on PostgreSQL the date's
// text is made from the driver's value, a formatting that was a third of a long listing).
QVector<TLineaLeida> LeerLineas(TSqlConnection& c, const QString& Antes, const QVariantList& Valores,
                                const QString& Despues, QHash<int, QDateTime>* UltimasNotas)
{
    const TListaLigada lista = ListaLigada(c, Valores, QStringLiteral("integer"));
    QVector<TLineaLeida> lineas;
    QHash<int, QDateTime> ultimas;
    std::pair<int, int> notaAnterior{-1, -1};
    bool hayAnterior = false;
    QString error;
    const bool ok = ForEachTranslatedRow(
        c, Antes + lista.Condicion + Despues, lista.Valores,
        [&](const TSqlTypedRow& f) {
            TLineaLeida l;
            l.Documento = int(f.Int(0));
            l.Cantidad = TImporte::DeDouble(f.Double(1));
            l.Importe = TImporte::DeDouble(f.Double(2));
            l.TipoComision = f.Text(3).trimmed();
            l.Comision = TImporte::DeDouble(f.Double(4));
            l.IVA = TImporte::DeDouble(f.Double(5));
            l.Albaran = int(f.Int(6));
            const std::pair<int, int> nota{l.Documento, l.Albaran};
            if (UltimasNotas && !(hayAnterior && nota == notaAnterior)) {
                notaAnterior = nota;
                hayAnterior = true;
                if (!f.IsNull(7)) {
                    const QDateTime fecha = SqlDateTimeArgument(f.Value(7));
                    const auto u = ultimas.find(l.Documento);
                    if (u == ultimas.end())
                        ultimas.insert(l.Documento, fecha);
                    else if (FechaAnterior(*u, fecha))
                        *u = fecha;
                }
            }
            lineas.append(l);
            return true;
        },
        &error);
    if (!ok)
        throw std::runtime_error(error.toStdString());
    if (UltimasNotas)
        UltimasNotas->insert(ultimas);
    return lineas;
}

// The delivery notes of the lines (their 7th column) whose series gives prices with VAT
// included: each note's series worked out once.
QSet<int> NotasIVAIncluido(TSqlConnection& c, bool HaySeries,
                           const QVector<TLineaLeida>& Lineas)
{
    if (!HaySeries)
        return {};
    QSet<int> notas;
    for (const auto& l : Lineas)
        notas.insert(l.Albaran);
    QSet<int> incluido;
    for (const QVariantList& trozo : TrozosLista(QList<int>(notas.begin(), notas.end())))
        for (const auto& n :
             LeerLista(
                 c,
                 QStringLiteral("SELECT A.NumeroAlbaran, (SELECT S.ModalidadIVA FROM SERIE S "
                                "WHERE S.Codigo = dbo.fnTelvan_GetSerie(A.NumeroAlbaran, '')) "
                                "FROM ALBARAN A WHERE A.NumeroAlbaran"),
                 trozo)
                 .rows)
            if (n[1].toString().trimmed() == QLatin1String("IVA Incluido"))
                incluido.insert(n[0].toInt());
    return incluido;
}

// The groups of one window of documents from their headers and lines (each line: document,
// quantity, amount, kind, commission, VAT rate, delivery note), with Cobros the collected
// amount of each document when the collected part is asked.
void CalcularVentana(const QHash<int, TCabeceraComision>& Cabeceras,
                     const QVector<TLineaLeida>& Lineas,
                     const QHash<int, std::pair<TImporte, TImporte>>& Agentes,
                     const QSet<int>& IVAIncluido, bool AplicarDtos, bool EnMonedaOriginal,
                     bool ConCero, const QHash<int, TImporte>* Cobros,
                     const std::function<int(int)>& DecimalesMoneda, TComisionesDocumentos& Grupos)
{
    QHash<int, TComisiones> grupos;
    for (const auto& l : Lineas) {
        const int n = l.Documento;
        const auto h = Cabeceras.constFind(n);
        const TImporte& comision = l.Comision;
        if (h == Cabeceras.constEnd() || (comision.EsCero() && !ConCero))
            continue;
        const bool incluido = IVAIncluido.contains(l.Albaran);
        grupos[n].Agrupar({l.Cantidad,
                           BaseLinea(l.Importe, l.IVA, incluido,
                                     EnMonedaOriginal, h->Cambio),
                           comision, l.TipoComision});
    }
    for (auto h = Cabeceras.constBegin(); h != Cabeceras.constEnd(); ++h) {
        const auto a = Agentes.constFind(h->Agente);
        if (a == Agentes.constEnd())
            continue;
        TCalculoComision c;
        c.Decimales =
            EnMonedaOriginal ? DecimalesMoneda(h->Moneda) : TModuloDatos::DecimalesMonedaBase;
        c.Retencion = a->first;
        c.IVA = a->second;
        c.DtoComercial = h->DtoComercial;
        c.DtoEspecial = h->DtoEspecial;
        c.AplicarDtos = AplicarDtos;
        c.ConCero = ConCero;
        c.Cobrado = Cobros != nullptr;
        c.Cobro = Cobros ? Cobros->value(h.key()) : TImporte(1);
        c.Total = Cobros ? h->Total : TImporte(1);
        Grupos.insert(h.key(), grupos.value(h.key()).Resultado(c));
    }
}

// Each currency's decimals asked once.
std::function<int(int)> UnaVezPorMoneda(const std::function<int(int)>& Decimales)
{
    auto cache = std::make_shared<QHash<int, int>>();
    return [cache, Decimales](int Moneda) {
        auto d = cache->constFind(Moneda);
        if (d == cache->constEnd())
            d = cache->insert(Moneda, Decimales(Moneda));
        return *d;
    };
}

QVariantList Lista(const QList<int>& Numeros, qsizetype Desde)
{
    QVariantList v;
    for (qsizetype i = Desde; i < Numeros.size() && i < Desde + kValoresPorLista; ++i)
        v << Numeros[i];
    return v;
}
} // namespace

bool TMDFacturacion::CobroComisionable(const QVariant& Situacion, const QVariant& FechaLiquidacion,
                                       bool IncluirNoContabilizados)
{
    static const QStringList noContabilizadas = {QStringLiteral("Pendiente Aceptar"),
                                                 QStringLiteral("Remesable"),
                                                 QStringLiteral("No Remesable")};
    if (!FechaLiquidacion.isNull() && !EsFechaVacia(SqlDateTimeArgument(FechaLiquidacion)))
        return false;
    const QString s = Situacion.toString().trimmed();
    return s == QLatin1String("Contabilizado") ||
           (IncluirNoContabilizados && noContabilizadas.contains(s));
}

bool TMDFacturacion::TotalesComisionFacturaGrupos(const QList<int>& Facturas, bool AplicarDtos,
                                                  const QString& Opciones, bool EnMonedaOriginal,
                                                  bool ControlEfectosCobrados,
                                                  TComisionesDocumentos& Grupos, QString& Error)
{
    Grupos.clear();
    Error.clear();
    AsegurarTabla(QStringLiteral("COBRO"));
    const bool noContabilizados = Opciones.contains(QLatin1String("IncluirEfectosNoContabilizados"));
    const int mesEjercicio = MesInicioEjercicio();
    try {
        for (qsizetype desde = 0; desde < Facturas.size(); desde += kValoresPorLista) {
            const QVariantList v = Lista(Facturas, desde);
            QVector<TFacturaComision> cabeceras;
            QHash<int, int> ejercicios;
            QHash<int, QVariantList>
                porEmpresa; // invoices by the accounting company of their bills
            for (const auto& f :
                 LeerLista(
                     Conexion(),
                     QStringLiteral("SELECT NumeroFactura, CodigoAgente, Cambio, CodigoMoneda, "
                                    "DtoComercial, DtoEspecial, TotalFactura, EmpresaContable, "
                                    "Fecha FROM FACTURA WHERE NumeroFactura"),
                     v)
                     .rows) {
                cabeceras.append({f[0].toInt(), f[1].toInt(), f[3].toInt(), f[7].toInt(),
                                  EjercicioDeFecha(SqlDateTimeArgument(f[8]), mesEjercicio),
                                  f[2].toDouble(), TImporte::DeVariant(f[4]),
                                  TImporte::DeVariant(f[5]), TImporte::DeVariant(f[6])});
                ejercicios.insert(cabeceras.last().Numero, cabeceras.last().Ejercicio);
                porEmpresa[cabeceras.last().EmpresaContable] << f[0];
            }
            // The collected part: the share of the invoice's total that its collected bills of
            // the invoice's exercise make, both in the invoice's currency (a rate would cancel
            // out of the share anyway).
            QHash<int, TImporte> cobros;
            if (ControlEfectosCobrados) {
                for (auto e = porEmpresa.constBegin(); e != porEmpresa.constEnd(); ++e) {
                    // The invoices' exercises lead the bills' key.
                    QSet<int> delEjercicio;
                    for (const QVariant& n : e.value())
                        delEjercicio.insert(ejercicios.value(n.toInt()));
                    QStringList en;
                    for (int x : delEjercicio)
                        en << QString::number(x);
                    for (const auto& b :
                         LeerLista(
                             Conexion(),
                             QStringLiteral("SELECT NumeroEfecto, Ejercicio, Importe, Situacion, "
                                            "FechaLiquidacionComision FROM ") +
                                 PrefijoEmpresaContable(e.key()) +
                                 QStringLiteral("COBRO WHERE Ejercicio IN (") +
                                 en.join(QStringLiteral(", ")) +
                                 QStringLiteral(") AND NumeroEfecto"),
                             e.value())
                             .rows) {
                        const auto h = ejercicios.constFind(b[0].toInt());
                        if (h != ejercicios.constEnd() && *h == b[1].toInt() &&
                            CobroComisionable(b[3], b[4], noContabilizados))
                            cobros[b[0].toInt()] += TImporte::DeVariant(b[2]);
                    }
                }
            }
            TComisionesDocumentos ventana;
            if (!TotalesComisionFacturasLeidas(cabeceras, AplicarDtos, Opciones, EnMonedaOriginal,
                                               ControlEfectosCobrados ? &cobros : nullptr, ventana,
                                               Error))
                throw std::runtime_error(Error.toStdString());
            Grupos.insert(ventana);
        }
        return true;
    } catch (const std::exception& e) {
        Grupos.clear();
        Error = QString::fromStdString(e.what());
        return false;
    }
}

bool TMDFacturacion::TotalesComisionFacturasLeidas(const QVector<TFacturaComision>& Facturas,
                                                   bool AplicarDtos, const QString& Opciones,
                                                   bool EnMonedaOriginal,
                                                   const QHash<int, TImporte>* Cobros,
                                                   TComisionesDocumentos& Grupos, QString& Error,
                                                   QHash<int, QDateTime>* UltimasNotas)
{
    Grupos.clear();
    Error.clear();
    if (UltimasNotas)
        UltimasNotas->clear();
    if (Facturas.isEmpty())
        return true;
    const bool conCero = Opciones.contains(QLatin1String("IncluirLineasSinComision"));
    const auto decimales = UnaVezPorMoneda([this](int Moneda) { return DecimalesMoneda(Moneda); });
    try {
        QHash<int, TCabeceraComision> cabeceras;
        QSet<int> agentes;
        QVariantList v;
        for (const TFacturaComision& f : Facturas) {
            cabeceras.insert(f.Numero, {f.Agente, f.Moneda, f.EmpresaContable, f.Ejercicio,
                                        f.Cambio, f.DtoComercial, f.DtoEspecial, f.Total});
            agentes.insert(f.Agente);
            v << f.Numero;
        }
        const QVector<TLineaLeida> lineas = LeerLineas(
            Conexion(),
            QStringLiteral(
                "SELECT L.NumeroFactura, L.Cantidad, L.Importe, L.TipoComision, L.Comision, "
                "L.PorcentajeIVA, L.NumeroAlbaran, A.Fecha FROM LALBARAN L JOIN ALBARAN A ON "
                "L.NumeroAlbaran = A.NumeroAlbaran WHERE L.NumeroFactura"),
            v, QStringLiteral(" ORDER BY L.NumeroFactura, L.NumeroAlbaran, L.Linea"), UltimasNotas);
        CalcularVentana(cabeceras, lineas, DatosAgentes(Conexion(), agentes),
                        NotasIVAIncluido(Conexion(), HaySeriesIVAIncluido(Conexion()), lineas),
                        AplicarDtos, EnMonedaOriginal, conCero, Cobros, decimales, Grupos);
        return true;
    } catch (const std::exception& e) {
        Grupos.clear();
        Error = QString::fromStdString(e.what());
        return false;
    }
}

bool TMDFacturacion::TotalesComisionAlbaranGrupos(const QList<int>& Albaranes, bool AplicarDtos,
                                                  bool EnMonedaOriginal,
                                                  TComisionesDocumentos& Grupos, QString& Error)
{
    Grupos.clear();
    Error.clear();
    const auto decimales = UnaVezPorMoneda([this](int Moneda) { return DecimalesMoneda(Moneda); });
    const bool series = HaySeriesIVAIncluido(Conexion());
    try {
        for (qsizetype desde = 0; desde < Albaranes.size(); desde += kValoresPorLista) {
            const QVariantList v = Lista(Albaranes, desde);
            QHash<int, TCabeceraComision> cabeceras;
            QSet<int> agentes;
            for (const auto& a :
                 LeerLista(
                     Conexion(),
                     QStringLiteral("SELECT NumeroAlbaran, CodigoAgente, Cambio, CodigoMoneda, "
                                    "DtoComercial, DtoEspecial FROM ALBARAN WHERE NumeroAlbaran"),
                     v)
                     .rows) {
                TCabeceraComision h{a[1].toInt(),
                                    a[3].toInt(),
                                    0,
                                    0,
                                    a[2].toDouble(),
                                    TImporte::DeVariant(a[4]),
                                    TImporte::DeVariant(a[5]),
                                    {}};
                cabeceras.insert(a[0].toInt(), h);
                agentes.insert(h.Agente);
            }
            const QVector<TLineaLeida> lineas = LeerLineas(
                Conexion(),
                QStringLiteral(
                    "SELECT L.NumeroAlbaran, L.Cantidad, L.Importe, L.TipoComision, L.Comision, "
                    "L.PorcentajeIVA, L.NumeroAlbaran FROM LALBARAN L WHERE L.NumeroAlbaran"),
                v, QStringLiteral(" ORDER BY L.NumeroAlbaran, L.Linea"), nullptr);
            // No collected part: the base is the whole base.
            CalcularVentana(cabeceras, lineas, DatosAgentes(Conexion(), agentes),
                            NotasIVAIncluido(Conexion(), series, lineas), AplicarDtos,
                            EnMonedaOriginal, false, nullptr, decimales, Grupos);
        }
        return true;
    } catch (const std::exception& e) {
        Grupos.clear();
        Error = QString::fromStdString(e.what());
        return false;
    }
}

bool TMDFacturacion::TotalesComisionFactura(int NumeroFactura, bool AplicarDtos, QString& Resultado,
                                            const QString& Opciones, bool EnMonedaOriginal,
                                            bool ControlEfectosCobrados)
{
    Resultado.clear();
    TComisionesDocumentos grupos;
    QString error;
    if (!TotalesComisionFacturaGrupos({NumeroFactura}, AplicarDtos, Opciones, EnMonedaOriginal,
                                      ControlEfectosCobrados, grupos, error) ||
        !grupos.contains(NumeroFactura))
        return false;
    Resultado = TextoComision(grupos.value(NumeroFactura));
    return true;
}

bool TMDFacturacion::TotalesComisionAlbaran(int NumeroAlbaran, bool AplicarDtos, QString& Resultado,
                                            bool EnMonedaOriginal)
{
    Resultado.clear();
    TComisionesDocumentos grupos;
    QString error;
    if (!TotalesComisionAlbaranGrupos({NumeroAlbaran}, AplicarDtos, EnMonedaOriginal, grupos,
                                      error) ||
        !grupos.contains(NumeroAlbaran))
        return false;
    Resultado = TextoComision(grupos.value(NumeroAlbaran));
    return true;
}

bool TMDFacturacion::TestMascaraComisionesOK(int NumeroMascara, QString (&CuentasMascara)[2],
                                             int (&ConceptosMascara)[2])
{
    for (int i = 0; i < 2; ++i) {
        CuentasMascara[i].clear();
        ConceptosMascara[i] = 0;
    }
    // Masks, accounts and posting concepts live in the accounting company's database.
    const QString prefijo = PrefijoEmpresaContable(GetEmpresaContable());
    const TSqlResult lineas = Ejecutar(
        QStringLiteral("SELECT M.CodigoCuenta, M.CodigoConcepto, CU.Codigo, CO.Funcion FROM ") +
            prefijo + QStringLiteral("LMASCARA M LEFT JOIN ") + prefijo +
            QStringLiteral("CUENTA CU ON CU.Codigo = M.CodigoCuenta LEFT JOIN ") + prefijo +
            QStringLiteral("CONCEPTO CO ON CO.Codigo = M.CodigoConcepto WHERE M.NumeroMascara = ? "
                           "ORDER BY M.NumeroMascara, M.CodigoCuenta, M.CodigoConcepto"),
        {NumeroMascara});
    if (!lineas.ok) {
        MensajeAviso(QStringLiteral("¡No se ha podido leer la máscara ") +
                     QString::number(NumeroMascara) + QStringLiteral("!\n") + lineas.error);
        return false;
    }
    for (const auto& l : lineas.rows) {
        const QString cuenta = l[0].toString().trimmed();
        if (l[2].isNull()) {
            MensajeAviso(QStringLiteral("¡ No existe la Cuenta ") + cuenta +
                         QStringLiteral(" definida en la máscara !"));
            return false;
        }
        const QString funcion = l[3].toString().trimmed();
        const int i = funcion == QLatin1String("Comisionistas Varios") ? 0
                      : funcion == QLatin1String("Comisiones")         ? 1
                                                                       : -1;
        if (i >= 0) {
            CuentasMascara[i] = cuenta;
            ConceptosMascara[i] = l[1].toInt();
        }
    }
    bool ok = true;
    if (CuentasMascara[0].isEmpty()) {
        MensajeAviso(
            QStringLiteral("¡La máscara no tiene definida una cuenta de comisionistas varios!"));
        ok = false;
    }
    if (CuentasMascara[1].isEmpty()) {
        MensajeAviso(QStringLiteral("¡La máscara no tiene definida una cuenta de comisiones!"));
        ok = false;
    }
    return ok;
}
