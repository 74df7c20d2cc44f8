/*
 * Creates supplier quotes, or adds lines to an existing one, from material requests or from
 * production: work-order units and external operations. ImportarSolicitudes and ImportarProduccion
 * follow the same path: they check the petition, open a transaction, create the header if
 * NumeroOferta is 0, write the lines and finish in Terminar, which sets the quote's state and
 * commits. TCabecera carries the header's data from step to step, so the header must be read or
 * created before a line is numbered or built. A failure after the transaction opens marks it
 * failed and returns the reason in the result.
 */
#include "purchasing/orders/ImportacionOfertaP.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "purchasing/orders/NumeracionCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "sales/engine/FacturacionComun.h"
#include "stock/TMDAlmacen.h"



// The header while an import runs. Fila is the row that CrearCabecera inserts; the other fields
// are what the lines need. For an existing quote LeerCabecera fills just those fields, and Fila
// stays empty because the header row is not rewritten.
struct TImportacionOfertaP::TCabecera
{
    QVariantMap Fila; // the header's columns as written
    int Numero = 0, Proveedor = 0, Moneda = 0;
    double Cambio = 1;
    QDateTime Fecha, FechaValidez;
    QString NuestraReferencia, ModalidadIVA;
};

namespace
{
TResultadoImportacionOfP Fallo(const QString& Motivo)
{
    TResultadoImportacionOfP r;
    r.Error = Motivo;
    return r;
}

const QString kProveedorDistinto = QStringLiteral("¡El Código de Proveedor debe ser igual al del registro existente!");

// The units of a work order a quote may take, by kind.
struct TTablaUnidades
{
    const char *Tabla, *Codigo, *Prefijo;
};

// Every kind other than UnidadesComerciales gets the external units' table, so Operacion must be
// dealt with before calling this. The names are placed in the text of the SQL statements, which is
// why they are fixed literals.
TTablaUnidades TablaUnidades(TTipoProduccionOfP Tipo)
{
    return Tipo == TTipoProduccionOfP::UnidadesComerciales ? TTablaUnidades{"UDADCOM", "CodigoArticulo", "UC:"}
                                                           : TTablaUnidades{"UDADEXT", "CodigoOperacion", "UE:"};
}

// The first row as a map by column name. An empty map means either a failed query or no row, and
// callers test just for that.
QVariantMap FilaDe(const TSqlResult& r)
{
    return r.ok && !r.rows.isEmpty() ? FilasAMapas(r).value(0) : QVariantMap();
}

} // namespace

TImportacionOfertaP::TImportacionOfertaP(TXOQDatabase* Database, TMDOfProveedor* Ofertas, TMDAlmacen* Almacen)
    : m_db(Database), m_ofertas(Ofertas), m_almacen(Almacen)
{
}

// Without series the petition's Serie is not looked up, and the default TSerieOfertaP is used for
// payment and VAT.
bool TImportacionOfertaP::UsaSeries()
{
    return m_ofertas->Parametro(QStringLiteral("Series")).toString().trimmed() == QLatin1String("SI");
}

// 0 means that there is no series: MIN over an empty table still returns one row, whose null
// converts to 0.
qint64 TImportacionOfertaP::PrimeraSerie()
{
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT MIN(Codigo) FROM SERIE"));
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toLongLong() : 0;
}

bool TImportacionOfertaP::LeerSerie(qint64 Codigo, TSerieOfertaP& Serie)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Codigo, FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"), {Codigo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    Serie.Codigo = Codigo;
    Serie.FormaPago = r.rows[0][1].toInt();
    Serie.ModalidadIVA = TextoValorRecortado(r.rows[0][2]);
    return true;
}

