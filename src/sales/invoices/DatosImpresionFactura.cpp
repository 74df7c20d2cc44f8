#include "sales/invoices/DatosImpresionFactura.h"
#include "sales/invoices/DatosImpresionFacturaInterno.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/EspecificacionesAlmacen.h"
#include "stock/TablasListado.h"
#include "tax/services/TMDTicketBAI.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace datosfactura;

namespace
{
struct TColumna {
    const char* nombre;
    const char* tipo;
    int largo;
};

// The header table, in the order the print formats know it.
const TColumna kCabeceras[] = {
    {"NumeroFactura", "ftInteger", 0}, {"NumeroCopias", "ftSmallint", 0}, {"CodigoImpreso", "ftString", 20},
    {"FechaFactura", "ftDateTime", 0}, {"CodigoCliente", "ftInteger", 0}, {"Nombre", "ftString", 40},
    {"RazonSocial", "ftString", 100}, {"Direccion", "ftString", 100}, {"CodigoPostal", "ftString", 20},
    {"Poblacion", "ftString", 40}, {"Provincia", "ftString", 40}, {"Pais", "ftString", 40},
    {"Membrete", "ftMemo", 10}, {"CIF", "ftString", 30}, {"CodigoAgente", "ftSmallint", 0},
    {"NombreAgente", "ftString", 40}, {"Comision", "ftFloat", 0}, {"CodigoFPago", "ftSmallint", 0},
    {"DescripcionFPago", "ftString", 40}, {"CodigoMoneda", "ftSmallint", 0}, {"DescripcionMoneda", "ftString", 40},
    {"AbreviaturaMoneda", "ftString", 5}, {"Cambio", "ftFloat", 0}, {"CodigoTransporte", "ftInteger", 0},
    {"NombreTransporte", "ftString", 40}, {"SuPedido", "ftString", 30}, {"CodigoProveedor", "ftString", 20},
    {"TipoEmbalaje", "ftString", 30}, {"NumeroBultos", "ftFloat", 0}, {"PesoNeto", "ftFloat", 0},
    {"PesoBruto", "ftFloat", 0}, {"DtoPPago", "ftFloat", 0}, {"ImporteDtoPPago", "ftFloat", 0},
    {"RgoFinanciacion", "ftFloat", 0}, {"ImporteRgoFinanciacion", "ftFloat", 0}, {"DtoComercial", "ftFloat", 0},
    {"ImporteDtoComercial", "ftFloat", 0}, {"DtoEspecial", "ftFloat", 0}, {"ImporteDtoEspecial", "ftFloat", 0},
    {"ImporteEmbalaje", "ftFloat", 0}, {"TipoPortes", "ftString", 10}, {"ImportePortes", "ftFloat", 0},
    {"Seguros", "ftFloat", 0}, {"Fletes", "ftFloat", 0}, {"ImporteAnticipo", "ftFloat", 0},
    {"ImporteBruto", "ftFloat", 0}, {"BaseImponible1", "ftFloat", 0}, {"BaseImponible2", "ftFloat", 0},
    {"BaseImponible3", "ftFloat", 0}, {"PorcentajeIVA1", "ftString", 10}, {"PorcentajeIVA2", "ftString", 10},
    {"PorcentajeIVA3", "ftString", 10}, {"ImporteIVA1", "ftFloat", 0}, {"ImporteIVA2", "ftFloat", 0},
    {"ImporteIVA3", "ftFloat", 0}, {"PorcentajeRgo1", "ftString", 10}, {"PorcentajeRgo2", "ftString", 10},
    {"PorcentajeRgo3", "ftString", 10}, {"ImporteRgo1", "ftFloat", 0}, {"ImporteRgo2", "ftFloat", 0},
    {"ImporteRgo3", "ftFloat", 0}, {"TotalFactura", "ftFloat", 0},
    // FechaVto1..16 and ImporteVto1..16 are added in between by DeclaracionCabeceras().
    {"NombreEntidad", "ftString", 40}, {"NombreSucursal", "ftString", 40}, {"PoblacionSucursal", "ftString", 40},
    {"CodigoEntidad", "ftString", 4}, {"CodigoSucursal", "ftString", 4}, {"DigitosControl", "ftString", 2},
    {"NumeroCuenta", "ftString", 10}, {"CodigoIBAN", "ftString", 40}, {"NumeroAlbaran", "ftInteger", 0},
    {"FechaAlbaran", "ftDateTime", 0}, {"Observaciones", "ftMemo", 10}, {"ObservacionesAlbaran", "ftMemo", 10},
    {"ObservacionesFactura", "ftMemo", 10}, {"Incoterms", "ftString", 40}, {"CodigoMercancia", "ftMemo", 10},
    {"TotalFacturaMonedaBase", "ftFloat", 0}, {"TotalCantidad", "ftFloat", 0}, {"TotalCantidad2", "ftFloat", 0},
    {"PrimerNumeroRegistro", "ftInteger", 0}, {"CodigoDireccionEnvio", "ftString", 10},
    {"CodigoSWIFT", "ftString", 12}, {"TotalImpuestoEco", "ftFloat", 0}, {"PorcentajeRetencionIRPF", "ftFloat", 0},
    {"ImporteRetencionIRPF", "ftFloat", 0}, {"CodigoBanco", "ftSmallint", 0}, {"CodigoObra", "ftInteger", 0},
    {"CodigoResponsableCuenta", "ftInteger", 0}, {"NombreResponsableCuenta", "ftString", 40},
    {"IdTicketBAI", "ftString", 39}, {"QRTicketBAI", "ftString", 255}, {"Vueltas", "ftFloat", 0},
    {"Efectivo", "ftFloat", 0}, {"IdTicketBAI1", "ftString", 4}, {"IdTicketBAI2", "ftString", 9},
    {"IdTicketBAI3", "ftString", 6}, {"IdTicketBAI4", "ftString", 13}, {"IdTicketBAI5", "ftString", 3},
    {"FechaOperacion", "ftDateTime", 0}, {"NumeroFacturaRectificada", "ftString", 8000},
    {"ImporteRetencionObra", "ftFloat", 0}, {"QRSDH", "ftString", 255}, {"NombreEmpresaSCRAP", "ftString", 30},
    {"NumeroRegistroSCRAP", "ftString", 30}, {"ImporteSCRAP", "ftFloat", 0}, {"TextoSCRAP", "ftString", 200},
};

// The lines table, in the order the print formats know it; a printable line holds its values
// at the same places.
struct TColumnaLinea {
    int posicion;
    TColumna columna;
};
constexpr TColumnaLinea kLineas[] = {
    {lin::NumeroFactura, {"NumeroFactura", "ftInteger", 0}},
    {lin::Linea, {"Linea", "ftSmallint", 0}},
    {lin::LineaMemo, {"LineaMemo", "ftSmallint", 0}},
    {lin::CodigoArticulo, {"CodigoArticulo", "ftString", 30}},
    {lin::DescripcionOriginal, {"DescripcionOriginal", "ftString", 40}},
    {lin::Descripcion, {"Descripcion", "ftMemo", 10}},
    {lin::DescripcionAmpliada, {"DescripcionAmpliada", "ftMemo", 10}},
    {lin::NumeroPlano, {"NumeroPlano", "ftString", 30}},
    {lin::Version, {"Version", "ftString", 20}},
    {lin::NumeroLote, {"NumeroLote", "ftMemo", 10}},
    {lin::Cantidad, {"Cantidad", "ftFloat", 0}},
    {lin::Cantidad2, {"Cantidad2", "ftFloat", 0}},
    {lin::Precio, {"Precio", "ftFloat", 0}},
    {lin::Dto1, {"Dto1", "ftFloat", 0}},
    {lin::Dto2, {"Dto2", "ftFloat", 0}},
    {lin::Dto3, {"Dto3", "ftFloat", 0}},
    {lin::Importe, {"Importe", "ftFloat", 0}},
    {lin::Comision, {"Comision", "ftFloat", 0}},
    {lin::ImporteComision, {"ImporteComision", "ftFloat", 0}},
    {lin::PrecioNeto, {"PrecioNeto", "ftFloat", 0}},
    {lin::NumeroAlbaran, {"NumeroAlbaran", "ftInteger", 0}},
    {lin::LineaAlbaran, {"LineaAlbaran", "ftSmallint", 0}},
    {lin::FechaAlbaran, {"FechaAlbaran", "ftDateTime", 0}},
    {lin::SuPedido, {"SuPedido", "ftString", 30}},
    {lin::CodigoAlternativo, {"CodigoAlternativo", "ftString", 20}},
    {lin::CodigoAlternativo2, {"CodigoAlternativo2", "ftString", 20}},
    {lin::VersionAlternativa, {"VersionAlternativa", "ftString", 20}},
    {lin::CodigoEAN, {"CodigoEAN", "ftString", 20}},
    {lin::NumeroRegistro, {"NumeroRegistro", "ftInteger", 0}},
    {lin::LineaRegistro, {"LineaRegistro", "ftSmallint", 0}},
    {lin::NumeroMovimiento, {"NumeroMovimiento", "ftInteger", 0}},
    {lin::NumeroBultos, {"NumeroBultos", "ftFloat", 0}},
    {lin::CodigoCliente, {"CodigoCliente", "ftInteger", 0}},
    {lin::CodigoObra, {"CodigoObra", "ftInteger", 0}},
    {lin::CodigoCapitulo, {"CodigoCapitulo", "ftInteger", 0}},
    {lin::CodigoPartida, {"CodigoPartida", "ftString", 20}},
    {lin::LineaPartida, {"LineaPartida", "ftInteger", 0}},
    {lin::Unidad, {"Unidad", "ftString", 10}},
    {lin::NumeroRegistroWeb, {"NumeroRegistroWeb", "ftInteger", 0}},
    {lin::PrecioConIVA, {"PrecioConIVA", "ftFloat", 0}},
    {lin::ImporteConIVA, {"ImporteConIVA", "ftFloat", 0}},
};

constexpr bool LineasEnSuLugar()
{
    int i = 0;
    for (const TColumnaLinea& c : kLineas)
        if (c.posicion != i++)
            return false;
    return i == lin::Columnas;
}
static_assert(LineasEnSuLugar(), "each column of a printable line at its place in the declaration");

const QStringList& NombresLineas()
{
    static const QStringList nombres = [] {
        QStringList n;
        for (const TColumnaLinea& c : kLineas)
            n << QLatin1String(c.columna.nombre);
        return n;
    }();
    return nombres;
}

// The header table's columns in their declared order: the bills' dates and amounts
// (FechaVto1, ImporteVto1, ...) follow TotalFactura.
const std::vector<TColumna>& ColumnasCabeceras()
{
    static const std::vector<QByteArray> vencimientos = [] {
        std::vector<QByteArray> v;
        for (int n = 1; n <= kVencimientos; ++n)
            v.insert(v.end(), {"FechaVto" + QByteArray::number(n), "ImporteVto" + QByteArray::number(n)});
        return v;
    }();
    static const std::vector<TColumna> columnas = [] {
        std::vector<TColumna> c;
        for (const TColumna& k : kCabeceras) {
            c.push_back(k);
            if (QLatin1String(k.nombre) == QLatin1String("TotalFactura"))
                for (size_t v = 0; v < vencimientos.size(); v += 2)
                    c.insert(c.end(), {{vencimientos[v].constData(), "ftString", 20},
                                       {vencimientos[v + 1].constData(), "ftFloat", 0}});
        }
        return c;
    }();
    return columnas;
}

const QStringList& NombresCabeceras()
{
    static const QStringList nombres = [] {
        QStringList n;
        for (const TColumna& c : ColumnasCabeceras())
            n << QLatin1String(c.nombre);
        return n;
    }();
    return nombres;
}

// The place of a header column by its declared name, -1 for none.
int PosicionCabecera(const QString& Columna)
{
    static const especificaciones::TPosicionesColumnas posiciones = [] {
        QVector<TSqlColumn> columnas;
        for (const QString& n : NombresCabeceras())
            columnas.append(TSqlColumn{n, QMetaType::QString});
        return especificaciones::PosicionesColumnas(columnas);
    }();
    return posiciones->value(Columna, -1);
}

QString LineaColumna(int n, const TColumna& c, bool clave)
{
    return QStringLiteral("/C/%1/%2/%3/%4/%5\r\n")
        .arg(n)
        .arg(QLatin1String(c.nombre), QLatin1String(c.tipo))
        .arg(c.largo)
        .arg(clave ? QStringLiteral("*") : QString());
}

// The rule-A amounts of the header, converted and scaled alike.
const char* const kImportesReglaA[] = {
    "ImporteEmbalaje", "ImportePortes",  "Seguros",        "Fletes",         "ImporteAnticipo",
    "ImporteDtoComercial", "ImporteDtoEspecial", "ImporteDtoPPago", "ImporteRgoFinanciacion", "ImporteBruto",
    "BaseImponible1", "BaseImponible2", "BaseImponible3", "ImporteIVA1",    "ImporteIVA2",
    "ImporteIVA3",    "ImporteRgo1",    "ImporteRgo2",    "ImporteRgo3",    "TotalFactura"};

// What the print data take of an invoice's row, besides the rule-A amounts: its keys (number,
// customer, agent, account manager, payment method, currency, accounting company), date, rate,
// address, discounts, VAT and surcharge rates, withholding, rectified invoice and bank account.
const char* const kColumnasFactura[] = {
    "NumeroFactura", "Fecha", "CodigoCliente", "CodigoAgente", "CodigoResponsableCuenta", "CodigoFPago",
    "CodigoMoneda", "Cambio", "EmpresaContable", "Nombre", "RazonSocial", "Direccion", "CodigoPostal",
    "Poblacion", "Provincia", "Pais", "CIF", "DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial",
    "PorcentajeIVA1", "PorcentajeIVA2", "PorcentajeIVA3", "PorcentajeRgo1", "PorcentajeRgo2", "PorcentajeRgo3",
    "PorcentajeRetencionIRPF", "ImporteRetencionIRPF", "NumeroFacturaRectificada", "CodigoEntidad",
    "CodigoSucursal", "DigitosControl", "NumeroCuenta", "CodigoIBAN", "CodigoSWIFT"};

// The columns of an invoice's row the print data take, as spelt (the rows are looked up so).
const QSet<QString>& ColumnasTomadasFactura()
{
    static const QSet<QString> tomadas = [] {
        QSet<QString> t;
        for (const char* n : kColumnasFactura)
            t.insert(QLatin1String(n));
        for (const char* n : kImportesReglaA)
            t.insert(QLatin1String(n));
        return t;
    }();
    return tomadas;
}

QString Porcentaje(const QVariant& v)
{
    const double x = v.toDouble();
    return x == 0 ? QString() : QLocale().toString(x, 'g', 15) + QLatin1Char('%');
}

} // namespace

