/*
 * Holds the database work behind the customer window: defaults and codes for new customers,
 * lookups, totals of documents, risk limit, deletion of dependent rows, conversion of a prospect
 * into a customer, and the calculation of a receipt line. Lookups go through Primero, which turns
 * a failure into a null value. Writes go through Ejecutar, which throws, so that a failure leaves
 * the enclosing EnTransaccion and is caught by the public function. Two accessors hold service
 * pointers that start null and are shared by the whole program.
 */
#include "sales/masters/ServiciosCliente.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/ReferenciasMaestros.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/masters/ReglasCliente.h"

#include <algorithm>
#include <stdexcept>

const char* const kIncoterms =
    "EXW (Ex works)|FCA (Free carrier)|FAS (Free alongside ship) Puerto|"
    "FOB (Free on board) Puerto|CFR (Cost and freight) Puerto|"
    "CIF (Cost, insurance and freight) Puerto|CPT (Carriage paid to)|"
    "CIP (Carriage and Insurance paid to)|DDP (Delivered duty paid) Puerto|"
    "DAP (Delivery at Place)|DAT (Delivered At Terminal)";

namespace
{
// Gives the first column of the first row. A failed statement, no row and a NULL value all end as
// a null QVariant, so callers test existence with isNull() or let the conversion give "" or 0.
// They cannot tell an error from missing data.
QVariant Primero(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores = {})
{
    const TSqlResult r = Conexion.Execute(Sql, Valores);
    if (!r.ok || r.rows.isEmpty() || r.rows[0].isEmpty())
        return {};
    return r.rows[0][0];
}

// Runs a statement of a write; a failure ends the transaction that holds it.
void Ejecutar(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion.Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

// Keeps the first error only: later failures do not overwrite it, and the caller can go on with
// its next statement. Error has to be empty before the first call of a series.
TSqlResult Consultar(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores,
                     QString& Error)
{
    TSqlResult r = Conexion.Execute(Sql, Valores);
    if (!r.ok && Error.isEmpty())
        Error = r.error;
    return r;
}

TImporte Importe(const QVariant& v)
{
    // SUM over no rows gives NULL, which counts here as a zero amount.
    return v.isNull() ? TImporte() : TImporte::DeVariant(v);
}

// Count and amount of a statement whose first row holds them.
void CuentaYTotal(const TSqlResult& r, qint64& Cuenta, TImporte& Total)
{
    // On failure the caller's values stay as they were, so they must be set beforehand.
    if (!r.ok || r.rows.isEmpty())
        return;
    Cuenta = r.rows[0].value(0).toLongLong();
    Total = Importe(r.rows[0].value(1));
}

// 1 - percent / 100, as an exact factor.
TImporte FactorDescuento(const QVariant& Porcentaje)
{
    // A discount of 10 gives 0.9; a NULL discount gives 1 and changes nothing.
    return TImporte(1) - Importe(Porcentaje) / TImporte(100);
}
} // namespace

QVariantMap ValoresNuevoCliente(TSqlConnection& Conexion)
{
    // Without ModuloDatos the two parameters are left blank and the rest of the row is still
    // filled in.
    return {{QStringLiteral("Origen"), QStringLiteral("Nacional")},
            {QStringLiteral("TipoPortes"),
             ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("TipoPortesVenta"))
                         : QString()},
            {QStringLiteral("Tarifa"), 1},
            {QStringLiteral("ModalidadIVA"), QStringLiteral("Normal")},
            {QStringLiteral("CopiasOferta"), 1},
            {QStringLiteral("CopiasPedido"), 1},
            {QStringLiteral("CopiasAlbaran"), 1},
            {QStringLiteral("CopiasFactura"), 1},
            {QStringLiteral("CodigoAgrupacion"), PrimeraAgrupacion(Conexion)},
            {QStringLiteral("CodigoMoneda"),
             ModuloDatos ? ModuloDatos->ParamGeneral(QStringLiteral("CodigoMonedaBase"))
                         : QVariant()}};
}

IServiciosFacturacionCliente*& ServiciosFacturacionCliente()
{
    // Returned by reference so that the caller can install an implementation by assignment. It is
    // null until then, so it has to be tested before use.
    static IServiciosFacturacionCliente* servicios = nullptr;
    return servicios;
}