// Looks at the limit date of the first chosen line's request. No limit date, or one equal to the
// reception date, is in time. ImportarSolicitudes does not call this, so a late reception does not
// stop the import by itself.
bool TImportacionOfertaP::FueraDePlazo(const TPeticionImportacionSolicitudes& p)
{
    if (p.Lineas.isEmpty())
        return false;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT FechaLimite FROM SOLICTD WHERE NumeroSolicitud = ?"), {p.Lineas.first().Numero});
    if (!r.ok || r.rows.isEmpty() || r.rows[0][0].isNull())
        return false;
    const QDateTime limite = SqlDateTimeArgument(r.rows[0][0]);
    return limite.isValid() && limite < p.FechaRecepcion;
}

// Reads from an existing quote what its new lines need. A failed query returns the database's
// error, and a missing quote its own message.
bool TImportacionOfertaP::LeerCabecera(int NumeroOferta, TCabecera& c, QString& Error)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoProveedor, CodigoMoneda, Cambio, Fecha, FechaValidez, NuestraReferencia FROM "
                       "OFERTAP WHERE NumeroOferta = ?"),
        {NumeroOferta});
    if (!r.ok || r.rows.isEmpty()) {
        Error = r.ok ? QStringLiteral("¡No existe la Oferta %1!").arg(NumeroOferta) : r.error;
        return false;
    }
    const auto& f = r.rows[0];
    c.Numero = NumeroOferta;
    c.Proveedor = f[0].toInt();
    c.Moneda = f[1].toInt();
    // A null exchange rate counts as 1, the same value a new header starts with.
    c.Cambio = f[2].isNull() ? 1 : NumeroValor(f[2]);
    c.Fecha = SqlDateTimeArgument(f[3]);
    c.FechaValidez = SqlDateTimeArgument(f[4]);
    c.NuestraReferencia = TextoValorRecortado(f[5]);
    return true;
}

void TImportacionOfertaP::DatosProveedor(TCabecera& c, const TSerieOfertaP& Serie)
{
    TSqlConnection& con = m_db->Conexion();
    const QVariantMap p = FilaDe(con.Execute(
        QStringLiteral("SELECT CodigoTransporte, CodigoFPago, Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, "
                       "Provincia, Pais, TipoPortes, DtoPPago, RgoFinanciacion, DtoComercial, CodigoMoneda, "
                       "CodigoDireccionRecepcion FROM PROVEEDR WHERE Codigo = ?"),
        {c.Proveedor}));
    // Written first so that the row has an exchange rate even when the supplier is not found;
    // otherwise it is replaced at the end with the rate of the supplier's currency.
    PonerCampo(c.Fila, QStringLiteral("Cambio"), c.Cambio);
    if (p.isEmpty())
        return;
    for (const char* campo : {"CodigoTransporte", "Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
                              "Provincia", "Pais", "DtoPPago", "RgoFinanciacion", "DtoComercial", "CodigoMoneda",
                              "CodigoDireccionRecepcion"})
        PonerCampo(c.Fila, QLatin1String(campo), Campo(p, QLatin1String(campo)));
    // The series' payment method goes before the supplier's; 0 means that the series sets none.
    PonerCampo(c.Fila, QStringLiteral("CodigoFPago"),
                  Serie.FormaPago != 0 ? QVariant(Serie.FormaPago) : Campo(p, QStringLiteral("CodigoFPago")));
    // A supplier with no carriage type takes the general one from the purchasing parameters.
    QString portes = TextoValorRecortado(Campo(p, QStringLiteral("TipoPortes")));
    if (portes.isEmpty())
        portes = TextoValorRecortado(ParametroCompras(con, "PARACCOM", QStringLiteral("TipoPortes")));
    PonerCampo(c.Fila, QStringLiteral("TipoPortes"), portes);
    c.Moneda = Campo(p, QStringLiteral("CodigoMoneda")).toInt();
    const TSqlResult m = con.Execute(QStringLiteral("SELECT Cambio FROM MONEDA WHERE Codigo = ?"), {c.Moneda});
    // A currency that is missing or has no rate counts as 1.
    c.Cambio = m.ok && !m.rows.isEmpty() && !m.rows[0][0].isNull() ? NumeroValor(m.rows[0][0]) : 1;
    PonerCampo(c.Fila, QStringLiteral("Cambio"), c.Cambio);
}

