/*
 * Keeps the lines of stored messages in LDELINS and answers the look-ups made around them:
 * customer names, article descriptions and the article behind a code. The SQL runs on the
 * connection of the one database handed to the constructor, while article codes are resolved
 * through the stock module that Almacen() picks. Each write opens its TTransaccion before its
 * statement and leaves either through Fallar, with the reason already in Error, or through
 * Confirmar, whose result becomes the method's own. Saving a line also hands back its number in
 * Linea.
 */
#include "edi/messages/MaestroMensajesEDI.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/TMDAlmacen.h"

#include <QStringList>

namespace
{
// The columns of a line the window writes besides its key: only these names ever reach a
// statement, whatever the row handed over holds.
const QStringList& ColumnasLinea()
{
    // NumeroMensaje and Linea are absent because GrabarLinea adds the key itself, after these. The
    // order here is also the order of the columns in its statements.
    static const QStringList columnas{
        QStringLiteral("CodigoDireccionEnvio"), QStringLiteral("SuPedido"),        QStringLiteral("CodigoAlternativo"),
        QStringLiteral("CodigoArticulo"),       QStringLiteral("UltimoAlbaran"),   QStringLiteral("FechaUltimoAlbaran"),
        QStringLiteral("CantidadUltimoAlbaran"), QStringLiteral("FechaEntrega"),   QStringLiteral("Cantidad"),
        QStringLiteral("Precio"),               QStringLiteral("Dto1"),            QStringLiteral("Dto2"),
        QStringLiteral("Dto3"),                 QStringLiteral("Observaciones"),   QStringLiteral("TipoEntrega"),
        QStringLiteral("SituacionPrograma"),    QStringLiteral("NumeroRegistro"),  QStringLiteral("LineaRegistro")};
    return columnas;
}
} // namespace

TMaestroMensajesEDI::TMaestroMensajesEDI(TXOQDatabase* Database) : m_db(Database) {}

TMaestroMensajesEDI::~TMaestroMensajesEDI() = default;

TSqlConnection& TMaestroMensajesEDI::Conexion() const
{
    return m_db->Conexion();
}

TMDAlmacen& TMaestroMensajesEDI::Almacen()
{
    // The shared stock module serves only when it works on this same database; otherwise a private
    // one is created at the first call and kept for the later ones.
    if (TMDAlmacen* global = MDAlmacen(); global && global->Database() == m_db)
        return *global;
    if (!m_almacenPropio)
        m_almacenPropio = std::make_unique<TMDAlmacen>(nullptr, m_db);
    return *m_almacenPropio;
}

QHash<int, QString> TMaestroMensajesEDI::NombresClientes() const
{
    QHash<int, QString> nombres;
    // The join keeps only customers that have a message, and DISTINCT gives one row to a customer
    // with several.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT DISTINCT C.Codigo, C.Nombre FROM CLIENTE C JOIN DELINS D ON D.CodigoCliente = C.Codigo"));
    for (const auto& f : r.rows)
        nombres.insert(f.value(0).toInt(), f.value(1).toString().trimmed());
    return nombres;
}

QHash<QString, QString> TMaestroMensajesEDI::DescripcionesArticulos(const QString& NumeroMensaje) const
{
    QHash<QString, QString> descripciones;
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT DISTINCT A.Codigo, A.Descripcion FROM ARTICULO A JOIN LDELINS L ON L.CodigoArticulo = "
                       "A.Codigo WHERE L.NumeroMensaje = ?"),
        {NumeroMensaje});
    // Codes are trimmed before they become keys, and QHash compares them exactly, so a look-up
    // must use the trimmed code in the same case as ARTICULO holds it.
    for (const auto& f : r.rows)
        descripciones.insert(f.value(0).toString().trimmed(), f.value(1).toString().trimmed());
    return descripciones;
}

QString TMaestroMensajesEDI::NombreCliente(int CodigoCliente) const
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    // An unknown customer gives no row, and the defaulted value(0) calls turn that into an empty
    // name.
    return r.rows.value(0).value(0).toString().trimmed();
}

QString TMaestroMensajesEDI::DescripcionArticulo(const QString& CodigoArticulo) const
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    return r.rows.value(0).value(0).toString().trimmed();
}

bool TMaestroMensajesEDI::ExisteCliente(int CodigoCliente) const
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    // A failed query also answers false, just like a customer that does not exist.
    return r.ok && r.rows.value(0).value(0).toInt() > 0;
}