qint64 SiguienteCodigo(TSqlConnection& Conexion, const QString& Tabla, qint64 RangoDesde,
                       qint64 RangoHasta)
{
    // Tabla is one of this area's own table names, never typed text.
    // A deleted customer's code is not proposed again (its documents, if it had any, were
    // never deleted with it); the user may still type it.
    const qint64 maximo = std::max(
        Primero(Conexion, QStringLiteral("SELECT MAX(Codigo) FROM ") + Tabla).toLongLong(),
        UltimoCodigoEliminado(Tabla));
    // With a highest code of 120 and a last deleted one of 125, the candidate is 126; an empty
    // table with no deletions gives 1. The code is only computed, not reserved, so
    // ConvertirClientePotencial asks for it in the same transaction that inserts the row.
    return CodigoFueraDeRango(maximo + 1, RangoDesde, RangoHasta);
}

bool ExisteFormaPago(TSqlConnection& Conexion, qint64 Codigo)
{
    // A table that cannot be read holds no payment term the customer could use.
    return !Primero(Conexion, QStringLiteral("SELECT Codigo FROM FPAGO WHERE Codigo = ?"),
                    {Codigo})
                .isNull();
}

bool ExistePais(TSqlConnection& Conexion, const QString& Codigo)
{
    return !Primero(Conexion, QStringLiteral("SELECT Codigo FROM PAIS WHERE Codigo = ?"),
                    {Codigo})
                .isNull();
}

QString NombrePais(TSqlConnection& Conexion, const QString& Codigo)
{
    return Primero(Conexion, QStringLiteral("SELECT Nombre FROM PAIS WHERE Codigo = ?"), {Codigo})
        .toString();
}

QString CodigoPaisISO(TSqlConnection& Conexion, const QString& Codigo)
{
    // A blank code has no country, so the query is spared.
    if (Codigo.trimmed().isEmpty())
        return {};
    return Primero(Conexion, QStringLiteral("SELECT CodigoPaisISO FROM PAIS WHERE Codigo = ?"),
                   {Codigo})
        .toString()
        .trimmed();
}

bool LeerEntidadSucursal(TSqlConnection& Conexion, const QString& Entidad, const QString& Sucursal,
                         QString& NombreEntidad, QString& NombreSucursal)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT NombreEntidad, NombreSucursal FROM ENTIDAD "
                       "WHERE CodigoEntidad = ? AND CodigoSucursal = ?"),
        {Entidad, Sucursal});
    // The two names are written only when the branch is found; after false they keep what the
    // caller had in them.
    if (!r.ok || r.rows.isEmpty())
        return false;
    NombreEntidad = r.rows[0].value(0).toString();
    NombreSucursal = r.rows[0].value(1).toString();
    return true;
}

// Code 0 stands for no customer. MAX always returns a row, NULL when there are no visits, which
// becomes an invalid QDateTime.
QDateTime FechaUltimaVisitaCliente(TSqlConnection& Conexion, qint64 Codigo)
{
    // Visits belong to the quotes area: a company without them has no last visit.
    if (Codigo == 0 || !Conexion.Catalogue().TableExists(QStringLiteral("VISITA")))
        return {};
    const QVariant v = Primero(
        Conexion, QStringLiteral("SELECT MAX(Fecha) FROM VISITA WHERE CodigoCliente = ?"), {Codigo});
    return v.isNull() ? QDateTime() : SqlDateTimeArgument(v);
}

// GRANTAB serves several tables: NombreTabla says which one, and ClaveTabla holds the record's
// code as text, which is why the number is converted.
QString PrimerGrupoAnalisisCliente(TSqlConnection& Conexion, qint64 Codigo)
{
    return Primero(Conexion,
                   QStringLiteral("SELECT MIN(GrupoAnalisis) FROM GRANTAB "
                                  "WHERE NombreTabla = 'CLIENTE' AND ClaveTabla = ?"),
                   {QString::number(Codigo)})
        .toString();
}

// The customer's own row is left out, so saving it with its CIF unchanged finds no duplicate.
bool ExisteOtroClienteConCIF(TSqlConnection& Conexion, const QString& CIF, qint64 Codigo)
{
    return !Primero(Conexion,
                    QStringLiteral("SELECT CIF FROM CLIENTE WHERE CIF = ? AND Codigo <> ?"),
                    {CIF, Codigo})
                .isNull();
}

