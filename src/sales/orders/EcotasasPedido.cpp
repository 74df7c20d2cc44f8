#include "sales/orders/EcotasasPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEngineRules.h"
#include "platform/db/SqlListas.h"
#include "stock/TMDAlmacen.h"

#include <QHash>

#include <algorithm>

namespace
{

// The long description of a generated line, on one line.
QString UnaLinea(QString Texto)
{
    return Texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// The entered lines of the document, read for the sums (their state only when a state is left
// out).
bool LeerLineasEcotasa(TSqlConnection& c, const TDocumentoEcotasa& Documento, QList<TLineaEcotasa>& Lineas,
                       QString& Error)
{
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT CodigoArticulo, Cantidad, %1 FROM %2 WHERE %3 = ? AND Linea < ?")
            .arg(Documento.EstadoExcluido.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("Estado"),
                 Documento.TablaLineas, Documento.ColumnaNumero),
        {Documento.Numero, kPrimeraLineaEcotasa});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    Lineas.reserve(r.rows.size());
    for (const auto& f : r.rows)
        Lineas << TLineaEcotasa{TextoValor(f[0]), f[1], TextoValor(f[2])};
    return true;
}

// An eco-tax article of the document: its summed quantity, descriptions and price.
struct TSumaEcotasa
{
    QString Articulo;
    double Cantidad = 0;
    QVariant Descripcion;
    QVariant DescripcionAmpliada;
    QVariant Precio;
};

// The codes compare as the database compares them: case ignored (the lines' article and the
// eco-tax table's were joined in SQL before, under the text columns' collation).
QString ClaveCodigo(const QString& Codigo) { return SqlEngineRules::Lower(Codigo); }

// The summed quantity of each article of the lines that count (a line in the excluded state
// does not; the state compared exactly, as the order totals compare it). Articulos: each
// article once, as the lines first spell it.
QHash<QString, double> CantidadesPorArticulo(const TDocumentoEcotasa& Documento, const QList<TLineaEcotasa>& Lineas,
                                             QStringList& Articulos)
{
    QHash<QString, double> cantidades; // by ClaveCodigo
    QHash<QString, QString> claves;    // each spelling's key, folded once (the lines repeat their articles)
    for (const TLineaEcotasa& l : Lineas) {
        if (l.CodigoArticulo.isEmpty() || (!Documento.EstadoExcluido.isEmpty() && l.Estado == Documento.EstadoExcluido))
            continue;
        auto clave = claves.constFind(l.CodigoArticulo);
        if (clave == claves.constEnd())
            clave = claves.insert(l.CodigoArticulo, ClaveCodigo(l.CodigoArticulo));
        auto it = cantidades.find(*clave);
        if (it == cantidades.end()) {
            it = cantidades.insert(*clave, 0.0);
            Articulos << l.CodigoArticulo;
        }
        if (!l.Cantidad.isNull())
            *it += NumeroValor(l.Cantidad);
    }
    return cantidades;
}

// Each eco-tax article of the lines' articles with its summed quantity, descriptions and price
// (the price list with the highest number; 0 without any), in ascending order of its code.
bool SumasEcotasa(TSqlConnection& c, const TDocumentoEcotasa& Documento, const QList<TLineaEcotasa>& Lineas,
                  QList<TSumaEcotasa>& Sumas, QString& Error)
{
    QStringList articulos;
    const QHash<QString, double> cantidades = CantidadesPorArticulo(Documento, Lineas, articulos);
    QHash<QString, int> porEco; // ClaveCodigo of the eco-tax article -> its place in Sumas
    for (const QVariantList& trozo : TrozosLista(articulos)) {
        const TSqlResult r = c.Execute(
            QStringLiteral("SELECT E.CodigoArticulo, E.CodigoArticuloEco, A.Descripcion, A.DescripcionAmpliada, "
                           "(SELECT T.Precio FROM TARIFA T WHERE T.CodigoArticulo = E.CodigoArticuloEco "
                           "ORDER BY T.NumeroTarifa DESC LIMIT 1) FROM ECOARTIC E "
                           "LEFT JOIN ARTICULO A ON A.Codigo = E.CodigoArticuloEco WHERE E.CodigoArticulo IN (%1)")
                .arg(MarcadoresLista(int(trozo.size()))),
            trozo);
        if (!r.ok) {
            Error = r.error;
            return false;
        }
        for (const auto& f : r.rows) {
            const QString eco = TextoValor(f[1]);
            const QString clave = ClaveCodigo(eco);
            auto it = porEco.constFind(clave);
            if (it == porEco.constEnd()) {
                it = porEco.insert(clave, int(Sumas.size()));
                Sumas << TSumaEcotasa{eco, 0, f[2], f[3], f[4]};
            }
            Sumas[*it].Cantidad += cantidades.value(ClaveCodigo(TextoValor(f[0])));
        }
    }
    // In the order of the text columns: by the bytes of the case-folded code.
    std::sort(Sumas.begin(), Sumas.end(), [](const TSumaEcotasa& a, const TSumaEcotasa& b) {
        return ClaveCodigo(a.Articulo).toUtf8() < ClaveCodigo(b.Articulo).toUtf8();
    });
    return true;
}

bool Generar(TXOQDatabase* Database, TMDAlmacen& Almacen, const TDocumentoEcotasa& Documento,
             const QList<TLineaEcotasa>* Dadas, QString& Error)
{
    TSqlConnection& c = Database->Conexion();
    const TSqlResult origen = c.Execute(QStringLiteral("SELECT Origen FROM CLIENTE WHERE Codigo = ?"), {Documento.CodigoCliente});
    if (!origen.ok) {
        Error = origen.error;
        return false;
    }
    // Compared exactly: "nacional" or "Nacional " is another origin.
    if (origen.rows.isEmpty() || TextoValor(origen.rows[0][0]) != QLatin1String("Nacional"))
        return true;
    const QString& tabla = Documento.TablaLineas;
    const QString& numero = Documento.ColumnaNumero;
    TTransaccion transaccion(Database);
    QList<TLineaEcotasa> leidas;
    if (!Dadas && !LeerLineasEcotasa(c, Documento, leidas, Error))
        return transaccion.Fallar();
    const TSqlResult borrado = c.Execute(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND Linea >= ?").arg(tabla, numero),
        {Documento.Numero, kPrimeraLineaEcotasa});
    if (!borrado.ok) {
        Error = borrado.error;
        return transaccion.Fallar();
    }
    QList<TSumaEcotasa> sumas;
    if (!SumasEcotasa(c, Documento, Dadas ? *Dadas : leidas, sumas, Error))
        return transaccion.Fallar();
    QStringList articulos;
    for (const TSumaEcotasa& s : sumas)
        articulos << s.Articulo;
    const QHash<QString, TMDAlmacen::TTasasVenta> tasas =
        Almacen.PorcentajesVenta(Documento.CodigoCliente, articulos, Documento.ModalidadIVASerie);
    TFilasLista lineas;
    int linea = kPrimeraLineaEcotasa;
    for (const TSumaEcotasa& s : sumas) {
        const double precio = NumeroValor(s.Precio);
        const double importe = Almacen.CalculaImporteLinea(s.Cantidad, precio, 0, 0, 0, Documento.CodigoMoneda).ADouble();
        const TMDAlmacen::TTasasVenta tasa = tasas.value(s.Articulo);
        lineas << QVariantList{Documento.Numero, linea++, s.Articulo, TextoValor(s.Descripcion),
                               UnaLinea(TextoValor(s.DescripcionAmpliada)), s.Cantidad, precio, importe, tasa.IVA,
                               tasa.Rgo, Documento.CodigoCliente, Documento.Fecha};
    }
    if (!InsertarLista(c, tabla,
                       {{numero, QStringLiteral("integer")},
                        {QStringLiteral("Linea"), QStringLiteral("integer")},
                        {QStringLiteral("CodigoArticulo"), QStringLiteral("text")},
                        {QStringLiteral("Descripcion"), QStringLiteral("text")},
                        {QStringLiteral("DescripcionAmpliada"), QStringLiteral("text")},
                        {QStringLiteral("Cantidad"), QStringLiteral("float8")},
                        {QStringLiteral("Precio"), QStringLiteral("float8")},
                        {QStringLiteral("Importe"), QStringLiteral("float8")},
                        {QStringLiteral("PorcentajeIVA"), QStringLiteral("float8")},
                        {QStringLiteral("PorcentajeRgo"), QStringLiteral("float8")},
                        {QStringLiteral("CodigoCliente"), QStringLiteral("integer")},
                        {Documento.ColumnaFecha, QStringLiteral("timestamp")}},
                       lineas, &Error))
        return transaccion.Fallar();
    return transaccion.Confirmar();
}

} // namespace

bool GenerarLineasImpuestoEcologico(TXOQDatabase* Database, TMDAlmacen& Almacen, const TDocumentoEcotasa& Documento,
                                    QString& Error)
{
    return Generar(Database, Almacen, Documento, nullptr, Error);
}

bool GenerarLineasImpuestoEcologico(TXOQDatabase* Database, TMDAlmacen& Almacen, const TDocumentoEcotasa& Documento,
                                    const QList<TLineaEcotasa>& Lineas, QString& Error)
{
    return Generar(Database, Almacen, Documento, &Lineas, Error);
}