// Inserts the header under a new number and leaves that number in c.Numero, where the lines take
// it from. It runs inside the caller's transaction, and on false the caller must mark that
// transaction failed.
bool TImportacionOfertaP::CrearCabecera(TCabecera& c, qint64 Serie, QString& Error)
{
    PonerCampo(c.Fila, QStringLiteral("Fecha"), c.Fecha);
    PonerCampo(c.Fila, QStringLiteral("FechaValidez"), c.FechaValidez.isValid() ? QVariant(c.FechaValidez) : QVariant());
    PonerCampo(c.Fila, QStringLiteral("CodigoProveedor"), c.Proveedor);
    PonerCampo(c.Fila, QStringLiteral("NuestraReferencia"), c.NuestraReferencia);
    PonerCampo(c.Fila, QStringLiteral("EstadoGlobal"), QStringLiteral("Ofertada"));
    TSqlConnection& con = m_db->Conexion();
    const QStringList columnas = ColumnasDeTabla(con, QStringLiteral("OFERTAP"));
    // A number another user took meanwhile: the next one, a few times.
    for (int intento = 0; intento < 5; ++intento) {
        bool errorNumero = false;
        const qint64 numero = m_ofertas->NuevoNumeroOferta(Serie, &errorNumero);
        // A read that failed and a number that is not positive are told apart by their messages;
        // neither is tried again.
        if (errorNumero || numero <= 0) {
            Error = errorNumero ? QStringLiteral("¡No ha sido posible leer los números de las ofertas!")
                                : QStringLiteral("¡ No existe la Serie !");
            return false;
        }
        c.Numero = int(numero);
        PonerCampo(c.Fila, QStringLiteral("NumeroOferta"), c.Numero);
        // Each attempt has its own save point, so a refused insert is undone alone and the next
        // number can be tried in the same transaction. If 120 has been taken, its insert fails
        // with a duplicate key and a new number is asked for.
        TPuntoGuardado punto(m_db);
        const TSqlResult r = InsertarFilaResultado(con, QStringLiteral("OFERTAP"), columnas, c.Fila);
        if (r.ok)
            return punto.Confirmar();
        punto.Fallar();
        // Only a duplicate key is worth another attempt; another error would come back with the
        // next number too.
        if (r.category != TSqlErrorCategory::DuplicateKey) {
            Error = r.error;
            return false;
        }
    }
    Error = QStringLiteral("¡ El registro ya existe !");
    return false;
}

int TImportacionOfertaP::SiguienteLinea(int NumeroOferta)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT COALESCE(MAX(Linea), 0) FROM LOFERTAP WHERE NumeroOferta = ?"), {NumeroOferta});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() + 1 : 1;
}

bool TImportacionOfertaP::EscribirLinea(const QVariantMap& Linea, QString& Error)
{
    // The table's columns are read for the first line and kept in the object, so later lines and
    // imports do not ask for them again.
    if (m_columnasLineas.isEmpty())
        m_columnasLineas = ColumnasDeTabla(m_db->Conexion(), QStringLiteral("LOFERTAP"));
    const TSqlResult r = InsertarFilaResultado(m_db->Conexion(), QStringLiteral("LOFERTAP"), m_columnasLineas, Linea);
    if (r.ok)
        return true;
    Error = r.category == TSqlErrorCategory::DuplicateKey
                ? QStringLiteral("¡ La línea %1 de la oferta ya existe !").arg(Campo(Linea, QStringLiteral("Linea")).toInt())
                : r.error;
    return false;
}

