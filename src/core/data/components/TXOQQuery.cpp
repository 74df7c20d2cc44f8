/*
 * Binds a query to a database by name. SetDatabaseName either links it to one of the session's
 * shared connections or prepares a connection string for a private one. The private connection is
 * opened late, by the first InternalOpen or ExecSQL, and belongs to the query.
 */
#include "core/data/components/TXOQQuery.h"

#include "core/data/components/RutinasConexion.h"
#include "core/data/components/TXOQDatabase.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DatabaseError.h"

const char* const TXOQQuery::kNombreFormularioMarco = "fGENEINIC";

namespace
{

const QString kAliasDiseno = QStringLiteral("XOQPDX");

} // namespace

TXOQQuery::TXOQQuery(QObject* owner)
    : TADOQuery(owner)
{
}

TXOQQuery::~TXOQQuery() = default;

void TXOQQuery::SetDatabaseName(const QString& nombre)
{
    // The name is kept even if the binding fails; the failure is shown as a message and not
    // thrown.
    m_databaseName = nombre;
    try {
        Enlazar(nombre);
    } catch (const std::exception& e) {
        TMensajeria::Instance().Mostrar(
            QStringLiteral("E"),
            QStringLiteral("Error en la asignación de la propiedad DatabaseName en el TXOQQuery ") +
                objectName() + QStringLiteral("\r\nMotivo: ") + QString::fromUtf8(e.what()));
    }
}

void TXOQQuery::Enlazar(const QString& nombre)
{
    TXOQDatabase* enlace = nullptr;
    TXOQDatabase* plantilla = nullptr;
    const QList<TXOQDatabase*> conexiones = ConexionesMarco();
    // "?CONTA" uses DatabaseAlt only while it is connected and its database name is "CONTA";
    // otherwise the first connection serves as template for a private one.
    if (nombre.startsWith(QLatin1Char('?'))) {
        // A second company's database is served by DatabaseAlt while it is open on it.
        const QString resto = nombre.mid(1);
        for (TXOQDatabase* c : conexiones)
            if (c->objectName() == QLatin1String("DatabaseAlt") && c->Connected() &&
                c->DatabaseName() == resto)
                enlace = c;
        if (!enlace && !conexiones.isEmpty())
            plantilla = conexiones.first();
    } else {
        // A connection whose database has the requested name wins. "Database" also answers to an
        // empty name and to the design alias; for another name it becomes the template, and the
        // search goes on because a later connection may still match.
        for (TXOQDatabase* c : conexiones) {
            const bool mismoNombre = c->DatabaseName() == nombre;
            if (!mismoNombre && c->objectName() != QLatin1String("Database"))
                continue;
            if (mismoNombre || nombre == kAliasDiseno || nombre.isEmpty()) {
                enlace = c;
                break;
            }
            plantilla = c;
        }
    }
    // When neither a link nor a template is found, the previous binding stays.
    if (enlace) {
        // An empty string marks the query as using a shared connection, and AbrirConexionPropia
        // then does nothing.
        m_connectionString.clear();
        m_conexionPropia.reset();
        m_database = enlace;
        SetConnection(&enlace->Conexion());
    } else if (plantilla) {
        m_database = nullptr;
        m_conexionPropia.reset();
        SetConnection(nullptr);
        m_connectionString = CadenaConexionConCatalogo(plantilla->GetConnectionString(), nombre);
    }
}

void TXOQQuery::AbrirConexionPropia()
{
    if (m_connectionString.isEmpty() || (m_conexionPropia && m_conexionPropia->IsOpen()))
        return;
    m_conexionPropia = std::make_unique<TSqlConnection>();
    if (!m_conexionPropia->Open(TXOQDatabase::ParametrosDeCadena(m_connectionString))) {
        // Text and category are copied first, because the reset destroys the object that holds
        // them.
        const QString error = m_conexionPropia->LastError();
        const TSqlErrorCategory categoria = m_conexionPropia->LastErrorCategory();
        m_conexionPropia.reset();
        throw EDatabaseError(error, categoria);
    }
    SetConnection(m_conexionPropia.get());
}

void TXOQQuery::InternalOpen()
{
    AbrirConexionPropia();
    TADOQuery::InternalOpen();
}

int TXOQQuery::ExecSQL()
{
    AbrirConexionPropia();
    return TADOQuery::ExecSQL();
}

void TXOQQuery::Refresh()
{
    if (!Active())
        return;
    try {
        // The bookmark must be taken before the query runs again. The row may have gone from the
        // new result, hence the check before returning to it.
        const TBookmark marca = GetBookmark();
        TADOQuery::Refresh();
        if (BookmarkValid(marca))
            GotoBookmark(marca);
    } catch (const std::exception&) {
        // The query stays where the re-run left it.
    }
}