namespace
{
// A row's value by a column's Latin-1 name, the name widened on the stack instead of made a new
// text for each look-up (every line looks up several values of its rows).
QVariant ValorNombrado(const QVariantMap& f, const char* c)
{
    constexpr size_t kLargo = 64;
    const size_t n = std::strlen(c);
    if (n > kLargo)
        return f.value(QLatin1String(c));
    char16_t nombre[kLargo];
    for (size_t i = 0; i < n; ++i)
        nombre[i] = char16_t(uchar(c[i]));
    return f.value(QString::fromRawData(reinterpret_cast<const QChar*>(nombre), qsizetype(n)));
}
} // namespace

namespace datosfactura
{
QString Texto(const QVariantMap& f, const char* c)
{
    return ValorNombrado(f, c).toString();
}

double Numero(const QVariantMap& f, const char* c)
{
    return ValorNombrado(f, c).toDouble();
}

int Entero(const QVariantMap& f, const char* c)
{
    return ValorNombrado(f, c).toInt();
}

QVariantMap FilaResultado(const TSqlResult& r, int i)
{
    return TFilasResultado(r)(i);
}

QDateTime FechaHora(const QVariant& v)
{
    return v.isNull() ? QDateTime() : SqlDateTimeArgument(v);
}
} // namespace datosfactura