QString PrimeraAgrupacion(TSqlConnection& Conexion)
{
    // The lowest code in the sort order of the database; empty when there are no groupings.
    return Primero(Conexion, QStringLiteral("SELECT MIN(Codigo) FROM AGRPCION")).toString();
}

bool ExisteEmpresa(TSqlConnection& General, int CodigoEmpresa)
{
    // Company 0 is answered without a query.
    return CodigoEmpresa != 0 &&
           !Primero(General, QStringLiteral("SELECT Codigo FROM EMPRESA WHERE Codigo = ?"),
                    {CodigoEmpresa})
                .isNull();
}

// An empty name means that the tables are those of the active company. Both 0 and the active
// company's own code give it.
QString BaseDatosEmpresaContable(int EmpresaContable)
{
    return EmpresaContable == 0 || EmpresaContable == CodigoEmpresaActiva
               ? QString()
               : TSesionDatos::DatabaseNameEmpresa(EmpresaContable);
}

// For another company the name is qualified, as in "Base.dbo.CUENTA", so the same connection can
// reach a second database of the server. The name goes into the SQL text, because a table name
// cannot be a bound value; callers pass literals.
QString TablaEmpresaContable(int EmpresaContable, const QString& Tabla)
{
    const QString base = BaseDatosEmpresaContable(EmpresaContable);
    return base.isEmpty() ? Tabla : base + QStringLiteral(".dbo.") + Tabla;
}

int DigitosCuentasEmpresa(TSqlConnection& Empresa, int EmpresaContable)
{
    const QVariant v =
        Primero(Empresa, QStringLiteral("SELECT DigitosCuentas FROM ") +
                             TablaEmpresaContable(EmpresaContable, QStringLiteral("PARACONT")));
    bool ok = false;
    const int digitos = v.toString().trimmed().toInt(&ok);
    // A missing row, NULL, text that is not a number, and 0 or less all give -1, so a positive
    // result is a usable length.
    return ok && digitos > 0 ? digitos : -1;
}

bool ExisteCuenta(TSqlConnection& Empresa, const QString& Cuenta, int EmpresaContable)
{
    return !Primero(Empresa,
                    QStringLiteral("SELECT Codigo FROM ") +
                        TablaEmpresaContable(EmpresaContable, QStringLiteral("CUENTA")) +
                        QStringLiteral(" WHERE Codigo = ?"),
                    {Cuenta})
                .isNull();
}

// Reads the record with the lowest IdRegistro. With no record or a NULL the result is 0, which
// BaseDatosEmpresaContable takes as the company's own accounting.
int EmpresaContableParametros(TSqlConnection& Empresa)
{
    return Primero(Empresa,
                   QStringLiteral("SELECT EmpresaContable FROM PARAFACT ORDER BY IdRegistro"))
        .toInt();
}

