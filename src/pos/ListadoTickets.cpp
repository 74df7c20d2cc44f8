#include "pos/ListadoTickets.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/CondicionesConsulta.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlSeriesRange.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TotalesVenta.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

TPeticionListadoTickets PeticionListadoTickets;

namespace
{

// The vocabulary of the ticket print formats: these names and types are what they read.
const TColumnaTablaListado kColumnasCabecera[] = {
    {"NumeroAlbaran", "ftInteger", 0}, {"NumeroCopias", "ftSmallint", 0}, {"FechaAlbaran", "ftDateTime", 0},
    {"HoraAlbaran", "ftDateTime", 0}, {"CodigoCliente", "ftInteger", 0}, {"Nombre", "ftString", 40},
    {"RazonSocial", "ftString", 100}, {"Direccion", "ftString", 100}, {"CodigoPostal", "ftString", 20},
    {"Poblacion", "ftString", 40}, {"Provincia", "ftString", 40}, {"Pais", "ftString", 40},
    {"Membrete", "ftMemo", 10}, {"CIF", "ftString", 30}, {"CodigoAgente", "ftSmallint", 0},
    {"NombreAgente", "ftString", 40}, {"CodigoFPago", "ftSmallint", 0}, {"DescripcionFPago", "ftString", 40},
    {"CodigoMoneda", "ftSmallint", 0}, {"DescripcionMoneda", "ftString", 40}, {"AbreviaturaMoneda", "ftString", 5},
    {"Cambio", "ftFloat", 0}, {"CodigoTransporte", "ftSmallint", 0}, {"NombreTransporte", "ftString", 40},
    {"Reexpedidor", "ftString", 40}, {"SuPedido", "ftString", 30}, {"CodigoProveedor", "ftString", 20},
    {"TipoEmbalaje", "ftString", 30}, {"NumeroBultos", "ftFloat", 0}, {"PesoNeto", "ftFloat", 0},
    {"PesoBruto", "ftFloat", 0}, {"DtoPPago", "ftFloat", 0}, {"ImporteDtoPPago", "ftFloat", 0},
    {"RgoFinanciacion", "ftFloat", 0}, {"ImporteRgoFinanciacion", "ftFloat", 0}, {"DtoComercial", "ftFloat", 0},
    {"ImporteDtoComercial", "ftFloat", 0}, {"DtoEspecial", "ftFloat", 0}, {"ImporteDtoEspecial", "ftFloat", 0},
    {"ImporteEmbalaje", "ftFloat", 0}, {"TipoPortes", "ftString", 10}, {"ImportePortes", "ftFloat", 0},
    {"ImporteAnticipo", "ftFloat", 0}, {"Subtotal", "ftFloat", 0}, {"BaseImponible", "ftFloat", 0},
    {"Impuestos", "ftFloat", 0}, {"TotalAlbaran", "ftFloat", 0}, {"Observaciones", "ftMemo", 10},
    {"Incoterms", "ftString", 40}, {"Seguros", "ftFloat", 0}, {"Fletes", "ftFloat", 0},
    {"ImporteBruto", "ftFloat", 0}, {"BaseImponible1", "ftFloat", 0}, {"BaseImponible2", "ftFloat", 0},
    {"BaseImponible3", "ftFloat", 0}, {"PorcentajeIVA1", "ftString", 10}, {"PorcentajeIVA2", "ftString", 10},
    {"PorcentajeIVA3", "ftString", 10}, {"ImporteIVA1", "ftFloat", 0}, {"ImporteIVA2", "ftFloat", 0},
    {"ImporteIVA3", "ftFloat", 0}, {"PorcentajeRgo1", "ftString", 10}, {"PorcentajeRgo2", "ftString", 10},
    {"PorcentajeRgo3", "ftString", 10}, {"ImporteRgo1", "ftFloat", 0}, {"ImporteRgo2", "ftFloat", 0},
    {"ImporteRgo3", "ftFloat", 0}, {"CodigoMercancia", "ftMemo", 10}, {"NumeroLineasTicket", "ftInteger", 0},
    {"Vueltas", "ftFloat", 0}, {"Efectivo", "ftFloat", 0}};
static_assert(std::size(kColumnasCabecera) == 71);

const TColumnaTablaListado kColumnasLineas[] = {
    {"NumeroAlbaran", "ftInteger", 0}, {"Linea", "ftSmallint", 0}, {"LineaMemo", "ftSmallint", 0},
    {"CodigoArticulo", "ftString", 30}, {"DescripcionCompleta", "ftMemo", 10}, {"Descripcion", "ftMemo", 10},
    {"NumeroPlano", "ftString", 30}, {"Version", "ftString", 6}, {"NumeroLote", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0}, {"Cantidad2", "ftFloat", 0}, {"Precio", "ftFloat", 0}, {"Dto1", "ftFloat", 0},
    {"Dto2", "ftFloat", 0}, {"Dto3", "ftFloat", 0}, {"Importe", "ftFloat", 0}, {"PrecioNeto", "ftFloat", 0},
    {"LineaAlbaran", "ftSmallint", 0}, {"SuPedido", "ftString", 100}, {"CodigoAlternativo", "ftString", 30},
    {"CodigoEAN", "ftString", 20}, {"NumeroRegistro", "ftInteger", 0}, {"LineaRegistro", "ftSmallint", 0},
    {"NumeroMovimiento", "ftInteger", 0}, {"NumeroBultos", "ftFloat", 0}, {"PrecioConIVA", "ftFloat", 0},
    {"ImporteConIVA", "ftFloat", 0}, {"DescripcionOriginal", "ftString", 40}};
static_assert(std::size(kColumnasLineas) == 28);

QString Texto(const QVariantMap& m, const char* n) { return TextoFila(m, n); }
double Numero(const QVariantMap& m, const char* n) { return ValorFila(m, n).toDouble(); }
int Entero(const QVariantMap& m, const char* n) { return ValorFila(m, n).toInt(); }
QString Nombre(const char* n) { return QString::fromLatin1(n); }

// Two prices are the same line's price within this margin.
constexpr double kMargenPrecio = 0.00001;

} // namespace

