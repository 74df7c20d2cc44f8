/*
 * Keeps supplier-operation specifications and their ranges, and carries their prices into the
 * routing operations. A four-part key identifies a specification, and its SQL condition and bound
 * values must keep the same order. CopiarPrecios is the shared step: the single copy, the creation
 * from a routing and the bulk price tools all end in it. It opens no transaction itself, so its
 * callers supply one, and it reports failure by throwing.
 */
#include "production/masters/EspecificacionesOperacion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/CambiosMasivosEspecificacion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlErrors.h"
#include "platform/db/SqlListas.h"
#include "sales/orders/FilasDocumentoVenta.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace
{

constexpr int kLargoOperacionPERT = 30;

// The markers follow the order of TClaveEspecificacionOperacion::Valores, so a change in one needs
// the same change in the other. Callers that need the bare condition cut the first seven
// characters, the length of " WHERE ", so that prefix must keep its length.
QString CondicionClave()
{
    return QStringLiteral(" WHERE CodigoProveedor = ? AND CodigoArticulo = ? AND CodigoRuta = ? AND NumeroOperacion = ?");
}

// Describes PROVOPE to the generic bulk-change class, with the supplier as its third party. The
// route and operation number are declared as extra keys because supplier and article alone do not
// identify a specification.
TTablaEspecificacion TablaEspecificacionOperacion()
{
    TTablaEspecificacion t;
    t.Tabla = QStringLiteral("PROVOPE");
    t.CampoTercero = QStringLiteral("CodigoProveedor");
    t.TablaTercero = QStringLiteral("PROVEEDR");
    t.CampoPrecio = QStringLiteral("Precio");
    t.NoExisteTercero = QStringLiteral("No existe el Proveedor");
    t.NoExisteArticulo = QStringLiteral("No existe el Artículo");
    t.ClavesExtra = {{QStringLiteral("CodigoRuta"), QStringLiteral("text")},
                     {QStringLiteral("NumeroOperacion"), QStringLiteral("integer")}};
    return t;
}

// The purchase factor of a routing operation: 0 counts as 1.
double Factor(const QVariant& FactorConversionCompra)
{
    // A null or non-numeric factor converts to 0 and so also counts as 1, as do infinities and
    // NaN. This keeps the division in PrecioDesdeRuta from dividing by zero.
    const double f = FactorConversionCompra.toDouble();
    return f == 0 || !std::isfinite(f) ? 1 : f;
}

} // namespace

QVariantList TClaveEspecificacionOperacion::Valores() const
{
    // A null route is replaced by non-null text, because a comparison with NULL in SQL matches no
    // row. The order is that of CondicionClave, and ValoresNuevoRango reads these values by index.
    return {CodigoProveedor, CodigoArticulo, CodigoRuta.isNull() ? QStringLiteral("") : CodigoRuta, NumeroOperacion};
}

TEspecificacionesOperacion::TEspecificacionesOperacion(TXOQDatabase* Database) : m_db(Database) {}