TDatosImpresionFactura::TDatosImpresionFactura(TSqlConnection& Empresa, TSqlConnection& General,
                                               TMDFacturacion& Facturacion, TMDAlmacen* Almacen)
    : m_empresa(Empresa), m_general(General), m_facturacion(Facturacion), m_almacen(Almacen)
{
    ValoresTicketBAI = [](int Numero, QString& Id, QString& QR) {
        if (auto* m = qobject_cast<TMDTicketBAI*>(TRegistroClases::Instance().InstanciaDe(QStringLiteral("TMDTicketBAI"))))
            m->SetTicketBAIValues(Numero, Id, QR);
    };
    ImprimirIncompleto = [](const QString& Error) {
        QString r;
        MensajeConfirmacion(QStringLiteral("¡No se han podido leer los vencimientos de una factura! Motivo: ") + Error +
                                QStringLiteral("\r\nEl listado está incompleto. ¿Desea imprimir las facturas anteriores?"),
                            QStringLiteral("NO"), r);
        return r == QLatin1String("SI");
    };
}

TDatosImpresionFactura::~TDatosImpresionFactura() = default;

QString TDatosImpresionFactura::DeclaracionCabeceras()
{
    // The same text for every run (each hands it to the session's table): written once.
    static const QString declaracion = [] {
        QString d = QStringLiteral("Tabla Temporal\r\n");
        int n = 0;
        for (const TColumna& c : ColumnasCabeceras()) {
            ++n;
            d += LineaColumna(n, c, n == 1);
        }
        return d + QStringLiteral("/I/1/<Primary>/NumeroFactura\r\n");
    }();
    return declaracion;
}

TDatosImpresionFactura::TCabecera::TCabecera() : Valores(ColumnasCabeceras().size()) {}

QVariant& TDatosImpresionFactura::TCabecera::operator[](const QString& Columna)
{
    const int i = PosicionCabecera(Columna);
    Q_ASSERT_X(i >= 0, "TCabecera", "a column the header table does not declare");
    static QVariant sinColumna;
    if (i < 0)
        return sinColumna = QVariant();
    return Valores[size_t(i)];
}

QVariant TDatosImpresionFactura::TCabecera::value(const QString& Columna) const
{
    const int i = PosicionCabecera(Columna);
    return i < 0 ? QVariant() : Valores[size_t(i)];
}

void TDatosImpresionFactura::TCabecera::clear()
{
    std::fill(Valores.begin(), Valores.end(), QVariant());
}

QString TDatosImpresionFactura::DeclaracionLineas()
{
    static const QString declaracion = [] {
        QString d = QStringLiteral("Tabla Temporal 1\r\n");
        int n = 0;
        for (const TColumnaLinea& c : kLineas) {
            ++n;
            d += LineaColumna(n, c.columna, n <= 3);
        }
        return d + QStringLiteral("/I/1/<Primary>/NumeroFactura;Linea;LineaMemo\r\n");
    }();
    return declaracion;
}

bool TDatosImpresionFactura::CrearTablas(const QString& Propietario, bool Conservar)
{
    m_tablas = std::make_unique<TTablasListado>(Conservar, TVigenciaTablasListado::Sesion);
    m_cabeceras = m_tablas->Crear(m_general, Propietario, QStringLiteral("Temporal"), DeclaracionCabeceras());
    m_lineas = m_tablas->Crear(m_general, Propietario, QStringLiteral("LTemporal"), DeclaracionLineas());
    if (m_cabeceras.isEmpty() || m_lineas.isEmpty()) {
        m_error = QStringLiteral("¡No se han podido crear las tablas temporales del listado!");
        return false;
    }
    m_tablasVacias.clear();
    for (const QString& t : {m_cabeceras, m_lineas})
        if (m_tablas->Nueva(t))
            m_tablasVacias << t;
    return true;
}

bool TDatosImpresionFactura::EmisionAceptada(const TEmisionesFactura& e, const QString& v)
{
    const auto es = [&v](const char* t) { return v == QLatin1String(t); };
    return (e.Normal && (v.isEmpty() || es("Normal") || es("Ambas") || v.contains(QLatin1String("Papel")))) ||
           (e.EMail && (es("E-Mail") || es("Ambas") || es("Papel+E-Mail") || es("E-Mail Factura-e"))) ||
           (e.EMailZNE && v.contains(QLatin1String("E-Mail ZNE"))) ||
           (e.XMLZNE && v.contains(QLatin1String("XML ZNE")));
}

// ---- look-ups ----

TDatosImpresionFactura::TFilasMaestro& TDatosImpresionFactura::TablaMaestra(const QString& Tabla, const QString& Columna)
{
    for (TFilasMaestro& t : m_cache)
        if (t.Tabla == Tabla && t.Columna == Columna)
            return t;
    m_cache.push_back({Tabla, Columna, {}, {}, {}});
    return m_cache.back();
}

QHash<QString, TDatosImpresionFactura::TFila>& TDatosImpresionFactura::FilasMaestro(const QString& Tabla,
                                                                                   const QString& Columna)
{
    return TablaMaestra(Tabla, Columna).Filas;
}

namespace
{
// The same key of the same kind (a whole number or a text): it names the same cached row.
bool MismaClave(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::Int)
        return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    if (a.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    return false;
}
} // namespace

TDatosImpresionFactura::TFila TDatosImpresionFactura::Fila(const QString& Tabla, const QString& Columna,
                                                           const QVariant& Clave)
{
    TFilasMaestro& t = TablaMaestra(Tabla, Columna);
    // Lines ask again and again for the row the line before asked for (their note, order and
    // article): the last key's row is at hand, its key's text not made and hashed again. A
    // cached row never changes, so it is the row the key's text finds.
    if (MismaClave(t.UltimaClave, Clave))
        return t.Ultima;
    QHash<QString, TFila>& filas = t.Filas;
    // A whole number's text straight, without the variant's general conversion.
    const QString clave = Clave.typeId() == QMetaType::Int ? QString::number(Clave.toInt()) : Clave.toString();
    auto it = filas.constFind(clave);
    if (it == filas.constEnd()) {
        TFila fila;
        if (!Clave.isNull()) {
            const TSqlResult r =
                m_empresa.Execute(QStringLiteral("SELECT ") + ColumnasMaestro(Tabla) + QStringLiteral(" FROM ") + Tabla +
                                      QStringLiteral(" WHERE ") + Columna + QStringLiteral(" = ?"),
                                  {Clave});
            if (r.ok && !r.rows.isEmpty())
                fila = FilaResultado(r, 0);
        }
        it = filas.insert(clave, fila);
    }
    t.UltimaClave = Clave;
    t.Ultima = *it;
    return t.Ultima;
}

