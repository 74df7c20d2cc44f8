#include "production/core/DocumentoOrdenFabricacion.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/base/Importe.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace
{
// The header table, one row per order (or per order and component).
const TColumnaTablaListado kCabeceraDocumentoOF[] = {
    {"NumeroOrden", "ftInteger", 0},
    {"CodigoComponente", "ftString", 30},
    {"NumeroCopias", "ftSmallint", 0},
    {"DescripcionOrden", "ftString", 40},
    {"CodigoArticulo", "ftString", 30},
    {"CodigoAlternativo", "ftString", 30},
    {"DescripcionArticulo", "ftString", 40},
    {"DescripcionAmpliadaArt", "ftMemo", 10},
    {"ObservacionesOrden", "ftMemo", 10},
    {"CodigoRuta", "ftString", 10},
    {"Version", "ftString", 20},
    {"NumeroLote", "ftString", 20},
    {"NumerosLoteReservados", "ftMemo", 10},
    {"CodigoCliente", "ftInteger", 0},
    {"NombreCliente", "ftString", 40},
    {"Fecha", "ftDateTime", 0},
    {"FechaEntrega", "ftDateTime", 0},
    {"Cantidad", "ftFloat", 0},
    {"NumeroPedido", "ftString", 40},
    {"TipoOrden", "ftString", 20},
    {"NumeroPedido1", "ftString", 8},
    {"LineaPedido1", "ftString", 4},
    {"NumeroOperacion", "ftSmallint", 0},
    {"CodigoEnvase", "ftString", 30},
    {"DescripcionEnvase", "ftString", 40},
    {"RealizadoPor", "ftSmallint", 0},
    {"NombreRealizadoPor", "ftString", 40},
    {"AprobadoPor", "ftSmallint", 0},
    {"NombreAprobadoPor", "ftString", 40},
    {"StockArticulo", "ftFloat", 0},
    {"OrdenPrincipal", "ftInteger", 0},
    {"SemanaEntrega", "ftInteger", 0},
    {"Ejercicio", "ftInteger", 0},
    {"MasaNeta", "ftFloat", 0},
    {"CantidadPorEnvaseInterno", "ftFloat", 0},
    {"CantidadUltimaEntrada", "ftFloat", 0},
};

// The line table. NumeroOrdenSecuenciaBar holds a 9-digit order, "/", a 5-digit sequence and
// the two asterisks, so that no order's barcode text is refused.
const TColumnaTablaListado kLineasDocumentoOF[] = {
    {"NumeroOrden", "ftInteger", 0},
    {"CodigoComponente", "ftString", 30},
    {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},
    {"NumeroSecuencia", "ftInteger", 0},
    {"NumeroSecuenciaBar", "ftString", 8},
    {"NumeroOperacion", "ftString", 6},
    {"NumeroOperacionDescuento", "ftString", 6},
    {"CodigoProceso", "ftString", 8},
    {"Descripcion", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},
    {"TiempoPreparacionPrev", "ftFloat", 0},
    {"TiempoEjecucionPrev", "ftFloat", 0},
    {"TiempoEjecucionUnitario", "ftFloat", 0},
    {"ProduccionHora", "ftFloat", 0},
    {"ProduccionMinima", "ftFloat", 0},
    {"ProduccionMaxima", "ftFloat", 0},
    {"TipoOperacion", "ftString", 10},
    {"UnidadTiempo", "ftString", 10},
    {"PorcentajeDefectuosas", "ftFloat", 0},
    {"CodigoGama", "ftMemo", 10},
    {"ModalidadGama", "ftMemo", 10},
    {"CodigoUtillaje", "ftMemo", 10},
    {"OperacionCronometrada", "ftString", 2},
    {"CodigoOperario", "ftSmallint", 0},
    {"Observaciones", "ftMemo", 10},
    {"Valoracion", "ftFloat", 0},
    {"DescripcionProceso", "ftString", 40},
    {"DescuentoManual", "ftString", 2},
    {"CodigoMaterial", "ftString", 30},
    {"Ubicacion", "ftString", 5},
    {"StockMaterial", "ftFloat", 0},
    {"NumeroSecuenciaOperacion", "ftInteger", 0},
    {"NumeroPedidoProveedor", "ftInteger", 0},
    {"NumeroLineaProveedor", "ftInteger", 0},
    {"NumeroOrdenSecuenciaBar", "ftString", 17},
    {"UbicacionUtillaje", "ftMemo", 10},
    {"DescripcionUtillaje", "ftMemo", 10},
    {"TextoAviso", "ftMemo", 10},
    {"TiempoPreparacionPrevSexa", "ftString", 5},
    {"TiempoEjecucionPrevSexa", "ftString", 5},
    {"TiempoEjecucionUnitarioSexa", "ftString", 5},
    {"PedidosCompra", "ftString", 100},
};

QString TextoDOF(const QVariantMap& f, const char* c) { return TextoFila(f, c); }
double NumeroDOF(const QVariantMap& f, const char* c) { return ValorFila(f, c).toDouble(); }
qint64 EnteroDOF(const QVariantMap& f, const char* c) { return ValorFila(f, c).toLongLong(); }

// A text cut to the size its column takes: a longer text would refuse the whole row.
template <size_t N> void AjustarTextosDOF(const TColumnaTablaListado (&Columnas)[N], QVariantMap& Fila)
{
    for (const TColumnaTablaListado& c : Columnas) {
        if (QLatin1String(c.tipo) != QLatin1String("ftString"))
            continue;
        auto it = Fila.find(QLatin1String(c.nombre));
        if (it != Fila.end() && it->typeId() == QMetaType::QString && it->toString().size() > c.tamano)
            *it = it->toString().left(c.tamano);
    }
}

// The rows of a statement by upper-cased column name; false with Error.
bool FilasDOF(TSqlConnection& c, int& Sentencias, const QString& Sql, const QVariantList& Valores,
           QList<QVariantMap>& Destino, QString& Error)
{
    ++Sentencias;
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (int i = 0; i < r.rows.size(); ++i)
        Destino << FilaPorNombre(r, i);
    return true;
}

// The rows of a statement whose "%1" is a bound IN list of Claves, by their first column.
template <typename T>
bool FilasPorClaveDOF(TSqlConnection& c, int& Sentencias, const QString& Sql, const QList<T>& Claves,
                   QHash<QString, QVariantMap>& Destino, QString& Error)
{
    for (const QVariantList& trozo : TrozosLista(Claves)) {
        QList<QVariantMap> filas;
        if (!FilasDOF(c, Sentencias, Sql.arg(MarcadoresLista(int(trozo.size()))), trozo, filas, Error))
            return false;
        for (const QVariantMap& f : filas)
            Destino.insert(TextoDOF(f, "Codigo"), f);
    }
    return true;
}

// The non-empty lines of a memo of codes (one code a line).
QStringList LineasCodigosDOF(const QString& Memo)
{
    QStringList r;
    for (QString l : Memo.split(QLatin1Char('\n'))) {
        l.remove(QLatin1Char('\r'));
        if (!l.trimmed().isEmpty())
            r << l.trimmed();
    }
    return r;
}

TImporte RedondeadoDOF(double Valor)
{
    return TImporte::DeDouble(Valor).Redondeado(std::clamp(TModuloDatos::DecimalesMonedaBase, 0, 6));
}

// The component of a document's key: empty, never null, for one document per order (the key
// columns take no nulls).
QString ClaveComponente(const QString& Componente) { return Componente.isNull() ? QStringLiteral("") : Componente; }

const QString kPorHoraDOF = QStringLiteral("P/Hora");
const QString kInternaDOF = QStringLiteral("Interna");
const QString kExternaDOF = QStringLiteral("Externa");
} // namespace