TListadoTickets::TListadoTickets(TMDFacturacion& Facturacion, TMDAlmacen* Almacen)
    : m_facturacion(Facturacion), m_almacen(Almacen)
{
}

QString TListadoTickets::DeclaracionCabecera()
{
    return DeclaracionTablaListado("Tabla Temporal", kColumnasCabecera, 1, "NumeroAlbaran");
}

QString TListadoTickets::DeclaracionLineas()
{
    // The second index lets the merging look a ticket's article up; the print order is the key.
    return DeclaracionTablaListado("Tabla Temporal 1", kColumnasLineas, 3, "NumeroAlbaran;Linea;LineaMemo") +
           QStringLiteral("/I/2/Clave2/NumeroAlbaran;CodigoArticulo") + kCRLF;
}

QString TListadoTickets::TipoFormato(const QString& TipoDocumento)
{
    return TipoDocumento == QLatin1String("Vale") ? QStringLiteral("Vale") : QStringLiteral("Ticket");
}

QString TListadoTickets::PrimerFormato(TSqlConnection& Conexion, const QString& TipoDocumento)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT Codigo FROM IMPRESO WHERE TipoDocumento = ? ORDER BY TipoDocumento, Codigo"),
        {TipoFormato(TipoDocumento)});
    return r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toString() : QString();
}

QString TListadoTickets::TextoPorcentaje(double Porcentaje)
{
    return EsCero(Porcentaje) ? QString() : QString::number(Porcentaje, 'g', 15) + QLatin1Char('%');
}

bool TListadoTickets::LeerParametrosTotales()
{
    TSqlConnection& db = m_facturacion.Conexion();
    const TSqlResult g = db.Execute(QStringLiteral("SELECT IncluirPortesEnDtosVenta, DtosCascadaVenta, "
                                                   "IVARgoFinanciacionVenta, TipoCambioInvertido, CodigoMonedaBase "
                                                   "FROM PARAGENE ORDER BY IdRegistro"));
    const TSqlResult f = db.Execute(QStringLiteral("SELECT TieneImpuestoEcologico FROM PARAFACT ORDER BY IdRegistro"));
    const TSqlResult m = db.Execute(QStringLiteral("SELECT Codigo, Decimales FROM MONEDA"));
    const TSqlResult se = db.Execute(QStringLiteral("SELECT Codigo, NumeroDigitos, Funcion, ModalidadIVA FROM SERIE"));
    for (const TSqlResult* r : {&g, &f, &m, &se})
        if (!r->ok) {
            MensajeAviso(r->error);
            return false;
        }
    m_general = g.rows.isEmpty() ? QVector<QVariant>(5) : g.rows[0];
    m_ecoTasa = f.rows.isEmpty() ? QVariant() : f.rows[0].value(0);
    m_decimales.clear();
    for (const auto& fila : m.rows)
        m_decimales.insert(fila.value(0).toInt(), std::clamp(fila.value(1).toInt(), 0, TImporte::kDecimales));
    m_series.clear();
    m_modalidadSerie.clear();
    for (const auto& fila : se.rows) {
        m_series << TSeriesRow{fila.value(0).toLongLong(), fila.value(1).toInt(), fila.value(2).toString()};
        m_modalidadSerie.insert(fila.value(0).toLongLong(), fila.value(3));
    }
    return true;
}