QString TDatosImpresionFactura::ColumnasMaestro(const QString& Tabla)
{
    // A delivery note's row is read for each note of the run, and these are all the print data
    // ask of it (the header's note fields, the lines' dates, order references, customers and
    // currencies); a customer's, for each customer of a window, these (its code, copies,
    // supplier code, instructions and language, of its 86 columns); the other masters are read
    // whole.
    static const QStringList cliente{QStringLiteral("Codigo"), QStringLiteral("CopiasFactura"),
                                     QStringLiteral("CodigoProveedor"), QStringLiteral("Instrucciones"),
                                     QStringLiteral("Idioma")};
    if (Tabla == QLatin1String("CLIENTE"))
        return ColumnasLeidas(m_empresa, Tabla, cliente);
    static const QStringList albaran{
        QStringLiteral("NumeroAlbaran"),    QStringLiteral("Fecha"),         QStringLiteral("CodigoCliente"),
        QStringLiteral("CodigoMoneda"),     QStringLiteral("SuPedido"),      QStringLiteral("CodigoTransporte"),
        QStringLiteral("TipoPortes"),       QStringLiteral("TipoEmbalaje"),  QStringLiteral("Observaciones"),
        QStringLiteral("Incoterms"),        QStringLiteral("CodigoDireccionEnvio"), QStringLiteral("NumeroBultos"),
        QStringLiteral("PesoNeto"),         QStringLiteral("PesoBruto")};
    return Tabla == QLatin1String("ALBARAN") ? ColumnasLeidas(m_empresa, Tabla, albaran) : QStringLiteral("*");
}

QString TDatosImpresionFactura::Instruccion(int CodigoCliente, const QString& Nombre)
{
    // The customer's row, read with its window, holds its instructions: the same answer as the
    // look-up by code without a statement of its own.
    const QHash<QString, TFila>& clientes = FilasMaestro(QStringLiteral("CLIENTE"), QStringLiteral("Codigo"));
    const auto cliente = clientes.constFind(QString::number(CodigoCliente));
    if (cliente != clientes.constEnd() && ModuloDatos)
        return ValorClave(Nombre, ValorATexto(cliente->value(QStringLiteral("Instrucciones"))));
    const QString clave = QString::number(CodigoCliente) + QLatin1Char('|') + Nombre;
    const auto it = m_instrucciones.constFind(clave);
    if (it != m_instrucciones.constEnd())
        return *it;
    const QString v = m_facturacion.GetValorInstruccionCliente(CodigoCliente, Nombre);
    m_instrucciones.insert(clave, v);
    return v;
}

QString TDatosImpresionFactura::ParametroFacturacion(const QString& Nombre)
{
    if (!m_parafactLeido) {
        m_parafactLeido = true;
        const TSqlResult r = m_empresa.Execute(QStringLiteral("SELECT * FROM PARAFACT"));
        if (r.ok && !r.rows.isEmpty())
            m_parafact = FilaResultado(r, 0);
    }
    // A name is found without regard to case, once: the header and every line ask again.
    const auto hallado = m_parametrosFacturacion.constFind(Nombre);
    if (hallado != m_parametrosFacturacion.constEnd())
        return *hallado;
    QString valor;
    for (auto it = m_parafact.constBegin(); it != m_parafact.constEnd(); ++it)
        if (it.key().compare(Nombre, Qt::CaseInsensitive) == 0) {
            valor = it.value().toString();
            break;
        }
    m_parametrosFacturacion.insert(Nombre, valor);
    return valor;
}