bool TMaestroMensajesEDI::ArticuloDeCodigoCliente(int CodigoCliente, const QString& CodigoAlternativo,
                                                  QString& Articulo)
{
    // The stock area's look-up asks the user for a customer when given none.
    if (CodigoCliente == 0 || CodigoAlternativo.trimmed().isEmpty())
        return false;
    // The result goes to a local first, so Articulo keeps the caller's value unless the code is
    // found.
    QString encontrado;
    if (!Almacen().ExisteCodigoClienteArticulo(CodigoCliente, CodigoAlternativo.trimmed(), encontrado))
        return false;
    Articulo = encontrado;
    return true;
}

bool TMaestroMensajesEDI::ArticuloConocido(const QString& Codigo, QString& Articulo)
{
    return Almacen().ExisteCodigoArticulo(Codigo.trimmed(), Articulo);
}

int TMaestroMensajesEDI::SiguienteLinea(const QString& NumeroMensaje) const
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT MAX(Linea) FROM LDELINS WHERE NumeroMensaje = ?"), {NumeroMensaje});
    return r.rows.value(0).value(0).toInt() + 1;
}

bool TMaestroMensajesEDI::GrabarLinea(const QString& NumeroMensaje, const QVariantMap& Valores, bool Nueva,
                                      int& Linea, QString& Error)
{
    QStringList columnas;
    QVariantList parametros;
    // Names and values are gathered in the same pass so that each marker meets its value. With
    // Cantidad and Precio in Valores, an insert lists Cantidad, Precio, NumeroMensaje, Linea and
    // asks for 2 + 2 = 4 markers. A column missing from Valores is left out, so an update does not
    // touch it.
    for (const QString& c : ColumnasLinea())
        if (Valores.contains(c)) {
            columnas << c;
            parametros << Valores.value(c);
        }
    TTransaccion t(m_db);
    TSqlResult r;
    if (Nueva) {
        // Numbered inside the write: another workstation's line typed meanwhile keeps its own.
        Linea = SiguienteLinea(NumeroMensaje);
        parametros << NumeroMensaje << Linea;
        r = Conexion().Execute(QStringLiteral("INSERT INTO LDELINS (") + columnas.join(QStringLiteral(", ")) +
                                   QStringLiteral(", NumeroMensaje, Linea) VALUES (") +
                                   MarcadoresLista(int(columnas.size()) + 2) + QStringLiteral(")"),
                               parametros);
    } else {
        Linea = Valores.value(QStringLiteral("Linea")).toInt();
        QStringList asignaciones;
        for (const QString& c : columnas)
            asignaciones << c + QStringLiteral(" = ?");
        // The key values go last because the WHERE markers follow those of the SET list.
        parametros << NumeroMensaje << Linea;
        r = Conexion().Execute(QStringLiteral("UPDATE LDELINS SET ") + asignaciones.join(QStringLiteral(", ")) +
                                   QStringLiteral(" WHERE NumeroMensaje = ? AND Linea = ?"),
                               parametros);
        // An update that matches no row still succeeds as a statement, so the count is what
        // reveals that the line has gone.
        if (r.ok && r.rowsAffected == 0) {
            Error = QStringLiteral("La línea ya no existe.");
            return t.Fallar();
        }
    }
    if (!r.ok) {
        Error = r.error;
        return t.Fallar();
    }
    return t.Confirmar();
}

bool TMaestroMensajesEDI::EliminarLinea(const QString& NumeroMensaje, int Linea, QString& Error)
{
    TTransaccion t(m_db);
    // The affected rows are not checked here: deleting a line that is already gone counts as done,
    // unlike updating one.
    const TSqlResult r = Conexion().Execute(QStringLiteral("DELETE FROM LDELINS WHERE NumeroMensaje = ? AND Linea = ?"),
                                            {NumeroMensaje, Linea});
    if (!r.ok) {
        Error = r.error;
        return t.Fallar();
    }
    return t.Confirmar();
}

bool TMaestroMensajesEDI::EliminarLineas(const QString& NumeroMensaje, QString& Error)
{
    TTransaccion t(m_db);
    // Only the lines go; the message's row in DELINS stays. A message without lines is no error.
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("DELETE FROM LDELINS WHERE NumeroMensaje = ?"), {NumeroMensaje});
    if (!r.ok) {
        Error = r.error;
        return t.Fallar();
    }
    return t.Confirmar();
}