// The ticket currency's decimals, else the base currency's, else 2 (as the totals function).
int TListadoTickets::Decimales(const QVariant& Moneda) const
{
    for (const QVariant& m : {Moneda, m_general.value(4)})
        if (!m.isNull() && m_decimales.contains(m.toInt()))
            return m_decimales.value(m.toInt());
    return 2;
}

int TListadoTickets::Cargar(const TSeleccionTickets& s, TSqlConnection& General, const QString& Cabecera,
                            const QString& Lineas, const std::function<bool()>& Interrumpir)
{
    TSqlConnection& db = m_facturacion.Conexion();
    const qint64 inicio = db.StatementCount();
    // A lower bound of 0 (or no date) also takes the headers without a value.
    QVariantList valores;
    // One condition after the other: each appends its bounds in the statement's order.
    QStringList condiciones;
    condiciones << CondicionRangoParametros(QStringLiteral("A.NumeroAlbaran"), s.DesdeAlbaran, s.HastaAlbaran,
                                            s.DesdeAlbaran == 0, valores);
    condiciones << CondicionRangoParametros(QStringLiteral("A.CodigoCliente"), s.DesdeCliente, s.HastaCliente,
                                            s.DesdeCliente == 0, valores);
    condiciones << CondicionRangoParametros(QStringLiteral("A.Fecha"), QDateTime(s.DesdeFecha, QTime(0, 0)),
                                            QDateTime(s.HastaFecha, QTime(23, 59, 59)), !s.DesdeFecha.isValid(),
                                            valores);
    const QString condicion = condiciones.join(QStringLiteral(" AND "));
    // Each name a ticket prints is looked up only for a code other than 0, as one join.
    const TSqlResult r = db.Execute(
        QStringLiteral("SELECT A.*, C.Codigo AS X_Cliente, C.CopiasAlbaran AS X_Copias, "
                       "C.CodigoProveedor AS X_CodigoProveedor, C.CIF AS X_CIF, AG.Nombre AS X_NombreAgente, "
                       "F.Descripcion AS X_DescripcionFPago, M.Descripcion AS X_DescripcionMoneda, "
                       "M.Abreviatura AS X_AbreviaturaMoneda, T.Nombre AS X_NombreTransporte "
                       "FROM ALBARAN A LEFT JOIN CLIENTE C ON C.Codigo = A.CodigoCliente "
                       "LEFT JOIN AGENTE AG ON AG.Codigo = A.CodigoAgente AND A.CodigoAgente <> 0 "
                       "LEFT JOIN FPAGO F ON F.Codigo = A.CodigoFPago AND A.CodigoFPago <> 0 "
                       "LEFT JOIN MONEDA M ON M.Codigo = A.CodigoMoneda AND A.CodigoMoneda <> 0 "
                       "LEFT JOIN TRANSPRT T ON T.Codigo = A.CodigoTransporte AND A.CodigoTransporte <> 0 WHERE ") +
            condicion,
        valores);
    if (!r.ok) {
        MensajeAviso(r.error);
        m_sentencias = db.StatementCount() - inicio;
        return -1;
    }
    if (!LeerParametrosTotales()) {
        m_sentencias = db.StatementCount() - inicio;
        return -1;
    }
    int escritos = 0;
    const QStringList nombres = NombresFila(r);
    QList<QVariantMap> ventana;
    // Esc is asked before each ticket; what was gathered up to it is still written.
    auto escribir = [&] {
        if (ventana.isEmpty())
            return true;
        if (!CargarVentana(ventana, s, General, Cabecera, Lineas))
            return false;
        escritos += int(ventana.size());
        ventana.clear();
        return true;
    };
    for (int i = 0; i < r.rows.size(); ++i) {
        if (Interrumpir && Interrumpir())
            break;
        ventana << FilaPorNombre(r, i, nombres);
        if (ventana.size() == kVentana && !escribir()) {
            m_sentencias = db.StatementCount() - inicio;
            return -1;
        }
    }
    if (!escribir()) {
        m_sentencias = db.StatementCount() - inicio;
        return -1;
    }
    m_sentencias = db.StatementCount() - inicio;
    return escritos;
}