// An order as the documents print it: its row with its article, package and customer, and what
// was read for it once.
struct TDocumentoOrdenFabricacion::TOrden
{
    QVariantMap Fila;
    bool Existe = false;
    qint64 Numero = 0;
    QString CodigoAlternativo;
    double UltimaEntrada = 0;
};

// What the lines of one order's documents read: its operations (in key order), alternatives
// and materials, and the names and codes they refer to.
struct TDatosLineasOF
{
    qint64 Orden = -1;
    QList<QVariantMap> Operaciones;
    QHash<qint64, QList<QVariantMap>> Alternativas; // by sequence
    QHash<QString, QList<QVariantMap>> Materiales;  // by component
    QHash<QString, QVariantMap> Procesos, Proveedores, Planes, Utillajes, Articulos;
    QHash<QString, double> Stock;
    QHash<QString, TImporte> Precios;
    QHash<QString, QStringList> PedidosOperacion; // by Destino
    QHash<QString, QPair<qint64, qint64>> PedidoMaterial; // by material, the first line
};

TDocumentoOrdenFabricacion::TDocumentoOrdenFabricacion(TSqlConnection& Empresa, TMDAlmacen& Almacen)
    : m_empresa(Empresa), m_almacen(Almacen)
{
}

QString TDocumentoOrdenFabricacion::DeclaracionCabecera()
{
    return DeclaracionTablaListado("Tabla Temporal", kCabeceraDocumentoOF, 2, "NumeroOrden;CodigoComponente");
}

QString TDocumentoOrdenFabricacion::DeclaracionLineas()
{
    return DeclaracionTablaListado("Tabla Temporal 1", kLineasDocumentoOF, 4,
                                   "NumeroOrden;CodigoComponente;Linea;LineaMemo");
}

QList<TColumnaLista> TDocumentoOrdenFabricacion::ColumnasCabecera() { return ColumnasListaTabla(kCabeceraDocumentoOF); }
QList<TColumnaLista> TDocumentoOrdenFabricacion::ColumnasLineas() { return ColumnasListaTabla(kLineasDocumentoOF); }