QVariantMap TImportacionOfertaP::LineaNueva(const TCabecera& c, int Linea)
{
    // What every quote line takes from its header, as a new line does.
    QVariantMap l;
    PonerCampo(l, QStringLiteral("NumeroOferta"), c.Numero);
    PonerCampo(l, QStringLiteral("Linea"), Linea);
    PonerCampo(l, QStringLiteral("CodigoProveedor"), c.Proveedor);
    PonerCampo(l, QStringLiteral("FechaOferta"), c.Fecha);
    // An invalid date is written as null, as in the header.
    PonerCampo(l, QStringLiteral("FechaValidez"), c.FechaValidez.isValid() ? QVariant(c.FechaValidez) : QVariant());
    // The line takes at most 20 characters of the reference; the header's copy is not cut here.
    PonerCampo(l, QStringLiteral("NuestraReferencia"), c.NuestraReferencia.left(20));
    PonerCampo(l, QStringLiteral("Estado"), QStringLiteral("Ofertada"));
    return l;
}

// Common end of both imports. The quote's state is set after its lines are written and before the
// commit, so a state that cannot be set takes the header and the lines back with it.
TResultadoImportacionOfP TImportacionOfertaP::Terminar(TTransaccion& t, int NumeroOferta, int Lineas)
{
    if (!m_ofertas->AsignaEstadoOferta(NumeroOferta)) {
        t.Fallar();
        return Fallo(QStringLiteral("¡ El estado de la oferta no ha sido actualizado !"));
    }
    if (!t.Confirmar())
        return Fallo(kTransaccionIncompleta);
    TResultadoImportacionOfP r;
    r.Ok = true;
    r.NumeroOferta = NumeroOferta;
    r.Lineas = Lineas;
    return r;
}