// Fills R with counts and amounts, the amounts multiplied by each document's Cambio. Every
// statement runs even after one has failed; the result is then false, Error holds the first
// failure and R may be only partly filled.
bool CalcularDocumentosPendientes(TSqlConnection& Conexion, qint64 Codigo,
                                  TDocumentosPendientes& R, QString& Error)
{
    R = {};
    Error.clear();
    // The join repeats the quotation for each of its lines, so DISTINCT counts one with three
    // lines once while SUM still adds the three amounts.
    CuentaYTotal(Consultar(Conexion,
                           QStringLiteral("SELECT COUNT(DISTINCT O.NumeroOferta), "
                                          "SUM(L.Importe * O.Cambio) FROM OFERTA O JOIN LOFERTA L "
                                          "ON O.NumeroOferta = L.NumeroOferta "
                                          "WHERE L.Estado IN (?, ?) AND O.CodigoCliente = ?"),
                           {QStringLiteral("Solicitada"), QStringLiteral("Ofertada"), Codigo},
                           Error),
                 R.Ofertas, R.TotalOfertas);
    // Both order statements share these values, so their placeholders must keep the same order:
    // two states, then the customer.
    const QVariantList estadosPedido = {QStringLiteral("Previsto"), QStringLiteral("Pendiente"),
                                        Codigo};
    // The value() calls give 0 when there is no row, where an index would go out of range.
    R.Pedidos = Consultar(Conexion,
                          QStringLiteral("SELECT COUNT(DISTINCT LP.NumeroRegistro) FROM LPEDIDO LP "
                                         "WHERE LP.Estado IN (?, ?) AND LP.CodigoCliente = ?"),
                          estadosPedido, Error)
                    .rows.value(0)
                    .value(0)
                    .toLongLong();
    // The undelivered part of each line, valued line by line and rounded to cents.
    const TSqlResult lineas = Consultar(
        Conexion,
        QStringLiteral("SELECT LP.Cantidad - COALESCE((SELECT SUM(LA.Cantidad) FROM LALBARAN LA "
                       "WHERE LA.NumeroRegistro = LP.NumeroRegistro AND LA.LineaRegistro = "
                       "LP.Linea), 0), LP.Precio, LP.Dto1, LP.Dto2, LP.Dto3, P.Cambio "
                       "FROM LPEDIDO LP LEFT OUTER JOIN PEDIDO P ON LP.NumeroRegistro = "
                       "P.NumeroRegistro WHERE LP.Estado IN (?, ?) AND P.CodigoCliente = ?"),
        estadosPedido, Error);
    // Ordered 10, delivered 4, price 2.50, first discount 10, the others 0 and Cambio 1: 6 * 2.50
    // * 0.9 = 13.50. Rounding each line before adding makes the total match the sum of the rounded
    // lines.
    for (const auto& l : lineas.rows)
        R.TotalPedidos += (Importe(l.value(0)) * Importe(l.value(1)) * FactorDescuento(l.value(2)) *
                           FactorDescuento(l.value(3)) * FactorDescuento(l.value(4)) *
                           Importe(l.value(5)))
                              .Redondeado(2);
    // NULL and 0 both mean that a line is not invoiced. The test is made on the line, so a partly
    // invoiced delivery note still counts, with the amount of its remaining lines.
    CuentaYTotal(Consultar(Conexion,
                           QStringLiteral("SELECT COUNT(DISTINCT A.NumeroAlbaran), "
                                          "SUM(L.Importe * A.Cambio) FROM ALBARAN A JOIN LALBARAN L "
                                          "ON A.NumeroAlbaran = L.NumeroAlbaran "
                                          "WHERE (L.NumeroFactura IS NULL OR L.NumeroFactura = 0) "
                                          "AND A.CodigoCliente = ?"),
                           {Codigo}, Error),
                 R.Albaranes, R.TotalAlbaranes);
    // There is no filter by state: every invoice of the customer is counted. No join is needed
    // either, since the total is in the invoice itself.
    CuentaYTotal(Consultar(Conexion,
                           QStringLiteral("SELECT COUNT(F.NumeroFactura), "
                                          "SUM(F.TotalFactura * F.Cambio) FROM FACTURA F "
                                          "WHERE F.CodigoCliente = ?"),
                           {Codigo}, Error),
                 R.Facturas, R.TotalFacturas);
    return Error.isEmpty();
}

TImporte LimiteRiesgoCliente(TSqlConnection& Conexion, qint64 Codigo)
{
    const TImporte propio = Importe(Primero(
        Conexion, QStringLiteral("SELECT LimiteRiesgo FROM CLIENTE WHERE Codigo = ?"), {Codigo}));
    // A limit of 0 or NULL means that the customer has none of their own, and the default of the
    // PARAFACT record with the highest IdRegistro applies. Without such a record the limit is
    // zero.
    if (!propio.EsCero())
        return propio;
    return Importe(Primero(Conexion,
                           QStringLiteral("SELECT LimiteRiesgoPorDefecto FROM PARAFACT "
                                          "ORDER BY IdRegistro DESC")));
}

// Deletes what hangs from the customer, not the CLIENTE row itself. All of it shares one
// transaction, so a failure in a later table does not leave the earlier ones emptied. The error
// text is not passed on; the caller only learns false.
bool EliminarDatosAsociadosCliente(TXOQDatabase* Database, TModuloDatos* Modulo, qint64 Codigo)
{
    try {
        return EnTransaccion(Database, [&] {
            TSqlConnection& c = Database->Conexion();
            for (const char* tabla : {"RECIBO", "DIRCCION", "VENCIMTO", "CENTRO"})
                Ejecutar(c,
                         QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla) +
                             QStringLiteral(" WHERE CodigoCliente = ?"),
                         {Codigo});
            // Without Modulo this step is skipped and counts as done.
            return !Modulo ||
                   Modulo->EliminarRegistrosAsociados(QStringLiteral("CLIENTE"),
                                                      QString::number(Codigo));
        });
    } catch (const std::exception&) {
        return false;
    }
}