QString TDatosImpresionFactura::ParametroGeneral(const QString& Nombre) const
{
    if (m_facturacion.ParametroGeneralTexto)
        return m_facturacion.ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

double TDatosImpresionFactura::AlCambio(double Cambio, double Importe) const
{
    return ModuloDatos ? ModuloDatos->ValorAlCambio(Importe, Cambio) : Importe * (Cambio == 0 ? 1 : Cambio);
}

QString TDatosImpresionFactura::Traducir(const QString& Original, int CodigoCliente)
{
    const QString idioma = Texto(Fila(QStringLiteral("CLIENTE"), QStringLiteral("Codigo"), CodigoCliente), "Idioma");
    if (idioma.isEmpty() || !ModuloDatos)
        return Original;
    return ModuloDatos->GetMsgIdiomaRecursivo(Original, {}, QStringLiteral("BuscarEnBD"), idioma);
}

namespace
{
// A missing value stays NULL: an empty text read from a column of another kind would not bind
// to a number or date column.
bool SinValor(const QVariant& v)
{
    // A text is read in place: each of a window's 80,000 values is asked.
    if (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isEmpty())
        return true;
    return v.isNull();
}

// "INSERT INTO t (columns) VALUES (?, ...), ..." for `Filas` rows.
QString Insercion(const QString& Tabla, const QStringList& Columnas, int Filas)
{
    const QString fila = QLatin1Char('(') + QStringList(Columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                         QLatin1Char(')');
    return QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + Columnas.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES ") + QStringList(Filas, fila).join(QStringLiteral(", "));
}
} // namespace

bool TDatosImpresionFactura::Grabar(const QString& Tabla, const QStringList& Columnas, const QVariant* Valores)
{
    QStringList columnas;
    QVariantList valores;
    for (int i = 0; i < Columnas.size(); ++i) {
        if (SinValor(Valores[i]))
            continue;
        columnas << Columnas[i];
        valores << Valores[i];
    }
    const TSqlResult r = m_general.Execute(Insercion(Tabla, columnas, 1), valores);
    if (!r.ok)
        m_error = r.error;
    return r.ok;
}

namespace
{
// The element type of each column of the two tables, for their rows sent as bound arrays.
QString TipoPostgres(const QString& Columna)
{
    static const QHash<QString, QString> tipos = [] {
        QHash<QString, QString> t;
        const auto anadir = [&t](const TColumna& c) {
            const QLatin1String tipo(c.tipo);
            t.insert(QLatin1String(c.nombre), tipo == QLatin1String("ftFloat")      ? QStringLiteral("float8")
                                              : tipo == QLatin1String("ftDateTime") ? QStringLiteral("timestamp")
                                              : tipo == QLatin1String("ftInteger") || tipo == QLatin1String("ftSmallint")
                                                  ? QStringLiteral("integer")
                                                  : QStringLiteral("text"));
        };
        for (const TColumna& c : ColumnasCabeceras())
            anadir(c);
        for (const TColumnaLinea& c : kLineas)
            anadir(c.columna);
        return t;
    }();
    return tipos.value(Columna, QStringLiteral("text"));
}

// A zero in a number column is what the column holds by default (0), so a statement may leave
// the column out for it: the row is stored the same. A negative zero is kept as it came.
bool CeroPorDefecto(const QVariant& v)
{
    // The kinds the rows hold are read in place.
    if (v.typeId() == QMetaType::Int)
        return *static_cast<const int*>(v.constData()) == 0;
    if (!NumeroLista(v))
        return false;
    const double x = v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData()) : v.toDouble();
    return x == 0 && !std::signbit(x);
}
} // namespace

QList<int> TDatosImpresionFactura::GrabarFilas(const QString& Tabla, const QStringList& Columnas,
                                               const QList<const QVariant*>& Filas)
{
    // Rows that hold values in the same columns go in one statement; a column a row has no
    // value in is left out of its statement, so that it takes the column's default as when
    // each row was written alone. When a statement is refused its rows go one by one, so that
    // a row that cannot be written is the only one left out. Answers the rows left out.
    const int n = int(Columnas.size());
    // Each column's type, found once for all the groups (a number column's zeros may be left out).
    QStringList tipos;
    std::vector<char> numericas;
    for (const QString& c : Columnas) {
        tipos << TipoPostgres(c);
        numericas.push_back(tipos.back() == QLatin1String("float8") || tipos.back() == QLatin1String("integer"));
    }
    QMap<QByteArray, QList<int>> grupos;
    QByteArray conValor(n, '0');
    for (int i = 0; i < Filas.size(); ++i) {
        for (int k = 0; k < n; ++k)
            conValor[k] = SinValor(Filas[i][k]) ? '0' : '1';
        grupos[conValor] << i;
    }
    QList<int> fallidas;
    for (auto g = grupos.constBegin(); g != grupos.constEnd(); ++g) {
        QList<TColumnaLista> columnas;
        QList<int> posiciones;
        for (int k = 0; k < n; ++k) {
            if (g.key()[k] != '1')
                continue;
            // A number column that is 0 in every row of the statement is left to its default:
            // each value left out is one the server need not parse (on PostgreSQL most of the
            // cost of these writes is reading the bound arrays' texts). The first column, the
            // invoice's number, always goes, so a statement never lacks columns.
            const QString& tipo = tipos[k];
            if (k > 0 && numericas[size_t(k)] &&
                std::all_of(g.value().cbegin(), g.value().cend(), [&](int i) { return CeroPorDefecto(Filas[i][k]); }))
                continue;
            // The work tables' number columns are decimals (as every declared float column is
            // on PostgreSQL): numbers go to them as decimals, anything else as a double.
            const bool decimal = tipo == QLatin1String("float8") &&
                                 std::all_of(g.value().cbegin(), g.value().cend(),
                                             [&](int i) { return NumeroLista(Filas[i][k]); });
            columnas << TColumnaLista{Columnas[k], decimal ? QStringLiteral("numeric") : tipo};
            posiciones << k;
        }
        // The group's rows are read where they are held, not copied into a list of their own.
        const QList<int>& grupo = g.value();
        const TFilasLeidas filas{int(grupo.size()), [&](int f, int j) -> const QVariant& {
                                     static const QVariant nulo;
                                     const QVariant& v = Filas[grupo[f]][posiciones[j]];
                                     // A date without value is bound as NULL, as a statement of its
                                     // own binds it.
                                     const bool sinFecha = v.typeId() == QMetaType::QDateTime &&
                                                           !static_cast<const QDateTime*>(v.constData())->isValid();
                                     return sinFecha ? nulo : v;
                                 }};
        // A refused list undoes the rows it had written before the row-by-row writing. The bound
        // list speaks the engine's own dialect: the table by its plain name.
        const bool escrito = InsertarListaEntera(m_general, QStringLiteral("tv_datos_impresion"),
                                                 Tabla.section(QLatin1Char('.'), -1), columnas, filas);
        if (escrito)
            continue;
        for (int i : g.value())
            if (!Grabar(Tabla, Columnas, Filas[i]))
                fallidas << i;
    }
    return fallidas;
}

void TDatosImpresionFactura::ReservarLineasVentana()
{
    // A window's print lines are about its notes' lines (and a few headings): room for them at
    // once spares the run's first window the list's growths, each of which moves every line
    // held so far. Later windows find the room the first left.
    size_t lineas = 0;
    for (const std::vector<TLineaNota>& l : std::as_const(m_lineasVentana))
        lineas += l.size();
    m_lineasPendientes.reserve(lineas + lineas / 2);
}

void TDatosImpresionFactura::GrabarVentana()
{
    QList<const QVariant*> filas;
    for (const TCabecera& h : m_cabecerasPendientes)
        filas << h.Valores.data();
    // An invoice whose header could not be written is left out with its lines.
    QSet<int> sinCabecera;
    for (int i : GrabarFilas(m_cabeceras, NombresCabeceras(), filas))
        sinCabecera.insert(m_cabecerasPendientes[size_t(i)].value(QStringLiteral("NumeroFactura")).toInt());
    QList<const QVariant*> lineas;
    for (const TFilaLinea& l : m_lineasPendientes)
        if (!sinCabecera.contains(l.Fila[lin::NumeroFactura].toInt()))
            lineas << l.Fila.data();
    GrabarFilas(m_lineas, NombresLineas(), lineas);
    m_cabecerasPendientes.clear();
    m_lineasPendientes.clear();
}

// ---- the run ----

namespace
{
// The physical name of a table an option names, and whether it lives on the general database;
// empty when the listing may not read it.
QString TablaPermitida(const QString& Nombre, const char* Normal, const char* Otra, bool& EnGeneral)
{
    EnGeneral = false;
    if (Nombre.isEmpty())
        return QLatin1String(Normal);
    if (Nombre == QLatin1String(Normal) || (Otra && Nombre == QLatin1String(Otra)))
        return Nombre;
    if (!TablaListadoFacturasAutorizada(Nombre))
        return {};
    // A batch-invoicing run's tables live on the general database: named there without it.
    const QString tabla = Nombre.section(QLatin1Char('.'), -1);
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    if (!identificador.match(tabla).hasMatch())
        return {};
    EnGeneral = true;
    return tabla;
}

// A range over a column; the bounds are narrowed to what the column can hold (Maximo), since a
// server compares a bound value as the column's own kind and refuses one that does not fit it
// ("up to 999999999" over a small-integer code means "up to the highest").
void Rango(QStringList& Condiciones, QVariantList& Valores, const char* Columna, qint32 Desde, qint32 Hasta,
           qint32 Maximo = std::numeric_limits<qint32>::max())
{
    const QString c = QLatin1String(Columna);
    const QString rango = QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(c);
    Condiciones << (Desde == 0 ? QStringLiteral("(%1 OR %2 IS NULL)").arg(rango, c) : rango);
    Valores << std::clamp(Desde, -Maximo - 1, Maximo) << std::clamp(Hasta, -Maximo - 1, Maximo);
}
// The work tables are this run's own scratch: they are written in one transaction, committed
// at the end, so that a run pays one durable commit (a disk flush on SQLite) instead of one per
// window or per row. A long run commits once a second at the end of a window, so that the
// general database's write lock (the whole file on SQLite, shared by every workstation) is not
// held for the whole run. The rows written are the same. A transaction the caller has open is
// joined and left to it.
class TLotesEscritura
{
public:
    explicit TLotesEscritura(TSqlConnection& c) : m_c(c), m_propio(!c.InTransaction() && c.BeginTransaction())
    {
        m_abierta.start();
    }
    ~TLotesEscritura() { Cerrar(); }
    TLotesEscritura(const TLotesEscritura&) = delete;
    TLotesEscritura& operator=(const TLotesEscritura&) = delete;
    // After each window; false when it could not be committed.
    bool Siguiente()
    {
        if (!m_propio || m_abierta.elapsed() < kMsPorTransaccion)
            return true;
        const bool ok = m_c.Commit();
        m_propio = m_c.BeginTransaction();
        m_abierta.start();
        return ok;
    }
    // Commits the last window; false when it could not be committed.
    bool Cerrar()
    {
        const bool ok = !m_propio || !m_c.InTransaction() || m_c.Commit();
        m_propio = false;
        return ok;
    }

private:
    static constexpr qint64 kMsPorTransaccion = 1000;
    TSqlConnection& m_c;
    bool m_propio = false;
    QElapsedTimer m_abierta;
};
} // namespace

TResultadoDatosFactura TDatosImpresionFactura::Generar(const TAjustesImpresionFactura& a)
{
    m_facturas = 0;
    m_error.clear();
    m_columnasTablas.clear(); // a table may have changed since the last run
    if (m_cabeceras.isEmpty() && !CrearTablas(QStringLiteral("fFACTLFAC")))
        return TResultadoDatosFactura::Fallido;
    TContexto c(a);
    bool facturaEnGeneral = false, lineasEnGeneral = false;
    c.TablaFactura = TablaPermitida(a.Opciones.TablaFactura, "FACTURA", "FACTURA2", facturaEnGeneral);
    c.Memo = a.Opciones.TablaLAlbaran == QLatin1String("Memo");
    c.TablaLineas = c.Memo ? QStringLiteral("LALBARAN")
                           : TablaPermitida(a.Opciones.TablaLAlbaran, "LALBARAN", nullptr, lineasEnGeneral);
    if (c.TablaFactura.isEmpty() || c.TablaLineas.isEmpty()) {
        m_error = QStringLiteral("¡El listado no puede leer la tabla indicada en sus opciones!");
        MensajeAviso(m_error);
        return TResultadoDatosFactura::Fallido;
    }
    c.ConexionFactura = facturaEnGeneral ? &m_general : &m_empresa;
    c.FacturaEnGeneral = facturaEnGeneral;
    c.ConexionLineas = lineasEnGeneral ? &m_general : &m_empresa;
    bool ok = false;
    c.Porcentaje = a.PorcentajeImportes.trimmed().toInt(&ok);
    if (!ok)
        c.Porcentaje = 100;
    c.Cien = a.PorcentajeImportes == QLatin1String("100");
    c.Ecotasa = ParametroFacturacion(QStringLiteral("TieneImpuestoEcologico")) == QLatin1String("SI");

    // The selection: the typed list, or the ranges, always as bound values.
    QStringList condiciones;
    QVariantList valores;
    if (!a.Lista.isEmpty()) {
        condiciones << QStringLiteral("NumeroFactura IN (") +
                           QStringList(a.Lista.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        for (qint32 n : a.Lista)
            valores << n;
    } else {
        const TRangosListadoFacturas& r = a.Rangos;
        Rango(condiciones, valores, "NumeroFactura", r.DesdeFactura, r.HastaFactura);
        Rango(condiciones, valores, "CodigoCliente", r.DesdeCliente, r.HastaCliente);
        Rango(condiciones, valores, "CodigoAgente", r.DesdeAgente, r.HastaAgente, std::numeric_limits<qint16>::max());
        Rango(condiciones, valores, "CodigoResponsableCuenta", r.DesdeResponsableCuenta, r.HastaResponsableCuenta);
        Rango(condiciones, valores, "CodigoFPago", r.DesdeFPago, r.HastaFPago);
        if (r.DesdeFecha.isValid() && r.HastaFecha.isValid()) {
            condiciones << QStringLiteral("(Fecha >= ? AND Fecha < ?)");
            valores << QDateTime(r.DesdeFecha, QTime(0, 0)) << QDateTime(r.HastaFecha.addDays(1), QTime(0, 0));
        }
    }
    // Each invoice's row keeps only the columns the print data take of it (of FACTURA's 83),
    // their places found once for the answer; the rows come typed as a plain read types them.
    QList<TFila> facturas;
    TFilasTipadas filaFactura(&ColumnasTomadasFactura());
    QString errorFacturas;
    const bool facturasLeidas = ForEachTranslatedRow(
        *c.ConexionFactura,
        QStringLiteral("SELECT * FROM ") + c.TablaFactura + QStringLiteral(" WHERE ") +
            condiciones.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY NumeroFactura"),
        valores,
        [&](const TSqlTypedRow& fila) {
            facturas << filaFactura(fila);
            return true;
        },
        &errorFacturas);
    if (!facturasLeidas) {
        m_error = QStringLiteral("¡No se han podido leer las facturas seleccionadas! Motivo: ") + errorFacturas;
        MensajeAviso(m_error);
        return TResultadoDatosFactura::Fallido;
    }
    const auto noGrabadas = [this] {
        m_error = QStringLiteral("¡No se han podido grabar los datos de impresión de las facturas! Motivo: ") +
                  m_general.LastError();
        MensajeAviso(m_error);
        return TResultadoDatosFactura::Fallido;
    };
    // The session's tables hold what the last run left. They are emptied before the run's
    // transaction: on SQLite emptying many pages inside it would take the file's exclusive lock
    // for the whole run, and the reads of the other connections would wait for it. A table just
    // made holds nothing: emptying it would cost a TRUNCATE (new files, a commit) on PostgreSQL
    // and a transaction of its own on SQLite for no row.
    QStringList vaciar;
    for (const QString& t : {m_cabeceras, m_lineas})
        if (!m_tablasVacias.contains(t))
            vaciar << t;
    m_tablasVacias.clear(); // this run writes them
    if (!vaciar.isEmpty() && !m_general.Catalogue().EmptyTables(vaciar))
        return noGrabadas();
    TLotesEscritura lotes(m_general);
    EscapePulsado = false;
    m_cabecerasPendientes.clear();
    m_lineasPendientes.clear();
    for (int desde = 0; desde < facturas.size(); desde += kFacturasVentana) {
        const QList<TFila> ventana = facturas.mid(desde, kFacturasVentana);
        LeerVentana(c, ventana);
        ReservarLineasVentana();
        for (const TFila& factura : ventana) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (EscapePulsado) {
                m_error = QStringLiteral("Proceso cancelado por el usuario");
                return TResultadoDatosFactura::Cancelado;
            }
            c.Factura = factura;
            if (!EmisionAceptada(a.Emisiones,
                                 Instruccion(Entero(c.Factura, "CodigoCliente"), QStringLiteral("TipoEmisionFactura"))))
                continue;
            if (!Cabecera(c)) {
                // The bills could not be read: an incomplete run is printed only when asked for.
                if (m_facturas > 0 && ImprimirIncompleto && ImprimirIncompleto(m_error)) {
                    GrabarVentana();
                    return lotes.Cerrar() ? TResultadoDatosFactura::Completo : noGrabadas();
                }
                if (m_facturas == 0)
                    MensajeAviso(QStringLiteral("¡No se han podido leer los vencimientos de la factura! Motivo: ") + m_error);
                return TResultadoDatosFactura::Cancelado;
            }
            ++m_facturas;
        }
        GrabarVentana();
        if (!lotes.Siguiente())
            return noGrabadas();
    }
    return lotes.Cerrar() ? TResultadoDatosFactura::Completo : noGrabadas();
}

bool TDatosImpresionFactura::Cabecera(TContexto& c)
{
    const TFila& f = c.Factura;
    const TAjustesImpresionFactura& a = c.Ajustes;
    c.Numero = Entero(f, "NumeroFactura");
    c.Cliente = Entero(f, "CodigoCliente");
    c.Cambio = Numero(f, "Cambio");
    c.Salida.clear();
    c.Mercancias.clear();
    c.DetallarRuta = false;
    TCabecera& h = c.Cabecera;
    h.clear();
    bool ok = false;
    int copias = a.NumeroCopias.trimmed().toInt(&ok);
    h[QStringLiteral("NumeroFactura")] = c.Numero;
    h[QStringLiteral("NumeroCopias")] = ok ? copias : 1;
    h[QStringLiteral("FechaFactura")] = FechaHora(f.value(QStringLiteral("Fecha")));
    const auto operacion = m_fechasOperacion.constFind(c.Numero);
    h[QStringLiteral("FechaOperacion")] =
        operacion != m_fechasOperacion.constEnd()
            ? *operacion
            : m_facturacion.FechaUltimaOperacion(c.Numero, a.Opciones.TablaLAlbaran.isEmpty() ? QString() : a.Opciones.Texto());
    h[QStringLiteral("CodigoCliente")] = c.Cliente;
    for (const char* n : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais", "CIF"})
        h[QLatin1String(n)] = Texto(f, n);
    h[QStringLiteral("Membrete")] = Membrete(f, ParametroGeneral(QStringLiteral("CaracterSeparadorCRLF")));
    c.Cfg = ParametroFacturacion(QStringLiteral("LineasAlternativasFactura"));

    const TFila cliente = Fila(QStringLiteral("CLIENTE"), QStringLiteral("Codigo"), c.Cliente);
    if (!cliente.isEmpty()) {
        if (a.NumeroCopias == QLatin1String("Por Cliente"))
            h[QStringLiteral("NumeroCopias")] = Entero(cliente, "CopiasFactura");
        h[QStringLiteral("CodigoProveedor")] = Texto(cliente, "CodigoProveedor");
        h[QStringLiteral("CodigoImpreso")] =
            Instruccion(c.Cliente, a.ImpresoraIncondicional.startsWith(QLatin1String("PDF")) ? QStringLiteral("ImpresoFacturaEMail")
                                                                                            : QStringLiteral("ImpresoFactura"));
        const QString lineas = Instruccion(c.Cliente, QStringLiteral("LineasAlternativasFactura"));
        if (!lineas.isEmpty() && lineas != QLatin1String("Por Defecto"))
            c.Cfg = lineas;
        const QString ruta = Instruccion(c.Cliente, QStringLiteral("DetallarRutaEnFactura"));
        if (!ruta.isEmpty())
            c.DetallarRuta = ruta == QLatin1String("SI");
    }
    const auto nombre = [&](const char* columna, const char* tabla, const char* campo, const char* destino) {
        const QVariant codigo = f.value(QLatin1String(columna));
        h[QLatin1String(columna)] = codigo;
        h[QLatin1String(destino)] = Texto(Fila(QLatin1String(tabla), QStringLiteral("Codigo"), codigo), campo);
    };
    nombre("CodigoAgente", "AGENTE", "Nombre", "NombreAgente");
    nombre("CodigoResponsableCuenta", "RESPCTA", "Nombre", "NombreResponsableCuenta");
    nombre("CodigoFPago", "FPAGO", "Descripcion", "DescripcionFPago");
    nombre("CodigoMoneda", "MONEDA", "Descripcion", "DescripcionMoneda");
    nombre("CodigoMoneda", "MONEDA", "Abreviatura", "AbreviaturaMoneda");
    if (!a.EnMonedaOriginal) {
        const QVariant base = ParametroGeneral(QStringLiteral("CodigoMonedaBase"));
        const TFila moneda = Fila(QStringLiteral("MONEDA"), QStringLiteral("Codigo"), base.toInt());
        h[QStringLiteral("DescripcionMoneda")] = Texto(moneda, "Descripcion");
        h[QStringLiteral("AbreviaturaMoneda")] = Texto(moneda, "Abreviatura");
    }
    for (const char* n : {"Cambio", "DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial",
                          "PorcentajeRetencionIRPF", "ImporteRetencionIRPF", "NumeroFacturaRectificada"})
        h[QLatin1String(n)] = f.value(QLatin1String(n));
    for (int i = 1; i <= 3; ++i) {
        h[QStringLiteral("PorcentajeIVA%1").arg(i)] = Porcentaje(f.value(QStringLiteral("PorcentajeIVA%1").arg(i)));
        h[QStringLiteral("PorcentajeRgo%1").arg(i)] = Porcentaje(f.value(QStringLiteral("PorcentajeRgo%1").arg(i)));
    }

    // Works lines of the invoice (works edition).
    c.Obras.clear();
    if (TMDFacturacion::EsEdicionObras()) {
        const TSqlResult obras = m_empresa.Execute(
            QStringLiteral("SELECT L.* FROM LFACTROB L INNER JOIN FACTROB F ON F.NumeroFactura = L.NumeroFactura"
                           " WHERE F.NumeroFacturaReal <> 0 AND F.NumeroFacturaReal = ? ORDER BY L.NumeroFactura, L.Linea"),
            {c.Numero});
        const TFilasResultado filaObra(obras);
        for (int i = 0; obras.ok && i < obras.rows.size(); ++i)
            c.Obras << filaObra(i);
        if (!c.Obras.isEmpty())
            h[QStringLiteral("CodigoObra")] = c.Obras.first().value(QStringLiteral("CodigoObra"));
    }

    LeerLineas(c);
    if (!c.Lineas.empty()) {
        const TLineaNota& primera = c.Lineas.front();
        const TFila albaran = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), primera.NumeroAlbaran);
        if (!albaran.isEmpty()) {
            const QVariant transporte = albaran.value(QStringLiteral("CodigoTransporte"));
            h[QStringLiteral("CodigoTransporte")] = transporte;
            h[QStringLiteral("NombreTransporte")] =
                Texto(Fila(QStringLiteral("TRANSPRT"), QStringLiteral("Codigo"), transporte), "Nombre");
            for (const char* n : {"TipoPortes", "SuPedido", "TipoEmbalaje", "Observaciones", "NumeroAlbaran",
                                  "Incoterms", "CodigoDireccionEnvio"})
                h[QLatin1String(n)] = albaran.value(QLatin1String(n));
            const QString observaciones = Texto(albaran, "Observaciones");
            h[QStringLiteral("ObservacionesAlbaran")] =
                TModuloDatos::ExtraerAviso(QStringLiteral("Observaciones de Albarán="), observaciones);
            h[QStringLiteral("ObservacionesFactura")] =
                TModuloDatos::ExtraerAviso(QStringLiteral("Observaciones de Factura="), observaciones);
            h[QStringLiteral("FechaAlbaran")] = FechaHora(albaran.value(QStringLiteral("Fecha")));
            h[QStringLiteral("PrimerNumeroRegistro")] = primera.NumeroRegistro;
        }
    }
    double cantidad = 0, cantidad2 = 0, bultos = 0, neto = 0, bruto = 0, eco = 0;
    QSet<int> albaranes;
    for (const TLineaNota& l : c.Lineas) {
        cantidad += l.Cantidad;
        cantidad2 += l.Cantidad2;
        if (l.NumeroLinea() >= kPrimeraLineaEcotasa)
            eco += l.Importe;
        const int albaran = l.Albaran();
        if (albaranes.contains(albaran))
            continue;
        albaranes.insert(albaran);
        const TFila n = Fila(QStringLiteral("ALBARAN"), QStringLiteral("NumeroAlbaran"), albaran);
        bultos += Numero(n, "NumeroBultos");
        neto += Numero(n, "PesoNeto");
        bruto += Numero(n, "PesoBruto");
    }
    h[QStringLiteral("TotalCantidad")] = cantidad;
    h[QStringLiteral("TotalCantidad2")] = cantidad2;
    h[QStringLiteral("NumeroBultos")] = bultos;
    h[QStringLiteral("PesoNeto")] = neto;
    h[QStringLiteral("PesoBruto")] = bruto;

    ImportesRegla(c);
    if (!Vencimientos(c, Numero(f, "TotalFactura"), Numero(f, "ImporteAnticipo")))
        return false;
    if (c.Ecotasa)
        h[QStringLiteral("TotalImpuestoEco")] = eco;
    h[QStringLiteral("Vueltas")] = TextoANumero(ValorClave(QStringLiteral("Vueltas"), a.DatosCobro));
    h[QStringLiteral("Efectivo")] = TextoANumero(ValorClave(QStringLiteral("Efectivo"), a.DatosCobro));
    h[QStringLiteral("ImporteRetencionObra")] =
        TMDFacturacion::EsEdicionObras() ? m_facturacion.CalculaImporteRetencionObra(c.Numero).ADouble() : 0.0;
    const QString empresaSCRAP = ParametroFacturacion(QStringLiteral("NombreEmpresaSCRAP"));
    h[QStringLiteral("NombreEmpresaSCRAP")] = empresaSCRAP.left(30);
    h[QStringLiteral("NumeroRegistroSCRAP")] = ParametroFacturacion(QStringLiteral("NumeroRegistroSCRAP")).left(30);
    const QString modalidad = ParametroFacturacion(QStringLiteral("ModalidadSCRAP"));
    const double scrap =
        modalidad.isEmpty() ? 0.0 : m_facturacion.CalculaImporteAportacionSCRAP(c.Numero, modalidad).ADouble();
    if (scrap != 0) {
        h[QStringLiteral("ImporteSCRAP")] = scrap;
        h[QStringLiteral("TextoSCRAP")] = TextoSCRAP(empresaSCRAP, scrap);
    }
    if (ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI") && !c.Memo && ValoresTicketBAI) {
        QString id, qr;
        ValoresTicketBAI(c.Numero, id, qr);
        h[QStringLiteral("IdTicketBAI")] = id;
        h[QStringLiteral("QRTicketBAI")] = qr;
        const QStringList partes = PartesIdentificadorTicketBAI(id);
        for (int i = 0; i < partes.size(); ++i)
            h[QStringLiteral("IdTicketBAI%1").arg(i + 1)] = partes[i];
    }
    if (ParametroGeneral(QStringLiteral("TieneSDH")) == QLatin1String("SI")) {
        const TSqlResult qr = m_empresa.Execute(
            QStringLiteral("SELECT Ubicacion FROM DOCUTRON WHERE NombreTabla = ? AND ClaveTabla = ? AND Nombre = ?"),
            {QStringLiteral("FACTURA"), QString::number(c.Numero), QStringLiteral("urlQR")});
        if (qr.ok && !qr.rows.isEmpty())
            h[QStringLiteral("QRSDH")] = qr.rows[0][0].toString();
    }
    GenerarLineas(c);
    if (!c.Mercancias.isEmpty()) {
        QStringList codigos(c.Mercancias.begin(), c.Mercancias.end());
        codigos.removeDuplicates();
        codigos.sort();
        h[QStringLiteral("CodigoMercancia")] = codigos.join(QStringLiteral("\r\n"));
    }
    // Written with the window's (a row that cannot be written is left out; the others print).
    m_cabecerasPendientes.push_back(h);
    m_lineasPendientes.insert(m_lineasPendientes.end(), std::make_move_iterator(c.Salida.begin()),
                              std::make_move_iterator(c.Salida.end()));
    return true;
}