// Imports the chosen request lines into one quote. The checks come first and return before a
// transaction exists; then the header, the lines with the state of each request line, and finally
// the states of the requests.
TResultadoImportacionOfP TImportacionOfertaP::ImportarSolicitudes(const TPeticionImportacionSolicitudes& p)
{
    if (p.Lineas.isEmpty())
        return Fallo(QStringLiteral("No se ha seleccionado ninguna línea de solicitud."));
    TSqlConnection& con = m_db->Conexion();
    // Every chosen line must be of one supplier: the one of the quote shown, or of the first
    // request for a new quote.
    QList<int> solicitudes;
    for (const TLineaSeleccionOfP& l : p.Lineas)
        if (!solicitudes.contains(l.Numero))
            solicitudes << l.Numero;
    const QVariantMap primera = FilaDe(con.Execute(
        QStringLiteral("SELECT NumeroSolicitud, CodigoProveedor, NuestraReferencia, CodigoTransporte, TipoPortes, "
                       "CodigoFPago, CodigoDireccionRecepcion, Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, "
                       "Provincia, Pais FROM SOLICTD WHERE NumeroSolicitud = ?"),
        {solicitudes.first()}));
    if (primera.isEmpty())
        return Fallo(QStringLiteral("¡No existe la Solicitud %1!").arg(solicitudes.first()));
    TCabecera c;
    QString error;
    if (p.NumeroOferta != 0 && !LeerCabecera(p.NumeroOferta, c, error))
        return Fallo(error);
    const int proveedor = p.NumeroOferta != 0 ? c.Proveedor : Campo(primera, QStringLiteral("CodigoProveedor")).toInt();
    // The first request is checked as well, since with an existing quote the supplier to match is
    // the quote's and not the request's.
    for (int solicitud : solicitudes) {
        const TSqlResult r = con.Execute(QStringLiteral("SELECT CodigoProveedor FROM SOLICTD WHERE NumeroSolicitud = ?"),
                                         {solicitud});
        if (!r.ok)
            return Fallo(r.error);
        if (r.rows.isEmpty())
            return Fallo(QStringLiteral("¡No existe la Solicitud %1!").arg(solicitud));
        if (r.rows[0][0].toInt() != proveedor)
            return Fallo(p.NumeroOferta != 0 ? kProveedorDistinto
                                             : QStringLiteral("¡Las solicitudes elegidas son de proveedores distintos!"));
    }
    TSerieOfertaP serie;
    // An existing quote does not read a series, so serie keeps its defaults.
    if (p.NumeroOferta == 0 && UsaSeries() && !LeerSerie(p.Serie, serie))
        return Fallo(QStringLiteral("¡ No existe la Serie !"));
    c.ModalidadIVA = serie.ModalidadIVA;

    TTransaccion t(m_db);
    if (p.NumeroOferta == 0) {
        c.Proveedor = proveedor;
        c.Fecha = p.FechaRecepcion;
        c.FechaValidez = p.FechaValidez;
        c.NuestraReferencia = TextoValorRecortado(Campo(primera, QStringLiteral("NuestraReferencia")));
        const QStringList deSolicitud = {"CodigoTransporte", "TipoPortes", "CodigoFPago", "CodigoDireccionRecepcion",
                                         "Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
                                         "Provincia", "Pais"};
        for (const QString& campo : deSolicitud)
            PonerCampo(c.Fila, campo, Campo(primera, campo));
        // DatosProveedor sets this again, but it returns early when the supplier is not found, and
        // then this value is the one that stays.
        if (serie.FormaPago != 0)
            PonerCampo(c.Fila, QStringLiteral("CodigoFPago"), serie.FormaPago);
        DatosProveedor(c, serie);
        // The request's address prevails over the supplier's.
        for (const QString& campo : deSolicitud.mid(3))
            PonerCampo(c.Fila, campo, Campo(primera, campo));
        if (!CrearCabecera(c, p.Serie, error)) {
            t.Fallar();
            return Fallo(error);
        }
    }
    // Needs c.Numero, which comes from LeerCabecera for an existing quote and from CrearCabecera
    // for a new one.
    int linea = SiguienteLinea(c.Numero);
    int escritas = 0;
    for (int i = 0; i < p.Lineas.size(); ++i) {
        const TLineaSeleccionOfP& s = p.Lineas[i];
        if (PuntoControl)
            PuntoControl(i);
        const QVariantMap origen = FilaDe(con.Execute(
            QStringLiteral("SELECT CodigoArticulo, Version, FechaEntrega, Descripcion, DescripcionAmpliada, "
                           "UnidadMedida, Destino FROM LSOLICTD WHERE NumeroSolicitud = ? AND Linea = ?"),
            {s.Numero, s.Linea}));
        // A request line that no longer exists is passed over without using up a line number:
        // three chosen lines with the second missing are written as 1 and 2 in a new quote, and
        // the result counts 2.
        if (origen.isEmpty())
            continue;
        const QString articulo = TextoValorRecortado(Campo(origen, QStringLiteral("CodigoArticulo")));
        QVariantMap l = LineaNueva(c, linea);
        for (const char* campo : {"CodigoArticulo", "Version", "FechaEntrega", "Descripcion", "DescripcionAmpliada",
                                  "Destino"})
            PonerCampo(l, QLatin1String(campo), Campo(origen, QLatin1String(campo)));
        // The quote line's unit holds 5 characters, the request line's 10.
        PonerCampo(l, QStringLiteral("UnidadMedida"), TextoValorRecortado(Campo(origen, QStringLiteral("UnidadMedida"))).left(5));
        // The quantity is the one given in the selection; the request line's own quantity is not
        // read.
        PonerCampo(l, QStringLiteral("Cantidad"), s.Cantidad);
        // The second quantity is filled only for articles with an alternative purchase unit,
        // converted from the same quantity.
        if (m_almacen->TieneUnidadAlternativa(articulo, QStringLiteral("Compra")))
            PonerCampo(l, QStringLiteral("Cantidad2"),
                     m_almacen->ConvertirCantidad(s.Cantidad, articulo, QStringLiteral("CompraAMedida")));
        double precio = 0, dto[3] = {0, 0, 0};
        // The supplier's conditions for this article, date and quantity: the price comes first in
        // the list and the three discounts after it, hence d + 1 below. An empty list leaves price
        // and discounts at 0.
        const QVariantList rango = m_almacen->MirarEspecificacionRangoProveedor(c.Proveedor, articulo, c.Fecha,
                                                                                s.Cantidad, c.Cambio).toList();
        if (!rango.isEmpty()) {
            precio = NumeroValor(rango.value(0));
            for (int d = 0; d < 3; ++d)
                dto[d] = NumeroValor(rango.value(d + 1));
        }
        PonerCampo(l, QStringLiteral("Precio"), precio);
        PonerCampo(l, QStringLiteral("Dto1"), dto[0]);
        PonerCampo(l, QStringLiteral("Dto2"), dto[1]);
        PonerCampo(l, QStringLiteral("Dto3"), dto[2]);
        // Calculated from the same quantity, price and discounts written above, in the header's
        // currency.
        PonerCampo(l, QStringLiteral("Importe"),
                 m_almacen->CalculaImporteLinea(s.Cantidad, precio, dto[0], dto[1], dto[2], c.Moneda).ADouble());
        PonerCampo(l, QStringLiteral("PorcentajeIVA"), m_almacen->PorcentajeIVACompra(c.Proveedor, articulo, c.ModalidadIVA));
        PonerCampo(l, QStringLiteral("PorcentajeRgo"), m_almacen->PorcentajeRgoCompra(c.Proveedor, articulo, c.ModalidadIVA));
        // Keeps on the quote line which request line it came from.
        PonerCampo(l, QStringLiteral("NumeroSolicitud"), s.Numero);
        PonerCampo(l, QStringLiteral("LineaSolicitud"), s.Linea);
        if (!EscribirLinea(l, error)) {
            t.Fallar();
            return Fallo(error);
        }
        // Written in the same transaction as the quote line, so a later failure takes back both
        // the line and the new state.
        const TSqlResult e = con.Execute(
            QStringLiteral("UPDATE LSOLICTD SET Estado = ? WHERE NumeroSolicitud = ? AND Linea = ?"),
            {s.Estado, s.Numero, s.Linea});
        if (!e.ok) {
            t.Fallar();
            return Fallo(QStringLiteral("¡ El estado de la solicitud no ha sido actualizado !"));
        }
        ++linea;
        ++escritas;
    }
    // Done after the loop, when the states of the request lines are already written, and once per
    // request however many of its lines were chosen.
    for (int solicitud : solicitudes)
        if (!m_ofertas->AsignaEstadoSolicitud(solicitud)) {
            t.Fallar();
            return Fallo(QStringLiteral("¡ El estado de la solicitud no ha sido actualizado !"));
        }
    return Terminar(t, c.Numero, escritas);
}