namespace
{
void CopiarCliente(TSqlConnection& c, qint64 Prospecto, qint64 Codigo, const QVariantMap& Defectos)
{
    // The same names are read from OBJTVPOT and written to CLIENTE, so each must exist in both
    // tables. Codigo must not be among them, because it is added separately below and an INSERT
    // cannot name a column twice.
    const QStringList& propias = ColumnasConversionClientePotencial();
    const TSqlResult fila = c.Execute(QStringLiteral("SELECT ") + propias.join(QStringLiteral(", ")) +
                                          QStringLiteral(" FROM OBJTVPOT WHERE Codigo = ?"),
                                      {Prospecto});
    if (!fila.ok)
        throw std::runtime_error(fila.error.toStdString());
    // A prospect that is not there must stop the conversion; without this check rows[0] would be
    // read from an empty result.
    if (fila.rows.isEmpty())
        throw std::runtime_error("No existe el cliente potencial " + std::to_string(Prospecto));
    QStringList columnas = {QStringLiteral("Codigo")};
    QVariantList valores = {Codigo};
    for (int i = 0; i < propias.size(); ++i) {
        columnas << propias[i];
        valores << fila.rows[0].value(i);
    }
    // Defaults only fill columns not named yet, so a value copied from the prospect wins even when
    // it is NULL, and a default "codigo" cannot replace the new code. Case is ignored because
    // "Tarifa" and "tarifa" would be the same column to the server.
    for (auto it = Defectos.cbegin(); it != Defectos.cend(); ++it)
        if (!columnas.contains(it.key(), Qt::CaseInsensitive)) {
            columnas << it.key();
            valores << it.value();
        }
    // One placeholder per column: three columns give "?, ?, ?". Both lists grow together above,
    // which keeps each value at its column.
    const QString marcas = QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    Ejecutar(c,
             QStringLiteral("INSERT INTO CLIENTE (") + columnas.join(QStringLiteral(", ")) +
                 QStringLiteral(") VALUES (") + marcas + QLatin1Char(')'),
             valores);
}

void CopiarGruposYContactos(TSqlConnection& c, qint64 Prospecto, qint64 Codigo)
{
    const QString prospecto = QString::number(Prospecto);
    const QString cliente = QString::number(Codigo);
    // The first two values are constants of the new rows and the last two select the prospect's
    // rows. Those are copied, not moved, so the prospect keeps its groups.
    Ejecutar(c,
             QStringLiteral("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) "
                            "SELECT ?, ?, GrupoAnalisis FROM GRANTAB "
                            "WHERE NombreTabla = ? AND ClaveTabla = ?"),
             {QStringLiteral("CLIENTE"), cliente, QStringLiteral("OBJTVPOT"), prospecto});
    // Every other column of the contact is copied as it is, whatever the table holds.
    QStringList otras;
    for (const TSqlColumnInfo& col : c.Catalogue().Columns(QStringLiteral("CONTACTO")))
        if (col.name.compare(QLatin1String("NombreTabla"), Qt::CaseInsensitive) != 0 &&
            col.name.compare(QLatin1String("CodigoTabla"), Qt::CaseInsensitive) != 0)
            otras << col.name;
    // With no columns the statement below would be malformed; this gives a readable reason
    // instead.
    if (otras.isEmpty())
        throw std::runtime_error("No se pueden leer las columnas de CONTACTO");
    // The same text serves the INSERT and the SELECT, so the columns match by position.
    const QString lista = otras.join(QStringLiteral(", "));
    Ejecutar(c,
             QStringLiteral("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, ") + lista +
                 QStringLiteral(") SELECT ?, ?, ") + lista +
                 QStringLiteral(" FROM CONTACTO WHERE NombreTabla = ? AND CodigoTabla = ?"),
             {QStringLiteral("CLIENTE"), cliente, QStringLiteral("OBJTVPOT"), prospecto});
}
} // namespace