QString TDocumentoOrdenFabricacion::HorasSexagesimales(double Horas)
{
    const qint64 minutos = qint64(std::floor(std::abs(Horas) * 60 + 1e-9));
    return QStringLiteral("%1%2:%3")
        .arg(Horas < 0 ? QStringLiteral("-") : QString())
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

int TDocumentoOrdenFabricacion::EjercicioSemana(const QDate& Fecha)
{
    int anio = 0;
    if (Fecha.isValid())
        Fecha.weekNumber(&anio);
    return anio;
}

int TDocumentoOrdenFabricacion::CopiasEtiqueta(double Cantidad, double CantidadPorEnvase)
{
    if (CantidadPorEnvase <= 0 || Cantidad == CantidadPorEnvase)
        return 1;
    return int(std::floor(Cantidad / CantidadPorEnvase)) + 1;
}

bool TDocumentoOrdenFabricacion::LeerOrdenes(const TSeleccionDocumentoOF& s, QList<TOrden>& Ordenes, QString& Error)
{
    QList<QVariantMap> filas;
    if (!FilasDOF(m_empresa, Sentencias,
               QStringLiteral("SELECT O.*, A.Codigo AS ArtCodigo, A.Descripcion AS ArtDescripcion, "
                              "A.DescripcionAmpliada AS ArtDescripcionAmpliada, A.CodigoEnvase AS ArtCodigoEnvase, "
                              "A.MasaNeta AS ArtMasaNeta, A.CantidadPorEnvaseInterno AS ArtPorEnvase, "
                              "E.Descripcion AS EnvDescripcion, C.Nombre AS CliNombre FROM ORDEN O "
                              "LEFT JOIN ARTICULO A ON A.Codigo = O.CodigoArticulo "
                              "LEFT JOIN ENVASE E ON E.Codigo = A.CodigoEnvase "
                              "LEFT JOIN CLIENTE C ON C.Codigo = O.CodigoCliente "
                              "WHERE O.Numero >= ? AND O.Numero <= ? ORDER BY O.Numero"),
               {s.DesdeOrden, s.HastaOrden}, filas, Error))
        return false;
    // The latest production entry of each order: by date, time and movement number.
    QList<QVariantMap> entradas;
    if (!FilasDOF(m_empresa, Sentencias,
               QStringLiteral("SELECT NumeroDocumento, Cantidad FROM MOVIMTO WHERE TipoMovimiento = 'EOF' "
                              "AND NumeroDocumento >= ? AND NumeroDocumento <= ? "
                              "ORDER BY NumeroDocumento, Fecha DESC, Hora DESC, Numero DESC"),
               {s.DesdeOrden, s.HastaOrden}, entradas, Error))
        return false;
    QHash<qint64, double> ultima;
    for (const QVariantMap& e : entradas)
        if (!ultima.contains(EnteroDOF(e, "NumeroDocumento")))
            ultima.insert(EnteroDOF(e, "NumeroDocumento"), NumeroDOF(e, "Cantidad"));
    QList<QPair<int, QString>> pares;
    for (const QVariantMap& f : filas)
        pares << qMakePair(int(EnteroDOF(f, "CodigoCliente")), TextoDOF(f, "CodigoArticulo"));
    const auto especificaciones = m_almacen.MirarEspecificacionesCliente(pares, QStringLiteral("CodigoAlternativo"));
    for (const QVariantMap& f : filas) {
        TOrden o;
        o.Fila = f;
        o.Existe = true;
        o.Numero = EnteroDOF(f, "Numero");
        o.UltimaEntrada = ultima.value(o.Numero);
        const QVariant e = especificaciones.value(qMakePair(int(EnteroDOF(f, "CodigoCliente")), TextoDOF(f, "CodigoArticulo")));
        if (!e.isNull())
            o.CodigoAlternativo = e.toList().value(0).toString();
        Ordenes << o;
    }
    return true;
}

QVariantMap TDocumentoOrdenFabricacion::Cabecera(const TOrden& o, const QString& Componente,
                                                 const TSeleccionDocumentoOF& s)
{
    const QVariantMap& f = o.Fila;
    QVariantMap c;
    c[QStringLiteral("NumeroOrden")] = o.Numero;
    c[QStringLiteral("CodigoComponente")] = ClaveComponente(Componente);
    c[QStringLiteral("NumeroCopias")] = 1;
    if (!o.Existe)
        return c;
    const bool articulo = !NuloFila(f, "ArtCodigo");
    const QString numeroPedido = TextoDOF(f, "NumeroPedido");
    const std::pair<const char*, const char*> copias[] = {
        {"DescripcionOrden", "Descripcion"}, {"CodigoArticulo", "CodigoArticulo"},
        {"ObservacionesOrden", "Observaciones"}, {"CodigoRuta", "CodigoRuta"}, {"Version", "Version"},
        {"NumeroLote", "NumeroLote"}, {"CodigoCliente", "CodigoCliente"}, {"NombreCliente", "CliNombre"},
        {"Fecha", "Fecha"}, {"FechaEntrega", "FechaEntrega"}, {"Cantidad", "Cantidad"},
        {"NumeroPedido", "NumeroPedido"}, {"TipoOrden", "TipoOrden"}, {"OrdenPrincipal", "OrdenPrincipal"}};
    for (const auto& [destino, origen] : copias)
        c[QLatin1String(destino)] = ValorFila(f, origen);
    c[QStringLiteral("CodigoAlternativo")] = o.CodigoAlternativo;
    c[QStringLiteral("NumeroPedido1")] = numeroPedido.section(QLatin1Char('/'), 0, 0);
    c[QStringLiteral("LineaPedido1")] =
        numeroPedido.contains(QLatin1Char('/'))
            ? numeroPedido.section(QLatin1Char('/'), 1, 1).section(QLatin1Char(','), 0, 0)
            : QString();
    if (articulo) {
        c[QStringLiteral("DescripcionArticulo")] = ValorFila(f, "ArtDescripcion");
        c[QStringLiteral("DescripcionAmpliadaArt")] = ValorFila(f, "ArtDescripcionAmpliada");
        c[QStringLiteral("CodigoEnvase")] = ValorFila(f, "ArtCodigoEnvase");
        c[QStringLiteral("DescripcionEnvase")] = ValorFila(f, "EnvDescripcion");
        c[QStringLiteral("MasaNeta")] = ValorFila(f, "ArtMasaNeta");
        c[QStringLiteral("CantidadPorEnvaseInterno")] = ValorFila(f, "ArtPorEnvase");
        if (s.Etiquetas)
            c[QStringLiteral("NumeroCopias")] = CopiasEtiqueta(NumeroDOF(f, "Cantidad"), NumeroDOF(f, "ArtPorEnvase"));
    }
    const QDate entrega = ValorFila(f, "FechaEntrega").toDate();
    if (entrega.isValid()) {
        c[QStringLiteral("SemanaEntrega")] = entrega.weekNumber();
        c[QStringLiteral("Ejercicio")] = EjercicioSemana(entrega);
    }
    if (Responsabilidad) {
        const QVariantList r = Responsabilidad(o.Numero);
        const char* nombres[] = {"RealizadoPor", "AprobadoPor", "NombreRealizadoPor", "NombreAprobadoPor"};
        for (int i = 0; i < 4 && i < r.size(); ++i)
            c[QLatin1String(nombres[i])] = r[i];
    }
    c[QStringLiteral("CantidadUltimaEntrada")] = o.UltimaEntrada;
    if (s.SepararPorComponentes) {
        c[QStringLiteral("NumerosLoteReservados")] = ValorFila(f, "NumerosLoteReservados");
        c[QStringLiteral("StockArticulo")] = m_almacen.StockArticulo(TextoDOF(f, "CodigoArticulo"));
    }
    AjustarTextosDOF(kCabeceraDocumentoOF, c);
    return c;
}

bool TDocumentoOrdenFabricacion::Leer(const TSeleccionDocumentoOF& s, TFilasDocumentoOF& Filas_, QString& Error,
                                      const std::function<bool()>& Cancelado)
{
    Filas_ = {};
    Sentencias = 0;
    m_datos.reset();
    m_actividades = Actividades ? Actividades() : TActividadesOF{};
    if (!Actividades) {
        const TSqlResult p = m_empresa.Execute(QStringLiteral(
            "SELECT ActividadStandard, ActividadMinima, ActividadMaxima FROM PARAPROD ORDER BY IdRegistro DESC"));
        if (p.ok && !p.rows.isEmpty())
            m_actividades = {p.rows[0][0].toInt(), p.rows[0][1].toInt(), p.rows[0][2].toInt()};
    }
    QList<TOrden> ordenes;
    if (!LeerOrdenes(s, ordenes, Error))
        return false;
    // The documents: each order, or each order and component its operations in range name.
    QList<QPair<TOrden, QString>> documentos;
    if (!s.SepararPorComponentes) {
        for (const TOrden& o : ordenes)
            documentos << qMakePair(o, QString());
    } else {
        QHash<qint64, TOrden> porNumero;
        for (const TOrden& o : ordenes)
            porNumero.insert(o.Numero, o);
        QList<QVariantMap> pares;
        if (!FilasDOF(m_empresa, Sentencias,
                   QStringLiteral("SELECT NumeroOrden, CodigoComponente FROM OORDEN WHERE NumeroOrden >= ? AND "
                                  "NumeroOrden <= ? AND NumeroSecuencia >= ? AND NumeroSecuencia <= ? "
                                  "ORDER BY NumeroOrden, CodigoComponente, NumeroOperacion"),
                   {s.DesdeOrden, s.HastaOrden, s.DesdeSecuencia, s.HastaSecuencia}, pares, Error))
            return false;
        qint64 orden = -1;
        QString componente;
        for (const QVariantMap& p : pares) {
            if (EnteroDOF(p, "NumeroOrden") == orden && TextoDOF(p, "CodigoComponente") == componente)
                continue;
            orden = EnteroDOF(p, "NumeroOrden");
            componente = TextoDOF(p, "CodigoComponente");
            TOrden o = porNumero.value(orden);
            o.Numero = orden;
            documentos << qMakePair(o, componente);
        }
    }
    for (const auto& [orden, componente] : documentos) {
        if (Cancelado && Cancelado()) {
            Filas_ = {};
            return false;
        }
        Filas_.Cabeceras << Cabecera(orden, componente, s);
        if (!GenerarLineasOrden(orden, componente, s, Filas_.Lineas, Error))
            return false;
    }
    return true;
}

namespace
{
// Reads what the lines of an order need, once for all its documents.
bool LeerDatosLineas(TSqlConnection& c, TMDAlmacen& Almacen, int& Sentencias, qint64 Orden, bool Valoradas,
                     TDatosLineasOF& d, QString& Error)
{
    d = {};
    d.Orden = Orden;
    QList<QVariantMap> alternativas, materiales, pedidos;
    if (!FilasDOF(c, Sentencias, QStringLiteral("SELECT * FROM OORDEN WHERE NumeroOrden = ? ORDER BY NumeroSecuencia"),
               {Orden}, d.Operaciones, Error) ||
        !FilasDOF(c, Sentencias,
               QStringLiteral("SELECT * FROM OORDALT WHERE NumeroOrden = ? ORDER BY NumeroSecuencia, Linea"), {Orden},
               alternativas, Error) ||
        !FilasDOF(c, Sentencias,
               QStringLiteral("SELECT * FROM CORDEN WHERE NumeroOrden = ? ORDER BY CodigoArticulo, NumeroSecuencia"),
               {Orden}, materiales, Error))
        return false;
    // The purchase lines bought for this order: Destino "OF:<order>/..." (a prefix of digits
    // only, so the pattern holds no wildcard of its own; the case is checked here, as the
    // engines' LIKE differ in it).
    const QString prefijo = QStringLiteral("OF:%1/").arg(Orden);
    if (!FilasDOF(c, Sentencias,
               QStringLiteral("SELECT NumeroPedido, Linea, Destino, CodigoArticulo FROM LPEDIDOC WHERE Destino LIKE ? "
                              "ORDER BY NumeroPedido, Linea"),
               {prefijo + QLatin1Char('%')}, pedidos, Error))
        return false;
    for (const QVariantMap& p : pedidos) {
        const QString destino = TextoDOF(p, "Destino");
        if (!destino.startsWith(prefijo))
            continue;
        d.PedidosOperacion[destino] << QStringLiteral("%1/%2").arg(EnteroDOF(p, "NumeroPedido")).arg(EnteroDOF(p, "Linea"));
        if (!d.PedidoMaterial.contains(TextoDOF(p, "CodigoArticulo")))
            d.PedidoMaterial.insert(TextoDOF(p, "CodigoArticulo"), {EnteroDOF(p, "NumeroPedido"), EnteroDOF(p, "Linea")});
    }
    QSet<QString> procesos, planes, utillajes, articulos, codigosMaterial;
    QSet<qint64> proveedores;
    auto nombres = [&](const QVariantMap& o) {
        const QString proceso = TextoDOF(o, "CodigoProceso");
        if (TextoDOF(o, "TipoOperacion") == kInternaDOF)
            procesos << proceso;
        else {
            bool ok = false;
            const qint64 n = proceso.trimmed().toLongLong(&ok);
            proveedores << (ok ? n : 0);
        }
        for (const QString& g : LineasCodigosDOF(TextoDOF(o, "CodigoGama")))
            planes << g;
        for (const QString& u : LineasCodigosDOF(TextoDOF(o, "CodigoUtillaje")))
            utillajes << u;
    };
    for (const QVariantMap& o : d.Operaciones) {
        nombres(o);
        articulos << TextoDOF(o, "CodigoComponente");
    }
    for (const QVariantMap& a : alternativas) {
        nombres(a);
        d.Alternativas[EnteroDOF(a, "NumeroSecuencia")] << a;
    }
    for (const QVariantMap& m : materiales) {
        d.Materiales[TextoDOF(m, "CodigoArticulo")] << m;
        articulos << TextoDOF(m, "CodigoComponente");
        codigosMaterial << TextoDOF(m, "CodigoComponente");
    }
    if (!FilasPorClaveDOF(c, Sentencias,
                       QStringLiteral("SELECT Codigo, Descripcion, TarifaCTS FROM PROCESO WHERE Codigo IN (%1)"),
                       procesos.values(), d.Procesos, Error) ||
        !FilasPorClaveDOF(c, Sentencias, QStringLiteral("SELECT Codigo, Nombre FROM PROVEEDR WHERE Codigo IN (%1)"),
                       proveedores.values(), d.Proveedores, Error) ||
        !FilasPorClaveDOF(c, Sentencias, QStringLiteral("SELECT Codigo, Modalidad FROM GCNTROL WHERE Codigo IN (%1)"),
                       planes.values(), d.Planes, Error) ||
        !FilasPorClaveDOF(c, Sentencias,
                       QStringLiteral("SELECT Codigo, Ubicacion, Descripcion FROM UTILLAJE WHERE Codigo IN (%1)"),
                       utillajes.values(), d.Utillajes, Error) ||
        !FilasPorClaveDOF(c, Sentencias,
                       QStringLiteral("SELECT Codigo, Descripcion, DescripcionAmpliada, Ubicacion, UnidadMedida "
                                      "FROM ARTICULO WHERE Codigo IN (%1)"),
                       articulos.values(), d.Articulos, Error))
        return false;
    const QStringList codigos = codigosMaterial.values();
    for (qsizetype desde = 0; desde < codigos.size(); desde += kValoresPorLista) {
        const auto cifras = Almacen.CifrasArticulos(codigos.mid(desde, kValoresPorLista));
        for (auto it = cifras.cbegin(); it != cifras.cend(); ++it)
            d.Stock.insert(it.key(), it.value().Stock);
    }
    if (Valoradas)
        for (const QString& m : codigos)
            d.Precios.insert(m, Almacen.PrecioMedio(m));
    return true;
}

// The times of an operation or alternative by its unit (TEP units made per hour under "P/Hora",
// time per unit otherwise); a column whose divisor is 0 stays empty.
void TiemposDOF(const QVariantMap& o, double Q, const TActividadesOF& a, bool Producciones, QVariantMap& l)
{
    const double tep = NumeroDOF(o, "TiempoEjecucionPrev");
    const double tpp = NumeroDOF(o, "TiempoPreparacionPrev");
    const bool porHora = TextoDOF(o, "UnidadTiempo") == kPorHoraDOF;
    QVariant ejecucion, unitario, hora;
    if (porHora) {
        if (tep != 0) {
            ejecucion = Q / tep;
            unitario = 1 / tep;
        }
        hora = tep;
    } else {
        ejecucion = tep * Q;
        unitario = tep;
        if (tep != 0)
            hora = 1 / tep;
    }
    l[QStringLiteral("TiempoPreparacionPrev")] = tpp;
    l[QStringLiteral("TiempoEjecucionPrev")] = ejecucion;
    l[QStringLiteral("TiempoEjecucionUnitario")] = unitario;
    l[QStringLiteral("ProduccionHora")] = hora;
    l[QStringLiteral("TiempoPreparacionPrevSexa")] = TDocumentoOrdenFabricacion::HorasSexagesimales(tpp);
    if (ejecucion.isValid())
        l[QStringLiteral("TiempoEjecucionPrevSexa")] = TDocumentoOrdenFabricacion::HorasSexagesimales(ejecucion.toDouble());
    if (unitario.isValid())
        l[QStringLiteral("TiempoEjecucionUnitarioSexa")] =
            TDocumentoOrdenFabricacion::HorasSexagesimales(unitario.toDouble());
    // Without a minimum or maximum activity there is no such production to print.
    if (!Producciones || a.Standard == 0 || a.Minima == 0 || a.Maxima == 0)
        return;
    l[QStringLiteral("ProduccionMinima")] = porHora ? tep * a.Minima / a.Standard : tep * a.Standard / a.Minima;
    l[QStringLiteral("ProduccionMaxima")] = porHora ? tep * a.Maxima / a.Standard : tep * a.Standard / a.Maxima;
}
} // namespace

bool TDocumentoOrdenFabricacion::GenerarLineasOrden(const TOrden& Orden, const QString& Componente,
                                                    const TSeleccionDocumentoOF& s, QList<QVariantMap>& Lineas,
                                                    QString& Error)
{
    if (!m_datos || m_datos->Orden != Orden.Numero) {
        m_datos = std::make_shared<TDatosLineasOF>();
        if (!LeerDatosLineas(m_empresa, m_almacen, Sentencias, Orden.Numero, s.Valoradas, *m_datos, Error))
            return false;
    }
    const TDatosLineasOF& d = *m_datos;
    int linea = 1;
    auto nueva = [&]() -> QVariantMap& {
        QVariantMap l;
        l[QStringLiteral("NumeroOrden")] = Orden.Numero;
        l[QStringLiteral("CodigoComponente")] = ClaveComponente(Componente);
        l[QStringLiteral("Linea")] = linea++;
        l[QStringLiteral("LineaMemo")] = 0;
        Lineas << l;
        return Lineas.last();
    };
    auto articulo = [&](const QString& codigo) { return d.Articulos.value(codigo); };
    // Centre name, description, plans, tools and valuation: what operations and alternatives share.
    auto comunes = [&](const QVariantMap& o, double Q, bool Alternativa, QVariantMap& l) {
        const QString tipo = TextoDOF(o, "TipoOperacion");
        const QString proceso = TextoDOF(o, "CodigoProceso");
        QString centro;
        if (tipo != kInternaDOF) {
            bool ok = false;
            const qint64 n = proceso.trimmed().toLongLong(&ok);
            centro = TextoDOF(d.Proveedores.value(QString::number(ok ? n : 0)), "Nombre");
        } else
            centro = TextoDOF(d.Procesos.value(proceso), "Descripcion");
        const QString descripcion = TextoDOF(o, "Descripcion") + kCRLF + TextoDOF(o, "DescripcionAmpliada");
        l[QStringLiteral("NumeroSecuencia")] = EnteroDOF(o, "NumeroSecuencia");
        l[QStringLiteral("NumeroSecuenciaBar")] = QStringLiteral("*%1*").arg(EnteroDOF(o, "NumeroSecuencia"));
        l[QStringLiteral("NumeroOrdenSecuenciaBar")] =
            QStringLiteral("*%1/%2*").arg(Orden.Numero).arg(EnteroDOF(o, "NumeroSecuencia"));
        l[QStringLiteral("CodigoProceso")] = proceso;
        l[QStringLiteral("Descripcion")] = s.DescripcionProceso ? centro + kCRLF + descripcion : descripcion;
        if (!Alternativa)
            l[QStringLiteral("DescripcionProceso")] = centro;
        TiemposDOF(o, Q, m_actividades, !Alternativa, l);
        const char* copias[] = {"TipoOperacion", "UnidadTiempo", "PorcentajeDefectuosas", "CodigoGama",
                                "CodigoUtillaje", "OperacionCronometrada", "CodigoOperario", "Observaciones",
                                "TextoAviso"};
        for (const char* c : copias)
            l[QLatin1String(c)] = ValorFila(o, c);
        QString modalidades, ubicaciones, descripciones;
        for (const QString& g : LineasCodigosDOF(TextoDOF(o, "CodigoGama"))) {
            if (!d.Planes.contains(g))
                continue;
            const QString m = TextoDOF(d.Planes.value(g), "Modalidad");
            modalidades += (m == QLatin1String("Documento") ? QString() : m) + kCRLF;
        }
        for (const QString& u : LineasCodigosDOF(TextoDOF(o, "CodigoUtillaje"))) {
            const QVariantMap t = d.Utillajes.value(u);
            if (!TextoDOF(t, "Ubicacion").isEmpty())
                ubicaciones += TextoDOF(t, "Ubicacion") + kCRLF;
            if (!TextoDOF(t, "Descripcion").isEmpty())
                descripciones += TextoDOF(t, "Descripcion") + kCRLF;
        }
        l[QStringLiteral("ModalidadGama")] = modalidades;
        l[QStringLiteral("UbicacionUtillaje")] = ubicaciones;
        if (!Alternativa)
            l[QStringLiteral("DescripcionUtillaje")] = descripciones;
        if (!s.Valoradas)
            return;
        const double tep = NumeroDOF(o, "TiempoEjecucionPrev"), tpp = NumeroDOF(o, "TiempoPreparacionPrev");
        double valor = 0;
        if (tipo != kInternaDOF)
            valor = Q * NumeroDOF(o, "Tarifa");
        else {
            const double r = NumeroDOF(d.Procesos.value(proceso), "TarifaCTS");
            if (TextoDOF(o, "UnidadTiempo") == kPorHoraDOF)
                valor = tep == 0 ? 0 : (tpp + Q / tep) * r;
            else
                valor = (tpp + tep * Q) * r;
        }
        l[QStringLiteral("Valoracion")] = RedondeadoDOF(valor).ADouble();
    };
    auto blanco = [&] { nueva(); };
    // The materials of a component, from the quantity of its first operation by sequence.
    auto materiales = [&](const QString& comp) {
        double base = 0;
        for (const QVariantMap& o : d.Operaciones)
            if (TextoDOF(o, "CodigoComponente") == comp) {
                base = NumeroDOF(o, "Cantidad");
                break;
            }
        if (base == 0)
            return;
        QVariantMap& t = nueva();
        t[QStringLiteral("Descripcion")] = QStringLiteral("M A T E R I A L E S");
        t[QStringLiteral("Observaciones")] = QStringLiteral("N.Op. - Cantidad");
        for (const QVariantMap& m : d.Materiales.value(comp)) {
            const QString codigo = TextoDOF(m, "CodigoComponente");
            const QVariantMap a = articulo(codigo);
            const double cantidad = NumeroDOF(m, "Cantidad");
            QVariantMap& l = nueva();
            l[QStringLiteral("CodigoMaterial")] = codigo;
            l[QStringLiteral("StockMaterial")] = d.Stock.value(codigo);
            QString unidad;
            if (!a.isEmpty()) {
                l[QStringLiteral("Descripcion")] =
                    codigo + QStringLiteral("  ") + TextoDOF(a, "Descripcion") + kCRLF + TextoDOF(a, "DescripcionAmpliada");
                l[QStringLiteral("Ubicacion")] = TextoDOF(a, "Ubicacion");
                unidad = TextoDOF(a, "UnidadMedida");
            } else
                l[QStringLiteral("Descripcion")] = codigo;
            l[QStringLiteral("Cantidad")] = base * cantidad;
            l[QStringLiteral("NumeroOperacionDescuento")] = QString::number(EnteroDOF(m, "NumeroOperacion"));
            l[QStringLiteral("NumeroSecuenciaOperacion")] = EnteroDOF(m, "NumeroSecuencia");
            l[QStringLiteral("DescuentoManual")] = TextoDOF(m, "DescuentoManual");
            if (s.Valoradas) {
                const TImporte p = d.Precios.value(codigo);
                l[QStringLiteral("TiempoEjecucionPrev")] = p.ADouble();
                l[QStringLiteral("Valoracion")] =
                    RedondeadoDOF(cantidad * p.ADouble() * NumeroDOF(Orden.Fila, "Cantidad")).ADouble();
            }
            l[QStringLiteral("Observaciones")] =
                QString::number(EnteroDOF(m, "NumeroOperacion")).left(4).rightJustified(4) + QStringLiteral("    ") +
                rutinas::NumeroATexto(cantidad).left(8).rightJustified(8) + unidad;
            const auto pedido = d.PedidoMaterial.value(codigo, {0, 0});
            l[QStringLiteral("NumeroPedidoProveedor")] = pedido.first;
            l[QStringLiteral("NumeroLineaProveedor")] = pedido.second;
            AjustarTextosDOF(kLineasDocumentoOF, l);
        }
    };
    bool hayPrevio = false;
    QString previo;
    for (const QVariantMap& o : d.Operaciones) {
        const qint64 secuencia = EnteroDOF(o, "NumeroSecuencia");
        const QString comp = TextoDOF(o, "CodigoComponente");
        if (secuencia < s.DesdeSecuencia || secuencia > s.HastaSecuencia ||
            (s.SepararPorComponentes && comp != Componente) ||
            (!s.OperacionesExternas && TextoDOF(o, "TipoOperacion") == kExternaDOF))
            continue;
        if (!hayPrevio || comp != previo) {
            if (hayPrevio && s.Materiales) {
                blanco();
                materiales(previo);
                blanco();
            }
            const QVariantMap a = articulo(comp);
            nueva()[QStringLiteral("Descripcion")] = QStringLiteral("Artículo: ") + comp +
                                                      (a.isEmpty() ? QString() : QStringLiteral("  ") + TextoDOF(a, "Descripcion"));
        }
        const double q = NumeroDOF(o, "Cantidad");
        QVariantMap& l = nueva();
        comunes(o, q, false, l);
        l[QStringLiteral("NumeroOperacion")] = QString::number(EnteroDOF(o, "NumeroOperacion"));
        l[QStringLiteral("Cantidad")] = q;
        if (TextoDOF(o, "TipoOperacion") == kExternaDOF)
            l[QStringLiteral("PedidosCompra")] =
                d.PedidosOperacion.value(QStringLiteral("OF:%1/%2").arg(Orden.Numero).arg(secuencia)).join(QLatin1Char(','));
        AjustarTextosDOF(kLineasDocumentoOF, l);
        // Appending moves the rows: what the alternatives copy is taken first.
        const QVariant barra = l.value(QStringLiteral("NumeroOrdenSecuenciaBar"));
        for (const QVariantMap& a : d.Alternativas.value(secuencia)) {
            if (!s.OperacionesExternas && TextoDOF(a, "TipoOperacion") == kExternaDOF)
                continue;
            QVariantMap& la = nueva();
            comunes(a, q, true, la);
            la[QStringLiteral("NumeroOperacion")] = QStringLiteral("Alt");
            la[QStringLiteral("NumeroOrdenSecuenciaBar")] = barra;
            AjustarTextosDOF(kLineasDocumentoOF, la);
        }
        blanco();
        hayPrevio = true;
        previo = comp;
    }
    if (hayPrevio && s.Materiales) {
        blanco();
        materiales(previo);
    }
    return true;
}

bool TDocumentoOrdenFabricacion::Grabar(TSqlConnection& General, const QString& TablaCabecera,
                                        const QString& TablaLineas, const TFilasDocumentoOF& Filas, QString& Error)
{
    return GrabarTablaListado(General, TablaCabecera, ColumnasCabecera(), Filas.Cabeceras, Error) &&
           GrabarTablaListado(General, TablaLineas, ColumnasLineas(), Filas.Lineas, Error);
}