// Units of open work orders that no purchase-order line names as its destination yet. The text
// compared is prefix, order, slash and unit, such as "UC:15/2"; ImportarProduccion builds the same
// text for a line's Destino, so both must change together.
QList<TUnidadOrdenOfP> TImportacionOfertaP::UnidadesOrden(TTipoProduccionOfP Tipo, bool* Ok)
{
    const TTablaUnidades u = TablaUnidades(Tipo);
    // NOT EXISTS rather than NOT IN: a purchase-order line without a destination must not hide
    // every unit.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT U.NumeroOrden, U.Unidad, U.%2, U.Descripcion, U.Cantidad, U.CodigoProveedor FROM %1 U "
                       "JOIN ORDENF O ON O.NumeroOrden = U.NumeroOrden WHERE O.Situacion = ? AND NOT EXISTS (SELECT 1 "
                       "FROM LPEDIDOC P WHERE P.Destino = '%3' || CAST(U.NumeroOrden AS VARCHAR) || '/' || U.Unidad) "
                       "ORDER BY U.NumeroOrden, U.Unidad")
            .arg(QLatin1String(u.Tabla), QLatin1String(u.Codigo), QLatin1String(u.Prefijo)),
        {QStringLiteral("Abierta")});
    // Lets the caller tell a failed query from an empty list, since both return no units.
    if (Ok)
        *Ok = r.ok;
    QList<TUnidadOrdenOfP> unidades;
    if (!r.ok)
        return unidades;
    for (const auto& f : r.rows)
        unidades << TUnidadOrdenOfP{f[0].toInt(),       TextoValorRecortado(f[1]), TextoValorRecortado(f[2]),
                                    TextoValorRecortado(f[3]), NumeroValor(f[4]),        f[5].toInt()};
    return unidades;
}