bool TListadoTickets::CargarVentana(const QList<QVariantMap>& Tickets, const TSeleccionTickets& s,
                                    TSqlConnection& General, const QString& Cabecera, const QString& Lineas)
{
    TSqlConnection& db = m_facturacion.Conexion();
    QVariantList numeros;
    QHash<int, int> clienteDe;
    for (const QVariantMap& a : Tickets) {
        numeros << Entero(a, "NumeroAlbaran");
        clienteDe.insert(Entero(a, "NumeroAlbaran"), Entero(a, "CodigoCliente"));
    }
    // The lines with their article's customs code and their order's reference.
    const TSqlResult rl = db.Execute(
        QStringLiteral("SELECT L.*, AR.CodigoMercancia AS X_Mercancia, AR.MasaNeta AS X_MasaNeta, P.SuPedido AS X_SuPedido "
                       "FROM LALBARAN L "
                       "LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo "
                       "LEFT JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro AND L.NumeroRegistro <> 0 "
                       "WHERE L.NumeroAlbaran IN (%1) ORDER BY L.NumeroAlbaran, L.Linea")
            .arg(MarcadoresLista(int(numeros.size()))),
        numeros);
    if (!rl.ok) {
        MensajeAviso(rl.error);
        return false;
    }
    QHash<int, QList<QVariantMap>> lineasDe;
    QList<QPair<int, QString>> pares;
    QSet<QPair<int, QString>> vistos;
    const QStringList nombres = NombresFila(rl);
    for (int i = 0; i < rl.rows.size(); ++i) {
        const QVariantMap l = FilaPorNombre(rl, i, nombres);
        const int numero = Entero(l, "NumeroAlbaran");
        lineasDe[numero] << l;
        const QPair<int, QString> par(clienteDe.value(numero), Texto(l, "CodigoArticulo"));
        if (!par.second.isEmpty() && !vistos.contains(par)) {
            vistos.insert(par);
            pares << par;
        }
    }
    // The totals of every ticket by the one totals calculation, from the rows already read; the
    // series' VAT mode comes from the series read once per run.
    QHash<int, std::array<double, 24>> totales;
    for (const QVariantMap& a : Tickets) {
        const int numero = Entero(a, "NumeroAlbaran");
        QVector<QVariant> h;
        for (const char* n : {"DtoComercial", "DtoEspecial", "DtoPPago", "RgoFinanciacion", "PorcentajeRetencionIRPF",
                              "ImporteEmbalaje", "ImportePortes", "TipoPortes", "Seguros", "Fletes",
                              "PorcentajeIVAPortes", "PorcentajeRgoPortes"})
            h << ValorFila(a, n);
        TDocumentoTotalesVenta d = DocumentoTotalesVentaDe(h);
        for (const QVariantMap& l : lineasDe.value(numero))
            d.Lineas << LineaTotalesVentaDe({ValorFila(l, "Linea"), ValorFila(l, "Importe"), ValorFila(l, "PorcentajeIVA"),
                                             ValorFila(l, "PorcentajeRgo"), ValorFila(l, "Cantidad"),
                                             ValorFila(l, "X_MasaNeta")});
        const TParametrosTotalesVenta p = ParametrosTotalesVentaDe(
            m_general, m_ecoTasa, m_modalidadSerie.value(SeriesOfNumber(m_series, numero, {})), Decimales(ValorFila(a, "CodigoMoneda")), false);
        const QList<double> v = ValoresTotalesAlbaran(CalcularTotalesVenta(d, p));
        std::array<double, 24> t{};
        for (int i = 0; i < 24 && i < v.size(); ++i)
            t[i] = v[i];
        totales.insert(numero, t);
    }
    const QString campos = QStringLiteral("NumeroPlano;CodigoAlternativo;CodigoEAN");
    QHash<QPair<int, QString>, QVariant> especificaciones;
    if (m_almacen && !pares.isEmpty()) {
        especificaciones = m_almacen->MirarEspecificacionesCliente(pares, campos);
        // A pair the many-keys look-up leaves out is asked alone, as the one look-up answers it.
        for (const auto& par : pares)
            if (!especificaciones.contains(par))
                especificaciones.insert(par, m_almacen->MirarEspecificacionCliente(par.first, par.second, campos));
    }

    const QString separador =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorCRLF")) : QString();
    const double efectivo = TextoANumero(ValorClave(QStringLiteral("Efectivo"), s.DatosCobro));
    const double vueltas = TextoANumero(ValorClave(QStringLiteral("Vueltas"), s.DatosCobro));

    QList<QVariantMap> filasCabecera, filasLineas;
    for (const QVariantMap& a : Tickets) {
        const int numero = Entero(a, "NumeroAlbaran");
        QVariantMap c;
        c[QStringLiteral("NumeroAlbaran")] = numero;
        c[QStringLiteral("NumeroCopias")] = 1;
        c[QStringLiteral("FechaAlbaran")] = ValorFila(a, "Fecha");
        c[QStringLiteral("HoraAlbaran")] = ValorFila(a, "Hora");
        for (const char* n : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
                              "CIF", "Reexpedidor", "SuPedido", "TipoEmbalaje", "TipoPortes", "Observaciones",
                              "Incoterms"})
            c[Nombre(n)] = Texto(a, n);
        for (const char* n : {"CodigoCliente", "CodigoAgente", "CodigoFPago", "CodigoMoneda", "CodigoTransporte"})
            c[Nombre(n)] = Entero(a, n);
        for (const char* n : {"Cambio", "NumeroBultos", "PesoNeto", "PesoBruto", "DtoPPago", "RgoFinanciacion",
                              "DtoComercial", "DtoEspecial", "ImporteEmbalaje", "ImportePortes", "ImporteAnticipo",
                              "Seguros", "Fletes"})
            c[Nombre(n)] = Numero(a, n);
        c[QStringLiteral("Membrete")] =
            MembreteLineas({Texto(a, "Nombre"), Texto(a, "RazonSocial"), Texto(a, "Direccion"),
                            Texto(a, "CodigoPostal") + QStringLiteral(" - ") + Texto(a, "Poblacion"),
                            Texto(a, "Provincia") + QStringLiteral(" - ") + Texto(a, "Pais")},
                           separador);
        if (!NuloFila(a, "X_Cliente")) {
            int copias = 0;
            if (!rutinas::LeerEntero(Texto(a, "X_Copias"), copias))
                copias = 0;
            c[QStringLiteral("NumeroCopias")] = copias;
            c[QStringLiteral("CodigoProveedor")] = Texto(a, "X_CodigoProveedor");
            c[QStringLiteral("CIF")] = Texto(a, "X_CIF");
        }
        for (const char* n :
             {"NombreAgente", "DescripcionFPago", "DescripcionMoneda", "AbreviaturaMoneda", "NombreTransporte"})
            c[Nombre(n)] = a.value(QStringLiteral("X_") + Nombre(n).toUpper()).toString();
        const auto t = totales.value(numero);
        auto total = [&t](const char* n) {
            for (int i = 0; i < 24; ++i)
                if (QLatin1String(kNombresTotalesAlbaran[i]).compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                    return t[i];
            return 0.0;
        };
        for (const char* n : {"ImporteDtoPPago", "ImporteRgoFinanciacion", "ImporteDtoComercial", "ImporteDtoEspecial",
                              "Subtotal", "BaseImponible", "Impuestos", "TotalAlbaran", "BaseImponible1",
                              "BaseImponible2", "BaseImponible3", "ImporteIVA1", "ImporteIVA2", "ImporteIVA3",
                              "ImporteRgo1", "ImporteRgo2", "ImporteRgo3"})
            c[Nombre(n)] = total(n);
        c[QStringLiteral("ImporteBruto")] = total("Subtotal");
        for (const char* n : {"PorcentajeIVA1", "PorcentajeIVA2", "PorcentajeIVA3", "PorcentajeRgo1", "PorcentajeRgo2",
                              "PorcentajeRgo3"})
            c[Nombre(n)] = TextoPorcentaje(total(n));
        c[QStringLiteral("Efectivo")] = efectivo;
        c[QStringLiteral("Vueltas")] = vueltas;

        const QList<QVariantMap>& lineas = lineasDe.value(numero);
        c[QStringLiteral("NumeroLineasTicket")] = int(lineas.size());
        const int cliente = Entero(a, "CodigoCliente");
        QStringList mercancias;
        QList<QVariantMap> filas;
        int contador = 1;
        for (const QVariantMap& l : lineas) {
            const QString articulo = Texto(l, "CodigoArticulo");
            const double iva = 1 + Numero(l, "PorcentajeIVA") / 100;
            if (!articulo.isEmpty()) {
                const QString mercancia = Texto(l, "X_Mercancia");
                if (!mercancia.isEmpty() && !mercancias.contains(mercancia))
                    mercancias << mercancia;
            }
            if (s.Agrupar) {
                QVariantMap* destino = nullptr;
                for (QVariantMap& f : filas)
                    if (f.value(QStringLiteral("CodigoArticulo")).toString() == articulo &&
                        std::abs(f.value(QStringLiteral("Precio")).toDouble() - Numero(l, "Precio")) < kMargenPrecio) {
                        destino = &f;
                        break;
                    }
                if (destino) {
                    QVariantMap& f = *destino;
                    for (const char* n : {"Cantidad", "Cantidad2", "Importe"})
                        f[Nombre(n)] = f.value(Nombre(n)).toDouble() + Numero(l, n);
                    f[QStringLiteral("ImporteConIVA")] = f.value(QStringLiteral("Importe")).toDouble() * iva;
                    ++contador;
                    continue;
                }
            }
            QVariantMap f;
            f[QStringLiteral("NumeroAlbaran")] = numero;
            f[QStringLiteral("Linea")] = contador;
            f[QStringLiteral("LineaMemo")] = 0;
            f[QStringLiteral("CodigoArticulo")] = articulo;
            const QString descripcionCompleta = Texto(l, "Descripcion") + kCRLF + Texto(l, "DescripcionAmpliada");
            if (s.Agrupar) {
                f[QStringLiteral("Descripcion")] = descripcionCompleta;
                f[QStringLiteral("DescripcionCompleta")] = QString();
            } else {
                f[QStringLiteral("Descripcion")] = Texto(l, "Descripcion");
                f[QStringLiteral("DescripcionCompleta")] = descripcionCompleta;
            }
            f[QStringLiteral("DescripcionOriginal")] = Texto(l, "Descripcion");
            f[QStringLiteral("Version")] = Texto(l, "Version");
            f[QStringLiteral("NumeroLote")] = Texto(l, "NumeroLote");
            for (const char* n : {"Cantidad", "Cantidad2", "Precio", "Dto1", "Dto2", "Dto3", "Importe", "NumeroBultos"})
                f[Nombre(n)] = Numero(l, n);
            for (const char* n : {"NumeroRegistro", "LineaRegistro", "NumeroMovimiento"})
                f[Nombre(n)] = Entero(l, n);
            f[QStringLiteral("LineaAlbaran")] = Entero(l, "Linea");
            if (!EsCero(Numero(l, "Cantidad")))
                f[QStringLiteral("PrecioNeto")] = Numero(l, "Importe") / Numero(l, "Cantidad");
            if (Entero(l, "NumeroRegistro") != 0)
                f[QStringLiteral("SuPedido")] = Texto(l, "X_SuPedido");
            QString alternativo;
            if (!articulo.isEmpty()) {
                const QVariantList e = especificaciones.value(qMakePair(cliente, articulo)).toList();
                f[QStringLiteral("NumeroPlano")] = TextoValor(e.value(0));
                alternativo = TextoValor(e.value(1));
                f[QStringLiteral("CodigoEAN")] = TextoValor(e.value(2));
            }
            f[QStringLiteral("CodigoAlternativo")] = alternativo.isEmpty() ? articulo : alternativo;
            f[QStringLiteral("PrecioConIVA")] = Numero(l, "Precio") * iva;
            f[QStringLiteral("ImporteConIVA")] = Numero(l, "Importe") * iva;
            filas << f;
            ++contador;
        }
        if (!mercancias.isEmpty())
            c[QStringLiteral("CodigoMercancia")] = mercancias.join(kCRLF);
        filasCabecera << c;
        filasLineas << filas;
    }
    QString error;
    if (!GrabarTablaListado(General, Cabecera, ColumnasListaTabla(kColumnasCabecera), filasCabecera, error) ||
        !GrabarTablaListado(General, Lineas, ColumnasListaTabla(kColumnasLineas), filasLineas, error)) {
        MensajeAviso(error);
        return false;
    }
    return true;
}