TResultadoConversion ConvertirClientePotencial(TXOQDatabase* Database, qint64 Prospecto,
                                               qint64 RangoWebDesde, qint64 RangoWebHasta,
                                               const QVariantMap& Defectos)
{
    TResultadoConversion r;
    try {
        // The code, the customer row, its groups and its contacts are made in one transaction, so
        // no half-converted customer remains. The customer goes in before the rows that refer to
        // its code.
        EnTransaccion(Database, [&] {
            TSqlConnection& c = Database->Conexion();
            const qint64 codigo =
                SiguienteCodigo(c, QStringLiteral("CLIENTE"), RangoWebDesde, RangoWebHasta);
            CopiarCliente(c, Prospecto, codigo, Defectos);
            CopiarGruposYContactos(c, Prospecto, codigo);
            r.Codigo = codigo;
            return true;
        });
    } catch (const std::exception& e) {
        // The code may already have been set when something throws, so it is cleared: 0 together
        // with a text in Error means that nothing was converted.
        r.Codigo = 0;
        // toStdString() wrote the database message as UTF-8, so it is read back the same way.
        r.Error = QString::fromUtf8(e.what());
    }
    return r;
}

IServiciosArticuloCliente*& ServiciosArticuloCliente()
{
    // Null until an implementation is installed, as InstalarServiciosArticuloAlmacen does when it
    // finds none.
    static IServiciosArticuloCliente* servicios = nullptr;
    return servicios;
}

// Recalculates the dependent values of a receipt line after Campo has changed. The order counts: a
// new article marks the price as changed, and that mark makes the last step recompute the amount.
// Cambiados is therefore both input and output.
void CalculoLineaRecibo(IServiciosArticuloCliente& Servicios, const QString& Campo,
                        QStringList& Cambiados, bool CopiarAmpliada, TLineaRecibo& Linea)
{
    QVariantMap& v = Linea.Valores;
    const QString articulo = v.value(QStringLiteral("CodigoArticulo")).toString();
    // Campo alone is not enough: the field must also be listed as changed, so passing through it
    // without an edit does not overwrite the description.
    const bool nuevoArticulo = Campo == QLatin1String("CodigoArticulo") &&
                               Cambiados.contains(QStringLiteral("CodigoArticulo"));
    if (nuevoArticulo) {
        const QStringList espec = Servicios.EspecificacionCliente(Linea.Cliente, articulo);
        // When nothing is found for the article, the descriptions already in the line stay.
        if (!espec.isEmpty()) {
            v[QStringLiteral("Descripcion")] = espec.value(0);
            if (CopiarAmpliada)
                v[QStringLiteral("DescripcionAmpliada")] = espec.value(1);
        }
        // Only the mark is added here, once; the price itself is not touched.
        if (!Cambiados.contains(QStringLiteral("Precio")))
            Cambiados << QStringLiteral("Precio");
    }
    // The tax rates are read again for a new article and also for a changed quantity, but not for
    // a change of price or discount alone.
    if (nuevoArticulo || (Campo == QLatin1String("Cantidad") &&
                          Cambiados.contains(QStringLiteral("Cantidad")))) {
        v[QStringLiteral("PorcentajeIVA")] = Servicios.PorcentajeIVAVenta(Linea.Cliente, articulo);
        v[QStringLiteral("PorcentajeRgo")] = Servicios.PorcentajeRgoVenta(Linea.Cliente, articulo);
    }
    const double cantidad = v.value(QStringLiteral("Cantidad")).toDouble();
    const double precio = v.value(QStringLiteral("Precio")).toDouble();
    bool importeCambia = false;
    for (const char* c : {"Cantidad", "Precio", "Dto1", "Dto2", "Dto3"})
        importeCambia = importeCambia || Cambiados.contains(QString::fromLatin1(c));
    // With a zero or missing quantity or price, Importe keeps its value, so an amount typed by
    // hand is not wiped. Changing only a description does not recompute it either.
    if (cantidad != 0 && precio != 0 && importeCambia)
        v[QStringLiteral("Importe")] =
            Servicios
                .CalculaImporteLinea(Linea.Moneda, cantidad, precio,
                                     v.value(QStringLiteral("Dto1")).toDouble(),
                                     v.value(QStringLiteral("Dto2")).toDouble(),
                                     v.value(QStringLiteral("Dto3")).toDouble())
                .AVariant();
}