// For an external operation CodigoProceso is read as the supplier's number. The result is 0 when
// the operation is not found, is not external or its code is not a number.
int TImportacionOfertaP::ProveedorOperacion(const TOperacionRutaOfP& o)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoProceso FROM OPERCION WHERE CodigoArticulo = ? AND CodigoRuta = ? AND "
                       "NumeroOperacion = ? AND TipoOperacion = ?"),
        {o.CodigoArticulo, o.CodigoRuta, o.NumeroOperacion, QStringLiteral("Externa")});
    return r.ok && !r.rows.isEmpty() ? TextoValorRecortado(r.rows[0][0]).toInt() : 0;
}

// Imports one external operation or a set of work-order units. The content of the lines is first
// gathered in a list and then written by a loop common to both kinds; no request is linked or
// changed.
TResultadoImportacionOfP TImportacionOfertaP::ImportarProduccion(const TPeticionImportacionProduccion& p)
{
    TSqlConnection& con = m_db->Conexion();
    const bool operacion = p.Tipo == TTipoProduccionOfP::Operacion;
    if (!operacion && p.Unidades.isEmpty())
        return Fallo(QStringLiteral("No se ha seleccionado ninguna unidad."));
    TCabecera c;
    QString error;
    if (p.NumeroOferta != 0 && !LeerCabecera(p.NumeroOferta, c, error))
        return Fallo(error);
    const int proveedor = p.NumeroOferta != 0 ? c.Proveedor : p.CodigoProveedor;
    TSeleccionLineasOfP consulta(con, TTipoSeleccionOfP::Ofertas);
    if (!consulta.ExisteProveedor(p.NumeroOferta != 0 ? c.Proveedor : p.CodigoProveedor))
        return Fallo(QStringLiteral("¡No existe el proveedor!"));
    QVariantMap operacionRuta;
    if (operacion) {
        // The operation must exist and be external; its description is kept for the line.
        operacionRuta = FilaDe(con.Execute(
            QStringLiteral("SELECT Descripcion, DescripcionAmpliada FROM OPERCION WHERE CodigoArticulo = ? AND "
                           "CodigoRuta = ? AND NumeroOperacion = ? AND TipoOperacion = ?"),
            {p.Operacion.CodigoArticulo, p.Operacion.CodigoRuta, p.Operacion.NumeroOperacion,
             QStringLiteral("Externa")}));
        if (operacionRuta.isEmpty())
            return Fallo(QStringLiteral("¡No existe la operación exterior!"));
    }
    TSerieOfertaP serie;
    if (p.NumeroOferta == 0 && UsaSeries() && !LeerSerie(p.Serie, serie))
        return Fallo(QStringLiteral("¡ No existe la Serie !"));

    TTransaccion t(m_db);
    if (p.NumeroOferta == 0) {
        c.Proveedor = proveedor;
        // A new quote from production is dated today at midnight and has no validity date, so that
        // column is written as null.
        c.Fecha = QDateTime(Reloj::Hoy(), QTime(0, 0));
        DatosProveedor(c, serie);
        if (!CrearCabecera(c, p.Serie, error)) {
            t.Fallar();
            return Fallo(error);
        }
    }
    // The rows the quote line takes from what it names, as the line completion fills them.
    QList<QVariantMap> lineas;
    if (operacion) {
        QVariantMap l;
        // Article A1, routing R2 and operation 30 give "RU:A1/R2/30", the form that
        // TEspecificacionesOfertaP::OperacionDeDestino takes apart again.
        PonerCampo(l, QStringLiteral("Destino"), QStringLiteral("RU:%1/%2/%3")
                                                .arg(p.Operacion.CodigoArticulo, p.Operacion.CodigoRuta)
                                                .arg(p.Operacion.NumeroOperacion));
        PonerCampo(l, QStringLiteral("Descripcion"), Campo(operacionRuta, QStringLiteral("Descripcion")));
        PonerCampo(l, QStringLiteral("DescripcionAmpliada"), Campo(operacionRuta, QStringLiteral("Descripcion")));
        lineas << l;
    } else {
        const TTablaUnidades u = TablaUnidades(p.Tipo);
        for (const TUnidadOrdenOfP& unidad : p.Unidades) {
            // The unit is read again here, so the line takes its description, quantity and date
            // from the database and not from the list the user chose from.
            const QVariantMap fila = FilaDe(con.Execute(
                QStringLiteral("SELECT %2, Descripcion, Cantidad, FechaFinal FROM %1 WHERE NumeroOrden = ? AND "
                               "Unidad = ?")
                    .arg(QLatin1String(u.Tabla), QLatin1String(u.Codigo)),
                {unidad.NumeroOrden, unidad.Unidad}));
            // Unlike a missing request line, a missing unit stops the whole import, and a header
            // just created goes back with it.
            if (fila.isEmpty()) {
                t.Fallar();
                return Fallo(p.Tipo == TTipoProduccionOfP::UnidadesComerciales
                                 ? QStringLiteral("¡No existe la Unidad Comercial!")
                                 : QStringLiteral("¡No existe la Unidad Externa!"));
            }
            const QString codigo = QLatin1String(u.Prefijo) + QString::number(unidad.NumeroOrden) + QLatin1Char('/') +
                                   unidad.Unidad;
            // External units have no article: UE unit 2 of order 15 is written with "UE:15/2" as
            // both its article and its destination. A commercial unit with an empty article is
            // treated the same way.
            const QString articulo = p.Tipo == TTipoProduccionOfP::UnidadesComerciales
                                         ? TextoValorRecortado(Campo(fila, QStringLiteral("CodigoArticulo")))
                                         : QString();
            QVariantMap l;
            PonerCampo(l, QStringLiteral("CodigoArticulo"), articulo.isEmpty() ? codigo : articulo);
            PonerCampo(l, QStringLiteral("Destino"), codigo);
            PonerCampo(l, QStringLiteral("Descripcion"), Campo(fila, QStringLiteral("Descripcion")));
            PonerCampo(l, QStringLiteral("Cantidad"), NumeroValor(Campo(fila, QStringLiteral("Cantidad"))));
            PonerCampo(l, QStringLiteral("FechaEntrega"), Campo(fila, QStringLiteral("FechaFinal")));
            lineas << l;
        }
    }
    int linea = SiguienteLinea(c.Numero);
    for (int i = 0; i < lineas.size(); ++i) {
        if (PuntoControl)
            PuntoControl(i);
        QVariantMap l = LineaNueva(c, linea++);
        // The header's values go in first and the gathered ones on top, since insert replaces a
        // value that has the same key. The keys were already made by PonerCampo, so they are
        // copied as they are.
        for (auto v = lineas[i].cbegin(); v != lineas[i].cend(); ++v)
            l.insert(v.key(), v.value());
        // Lines from production enter at zero price, discounts and amount; the supplier's
        // conditions are not looked up as they are for requests.
        for (const char* campo : {"Precio", "Dto1", "Dto2", "Dto3", "Importe"})
            PonerCampo(l, QLatin1String(campo), 0.0);
        if (!EscribirLinea(l, error)) {
            t.Fallar();
            return Fallo(error);
        }
    }
    return Terminar(t, c.Numero, int(lineas.size()));
}