// The route's check reads the article, and the operation's check reads both, so those fields of
// the row must be filled in first. An unknown Campo is accepted without a check.
QString TEspecificacionesOperacion::ComprobarClave(const QString& Campo, QVariantMap& Fila)
{
    TSqlConnection& c = m_db->Conexion();
    const auto existe = [&](const QString& Sql, const QVariantList& Valores) {
        return !ValorDocumentoVenta(c, Sql, Valores).isNull();
    };
    const QString articulo = TextoDocumentoVenta(Fila, QStringLiteral("CodigoArticulo")).trimmed();
    const QString ruta = TextoDocumentoVenta(Fila, QStringLiteral("CodigoRuta")).trimmed();
    if (Campo == QLatin1String("CodigoProveedor")) {
        bool numero = false;
        const qlonglong proveedor = Fila.value(Campo).toString().trimmed().toLongLong(&numero);
        if (!numero || !existe(QStringLiteral("SELECT Codigo FROM PROVEEDR WHERE Codigo = ?"), {proveedor}))
            return QStringLiteral("No existe el Proveedor");
    } else if (Campo == QLatin1String("CodigoArticulo")) {
        // With the look-up installed, the row takes the article's own code, which the later route
        // and operation checks then search by. When the look-up fails, the row keeps what was
        // typed.
        QString codigo;
        const bool hallado = ExisteArticulo
                                 ? ExisteArticulo(articulo, codigo)
                                 : existe(QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"), {articulo});
        if (!hallado)
            return QStringLiteral("No existe el Artículo");
        if (ExisteArticulo)
            Fila.insert(Campo, codigo);
    } else if (Campo == QLatin1String("CodigoRuta")) {
        // A blank route is accepted here without a query.
        if (!ruta.isEmpty() &&
            !existe(QStringLiteral("SELECT CodigoRuta FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                    {articulo, ruta}))
            return QStringLiteral("No existe la Ruta para este Artículo");
    } else if (Campo == QLatin1String("NumeroOperacion")) {
        // Text that is not a number converts to 0 and is then looked up as operation 0.
        if (!existe(QStringLiteral("SELECT NumeroOperacion FROM OPERCION WHERE CodigoArticulo = ? AND CodigoRuta = ? "
                                   "AND NumeroOperacion = ?"),
                    {articulo, ruta, Fila.value(Campo).toInt()}))
            return QStringLiteral("No existe la Operación");
    }
    return {};
}

bool TEspecificacionesOperacion::Existe(const TClaveEspecificacionOperacion& Clave)
{
    // The query selects a constant, so a null can only mean that no row has this key.
    return !ValorDocumentoVenta(m_db->Conexion(), QStringLiteral("SELECT 1 FROM PROVOPE") + CondicionClave(),
                                Clave.Valores())
                .isNull();
}

QVariantMap TEspecificacionesOperacion::ValoresNuevoRango(const TClaveEspecificacionOperacion& Clave)
{
    const int ultima =
        ValorDocumentoVenta(m_db->Conexion(), QStringLiteral("SELECT MAX(Linea) FROM PROVOPER") + CondicionClave(),
                            Clave.Valores())
            .toInt();
    const QVariantList clave = Clave.Valores();
    return {{QStringLiteral("CodigoProveedor"), clave[0]},
            {QStringLiteral("CodigoArticulo"), clave[1]},
            {QStringLiteral("CodigoRuta"), clave[2]},
            {QStringLiteral("NumeroOperacion"), clave[3]},
            {QStringLiteral("Linea"), ultima + 1},
            {QStringLiteral("DesdeFecha"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
            {QStringLiteral("HastaFecha"), QDateTime(QDate(9940, 12, 31), QTime(0, 0))},
            {QStringLiteral("DesdeCantidad"), 0.0},
            {QStringLiteral("HastaCantidad"), 999999999.0}};
}

bool TEspecificacionesOperacion::EscribirRangos(const TClaveEspecificacionOperacion& Clave,
                                                const QList<QVariantMap>& Rangos, QString& Error)
{
    return EnTransaccionDocumentoVenta(m_db, Error, [&] {
        for (const QVariantMap& rango : Rangos) {
            // The key columns are added here, so a range's map must not hold them, or the INSERT
            // would name a column twice. A map from ValoresNuevoRango does hold them and needs
            // them taken out first.
            QStringList columnas = {QStringLiteral("CodigoProveedor"), QStringLiteral("CodigoArticulo"),
                                    QStringLiteral("CodigoRuta"), QStringLiteral("NumeroOperacion")};
            QVariantList valores = Clave.Valores();
            // Names and values grow together, which keeps each marker paired with its column: a
            // map with Linea and DesdeFecha gives six of each. The map's keys become SQL text,
            // while its values are bound.
            for (auto it = rango.cbegin(); it != rango.cend(); ++it) {
                columnas << it.key();
                valores << it.value();
            }
            const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("INSERT INTO PROVOPER (") +
                                                              columnas.join(QStringLiteral(", ")) +
                                                              QStringLiteral(") VALUES (") +
                                                              MarcadoresLista(int(valores.size())) + QLatin1Char(')'),
                                                          valores);
            // Throwing abandons the whole set, so ranges inserted earlier in the loop are not kept
            // without the rest.
            if (!r.ok)
                throw std::runtime_error(r.error.toStdString());
        }
        return true;
    });
}

bool TEspecificacionesOperacion::Eliminar(const TClaveEspecificacionOperacion& Clave, QString& Error)
{
    return EnTransaccionDocumentoVenta(m_db, Error, [&] {
        // Ranges go before their specification, so none is left without its parent at any step.
        // Deleting no rows is not an error, so a specification without ranges is deleted too.
        for (const char* t : {"PROVOPER", "PROVOPE"}) {
            const TSqlResult r =
                m_db->Conexion().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t) + CondicionClave(),
                                         Clave.Valores());
            if (!r.ok)
                throw std::runtime_error(r.error.toStdString());
        }
        return true;
    });
}

// Reads the matching operations, works out their prices here and writes them back in one list
// update. Condicion is applied inside the subquery, where only PROVOPE is visible, because
// OPERCION shares the key column names and they would be ambiguous after the join. It must come
// without the WHERE, and empty means every specification.
void TEspecificacionesOperacion::CopiarPrecios(const QString& Condicion, const QVariantList& Parametros)
{
    TSqlConnection& c = m_db->Conexion();
    // The operations with a specification among those passing the condition; the supplier is
    // a number, so "007" in the routing is supplier 7.
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT O.CodigoArticulo, O.CodigoRuta, O.NumeroOperacion, O.CodigoProceso, "
                       "O.FactorConversionCompra, P.CodigoProveedor, P.Precio FROM OPERCION O JOIN (SELECT "
                       "CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio FROM PROVOPE") +
            (Condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Condicion) +
            QStringLiteral(") P ON O.CodigoArticulo = P.CodigoArticulo AND O.CodigoRuta = P.CodigoRuta AND "
                           "O.NumeroOperacion = P.NumeroOperacion"),
        Parametros);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    TFilasLista filas;
    for (const auto& f : r.rows) {
        bool numero = false;
        // The join ignores the supplier, so one operation can come back with specifications of
        // several suppliers. Only the one whose number equals the operation's CodigoProceso
        // counts; a code that is not a number is skipped.
        const qlonglong proveedor = f.value(3).toString().trimmed().toLongLong(&numero);
        if (numero && proveedor == f.value(5).toLongLong())
            filas << QVariantList{f.value(0), f.value(1), f.value(2), f.value(6).toDouble() * Factor(f.value(4))};
    }
    // Finding no operation bought from the supplier is a normal outcome, not a failure.
    if (filas.isEmpty())
        return;
    QString error;
    if (!ActualizarDesdeLista(c, QStringLiteral("OPERCION"),
                              {{QStringLiteral("CodigoArticulo"), QStringLiteral("text")},
                               {QStringLiteral("CodigoRuta"), QStringLiteral("text")},
                               {QStringLiteral("NumeroOperacion"), QStringLiteral("integer")}},
                              {{QStringLiteral("Precio"), QStringLiteral("float8")}}, filas, &error))
        throw std::runtime_error(error.toStdString());
}

bool TEspecificacionesOperacion::CopiarPrecioRuta(const TClaveEspecificacionOperacion& Clave, QString& Error)
{
    return EnTransaccionDocumentoVenta(m_db, Error, [&] {
        // Seven characters are cut because CopiarPrecios adds its own WHERE; the key's markers
        // remain and are filled by the values passed.
        CopiarPrecios(CondicionClave().mid(7), Clave.Valores());
        return true;
    });
}

bool TEspecificacionesOperacion::GrabarDesdeRuta(const TClaveEspecificacionOperacion& Clave,
                                                 const QVariantMap& Operacion, bool Sustituir, QString& Error)
{
    // Description, long description and price keep this order in both statements below.
    const QVariantList valores = {Operacion.value(QStringLiteral("Descripcion")),
                                  Operacion.value(QStringLiteral("DescripcionAmpliada")),
                                  PrecioDesdeRuta(NumeroDocumentoVenta(Operacion, QStringLiteral("Precio")),
                                                  NumeroDocumentoVenta(Operacion, QStringLiteral("FactorConversionCompra")))};
    return EnTransaccionDocumentoVenta(m_db, Error, [&] {
        // The binding order differs: the UPDATE has its SET markers before the key's, while the
        // INSERT lists the key columns first. Sustituir must reflect whether the specification
        // exists, which Existe can tell, since an UPDATE that matches no row is not reported as an
        // error.
        const TSqlResult r =
            Sustituir ? m_db->Conexion().Execute(QStringLiteral("UPDATE PROVOPE SET Descripcion = ?, DescripcionAmpliada = ?, "
                                                                "Precio = ?") +
                                                     CondicionClave(),
                                                 valores + Clave.Valores())
                      : m_db->Conexion().Execute(QStringLiteral("INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, "
                                                                "CodigoRuta, NumeroOperacion, Descripcion, "
                                                                "DescripcionAmpliada, Precio) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                                 Clave.Valores() + valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        // Runs after the write and in the same transaction, so it reads the price just stored, and
        // a failed copy undoes the specification too.
        CopiarPrecios(CondicionClave().mid(7), Clave.Valores());
        return true;
    });
}

// The hook keeps a pointer to this object, which must therefore outlive Cambios. It passes no
// parameters, so the condition it receives must be complete SQL without markers.
void TEspecificacionesOperacion::PrepararCambio(TCambiosMasivosEspecificacion& Cambios)
{
    // The routings take the new prices in the change's transaction.
    Cambios.DespuesDeEscribir = [this](const QString& Condicion) { CopiarPrecios(Condicion, {}); };
}

// Shared frame of the price tools: it builds the bulk change, installs the hooks and then runs the
// operation given. The hooks must be in place before Cambio runs, because the writing happens
// inside it.
int TEspecificacionesOperacion::Cambiar(QString& Error, const std::function<int(TCambiosMasivosEspecificacion&)>& Cambio)
{
    TCambiosMasivosEspecificacion cambios(m_db, TablaEspecificacionOperacion());
    PrepararCambio(cambios);
    // Installed only when set, since calling an empty std::function throws and would make every
    // change fail. The integer the bulk change passes is ignored.
    if (PuntoControl)
        cambios.PuntoControl = [this](int) { PuntoControl(); };
    const int n = Cambio(cambios);
    // A negative count means failure. The message is copied out here because the object holding it
    // ends with this call; success clears any earlier text.
    Error = n < 0 ? cambios.Error : QString();
    return n;
}

int TEspecificacionesOperacion::InicializarPrecio(const QString& Condicion, QString& Error)
{
    // The routing operations bought from these suppliers are set to 0 as well, since the
    // assignment goes through the same copy.
    return AsignarPrecio(Condicion, 0, Error);
}

int TEspecificacionesOperacion::AsignarPrecio(const QString& Condicion, double Precio, QString& Error)
{
    return Cambiar(Error, [&](TCambiosMasivosEspecificacion& c) { return c.AsignarPrecio(Condicion, Precio); });
}

int TEspecificacionesOperacion::IncrementarPrecio(const QString& Condicion, const TImporte& Porcentaje, int Decimales,
                                                  QString& Error)
{
    return Cambiar(Error, [&](TCambiosMasivosEspecificacion& c) {
        return c.IncrementarPrecio(Condicion, Porcentaje, Decimales);
    });
}

double TEspecificacionesOperacion::PrecioDesdeRuta(double Precio, double FactorConversionCompra)
{
    // With a price of 50 and a factor of 4 this gives 12.50, which CopiarPrecios multiplies back
    // to 50.
    return Redondear(2, Precio / Factor(FactorConversionCompra));
}

bool TEspecificacionesOperacion::AgregarMarcaPERT(const QString& Actual, const QString& Marca, QString& Resultado,
                                                  QString& Error)
{
    // The first mark gets no comma before it. If the text already ends in one, "A," plus "B" gives
    // "A,,B", which the replacement below turns into "A,B"; it acts on the whole text, not just on
    // the join.
    QString texto = Actual.isEmpty() ? Marca : Actual + QLatin1Char(',') + Marca;
    texto.replace(QLatin1String(",,"), QLatin1String(","));
    if (!CabeOperacionPERT(texto, Error))
        return false;
    // Assigned only once the text is known to fit, so a refused mark leaves Resultado as it was.
    Resultado = texto;
    return true;
}

bool TEspecificacionesOperacion::CabeOperacionPERT(const QString& Texto, QString& Error)
{
    // A text of exactly 30 passes and one of 31 is refused. The size counts UTF-16 units, so a
    // character outside the basic plane counts as two.
    if (Texto.size() <= kLargoOperacionPERT)
        return true;
    // 22001 is the SQLSTATE for text too long for its column. Passing it through the normaliser
    // gives the wording of a real database error without running a statement.
    Error = TSqlErrorNormaliser::Normalise(TSqlEngine::PostgreSQL, QStringLiteral("22001"),
                                           QStringLiteral("OperacionPERT"));
    return false;
}