void TDatosImpresionFactura::ImportesRegla(TContexto& c)
{
    const TFila& f = c.Factura;
    const double escala = c.Cien ? 1.0 : c.Porcentaje / 100.0;
    for (const char* n : kImportesReglaA)
        c.Cabecera[QLatin1String(n)] = ImporteReglaA(c.Ajustes.EnMonedaOriginal, escala, c.Cambio, Numero(f, n),
                                                     [this](double cambio, double v) { return AlCambio(cambio, v); });
    c.Cabecera[QStringLiteral("TotalFacturaMonedaBase")] = AlCambio(c.Cambio, Numero(f, "TotalFactura") * escala);
}

bool TDatosImpresionFactura::Vencimientos(TContexto& c, double TotalFactura, double Anticipo)
{
    const TFila& f = c.Factura;
    TCabecera& h = c.Cabecera;
    const bool provisional = c.Ajustes.Opciones.Provisional;
    const TFila fpago = Fila(QStringLiteral("FPAGO"), QStringLiteral("Codigo"), f.value(QStringLiteral("CodigoFPago")));
    if (fpago.isEmpty())
        return true;
    const QString d = Texto(fpago, "DomiciliacionFactura");
    const QString v = provisional ? QStringLiteral("NO") : Texto(fpago, "VencimientosFactura");
    if (d == QLatin1String("SI")) {
        // Many invoices name one bank branch: each branch is read once a run.
        const QString entidad = Texto(f, "CodigoEntidad"), sucursal = Texto(f, "CodigoSucursal");
        const QString clave = entidad + QLatin1Char('|') + sucursal;
        auto leida = m_sucursales.constFind(clave);
        if (leida == m_sucursales.constEnd()) {
            const TSqlResult e = m_empresa.Execute(
                QStringLiteral("SELECT NombreEntidad, NombreSucursal, Poblacion FROM ENTIDAD WHERE CodigoEntidad = ? AND CodigoSucursal = ?"),
                {entidad, sucursal});
            leida = m_sucursales.insert(clave, e.ok && !e.rows.isEmpty() ? QVariantList(e.rows[0].begin(), e.rows[0].end())
                                                                        : QVariantList());
        }
        if (!leida->isEmpty()) {
            h[QStringLiteral("NombreEntidad")] = leida->at(0);
            h[QStringLiteral("NombreSucursal")] = leida->at(1);
            h[QStringLiteral("PoblacionSucursal")] = leida->at(2);
        }
        for (const char* n : {"CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta", "CodigoIBAN", "CodigoSWIFT"})
            h[QLatin1String(n)] = Texto(f, n);
    }
    if (provisional || (v != QLatin1String("SI") && d != QLatin1String("I")))
        return true;
    QString tabla;
    bool enPagos = false;
    if (!TablaEfectos(c, f, tabla, enPagos))
        return false;
    QList<TFila> filas;
    const auto leidos = m_efectos.constFind(c.Numero);
    if (leidos != m_efectos.constEnd()) {
        if (!leidos->Ok) {
            m_error = leidos->Error;
            return false;
        }
        filas = leidos->Filas;
    } else {
        const auto ejercicio = m_ejercicios.constFind(c.Numero);
        const TSqlResult efectos = m_empresa.Execute(
            QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? AND ") +
                (enPagos ? QStringLiteral("NumeroOrden >= 100") : QStringLiteral("NumeroOrden < 100")) +
                QStringLiteral(" ORDER BY NumeroOrden"),
            {ejercicio != m_ejercicios.constEnd() ? *ejercicio
                                                  : m_facturacion.GetEjercicio(FechaHora(f.value(QStringLiteral("Fecha")))),
             c.Numero});
        if (!efectos.ok) {
            m_error = efectos.error;
            return false;
        }
        const TFilasResultado filaEfecto(efectos);
        for (int i = 0; i < efectos.rows.size(); ++i)
            filas << filaEfecto(i);
    }
    if (d == QLatin1String("I") && !filas.isEmpty()) {
        const TFila banco = Fila(QStringLiteral("BANCO"), QStringLiteral("Codigo"), filas.first().value(QStringLiteral("CodigoBanco")));
        const char* const origen[] = {"Nombre", "Sucursal", "CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta", "CodigoIBAN", "CodigoSWIFT"};
        const char* const destino[] = {"NombreEntidad", "NombreSucursal", "CodigoEntidad", "CodigoSucursal", "DigitosControl", "NumeroCuenta", "CodigoIBAN", "CodigoSWIFT"};
        for (int i = 0; i < 8; ++i)
            h[QLatin1String(destino[i])] = Texto(banco, origen[i]);
    }
    if (v != QLatin1String("SI"))
        return true;
    const double escala = c.Cien ? 1.0 : c.Porcentaje / 100.0;
    const auto reglaB = [&](double importe) {
        return ImporteReglaA(c.Ajustes.EnMonedaOriginal, escala, c.Cambio, importe,
                             [this](double cambio, double x) { return AlCambio(cambio, x); });
    };
    TImporte suma;
    for (int n = 1; n <= std::min<int>(filas.size(), kVencimientos); ++n) {
        const TFila& e = filas[n - 1];
        const double importe = reglaB(Numero(e, "Importe"));
        if (n < kVencimientos) {
            h[QStringLiteral("CodigoBanco")] = e.value(QStringLiteral("CodigoBanco"));
            suma += TImporte::DeDouble(importe);
        }
        h[QStringLiteral("FechaVto%1").arg(n)] = FechaCorta(e.value(QStringLiteral("FechaVencimiento")));
        h[QStringLiteral("ImporteVto%1").arg(n)] = importe;
    }
    if (filas.size() > kVencimientos) {
        // The remainder in the last slot, scaled and converted like the bills it stands for.
        h[QStringLiteral("FechaVto%1").arg(kVencimientos)] =
            QStringLiteral(" + %1 Vto(s)").arg(filas.size() - (kVencimientos - 1));
        h[QStringLiteral("ImporteVto%1").arg(kVencimientos)] =
            (TImporte::DeDouble(reglaB(TotalFactura - Anticipo)) - suma).ADouble();
    }
    if (enPagos)
        for (int n = 1; n <= kVencimientos; ++n) {
            const QString col = QStringLiteral("ImporteVto%1").arg(n);
            const double x = h.value(col).toDouble();
            h[col] = x == 0 ? 0.0 : -x;
        }
    return true;
}
