// Structure of the keyed table: the window dataset, binding to a connection, the index
// catalogue and the pieces every window statement is built from.
#include "core/data/components/TXOQTable.h"

#include "core/data/components/RutinasConexion.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQQuery.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlMissingTables.h"

#include <algorithm>

// Binds a keyed table to a database, learns its index fields from the catalogue, and feeds windows
// of rows to an inner dataset. Control starts in the property setters: the database name picks a
// connection, the table name loads the index catalogue, and the index choice fills the field
// names, types and nullability that the ORDER BY and the uniqueness test read. Changing the index
// or the descending fields of an open table reads a new first window through Ejecutar and
// CargarBloque. An index whose uniqueness cannot be shown makes the table read its whole result
// instead of a limited window.
std::function<bool(const TXOQTable&)> TXOQTable::UsoResultadoCompleto;

// ---------------------------------------------------------------- window dataset

TXOQTableDataSet::TXOQTableDataSet(TXOQTable* tabla)
    : TADOQuery(tabla)
    , m_tabla(tabla)
{
}

void TXOQTableDataSet::InternalOpen()
{
    // A window read by the table is taken as it is; a plain open or refresh re-reads the
    // statement of the current window.
    TSentenciaVentana sentencia{SQL().Text(), m_parametros, m_descendente};
    // The pending rows come from TomarFilas and are already in index order. The other path runs
    // the stored statement with its stored values, and Ejecutar reverses a descending read again,
    // so both paths deliver the same order.
    TSqlResult filas = m_pendiente ? std::move(*m_pendiente) : m_tabla->Ejecutar(sentencia);
    // Moving the rows out leaves the optional engaged, so without this reset the next refresh
    // would take the emptied result instead of asking the server.
    m_pendiente.reset();
    QVector<TFieldDef> columnas;
    for (const TSqlColumn& c : filas.columns)
        columnas.append(TFieldDef{c.name, FieldTypeOf(c.type), 0});
    DefineColumns(columnas);
    ReserveRows(int(filas.rows.size()));
    for (auto& fila : filas.rows)
        LoadRow(std::move(fila));
}

// The rows are parked in m_pendiente and collected by InternalOpen when the dataset opens or
// refreshes. The statement, its values and its direction are stored with them, so that a later
// plain refresh reads this same window again.
void TXOQTableDataSet::TomarFilas(TSqlResult&& filas, const TSentenciaVentana& sentencia)
{
    m_pendiente = std::move(filas);
    SQL().SetText(sentencia.sql);
    m_parametros = sentencia.parametros;
    m_descendente = sentencia.descendente;
    // The qualified call runs the base dataset's refresh, whatever overrides lie between.
    try {
        if (Active())
            TDataSet::Refresh();
        else
            Open();
    } catch (...) {
        // Rows left pending after a failure would pass for the result of the next open.
        m_pendiente.reset();
        throw;
    }
}

// ---------------------------------------------------------------- construction

TXOQTable::TXOQTable(QObject* owner)
    : QObject(owner)
    , m_ds(new TXOQTableDataSet(this))
{
    m_ds->setObjectName(QStringLiteral("DataSet"));
    m_ds->OnFilterRecord = [this](TDataSet* ds, bool& aceptar) { FiltrarRegistro(ds, aceptar); };
    InstalarManejadores();
}

TXOQTable::~TXOQTable() = default;

TDataSet* TXOQTable::DataSet() const
{
    return m_ds;
}

void TXOQTable::SetActive(bool value)
{
    if (value)
        Open();
    else
        Close();
}

// ---------------------------------------------------------------- binding

void TXOQTable::SetDatabaseName(const QString& nombre)
{
    // The name is kept even when the binding fails; the failure is shown as a message and does not
    // reach the caller.
    fDatabaseName = nombre;
    try {
        Enlazar(nombre);
    } catch (const std::exception& e) {
        TMensajeria::Instance().Mostrar(
            QStringLiteral("E"),
            QStringLiteral("Error en la asignación de la propiedad DatabaseName en el TXOQTable ") +
                objectName() + QStringLiteral("\r\nMotivo: ") + QString::fromUtf8(e.what()));
    }
}

void TXOQTable::Enlazar(const QString& nombre)
{
    // Take two connections in this order: object "Database" with DatabaseName "Emp1", and another
    // with "General". "General" first selects Database as the fallback, then the exact match
    // replaces it. "Otro" matches nothing and stays on Database, while "XOQPDX" and the empty name
    // stop there at once. "?Otro" stops at the first connection with nothing selected, which leads
    // to a connection string of the table's own. With no connections at all, the former binding
    // stays.
    TXOQDatabase* elegida = nullptr;
    TXOQDatabase* ultima = nullptr;
    for (TXOQDatabase* c : ConexionesMarco()) {
        ultima = c;
        if (nombre.startsWith(QLatin1Char('?')))
            break;
        const bool mismoNombre = c->DatabaseName() == nombre;
        if (!mismoNombre && c->objectName() != QLatin1String("Database"))
            continue;
        elegida = c;
        if (mismoNombre || nombre == QLatin1String("XOQPDX") || nombre.isEmpty())
            break;
    }
    if (elegida) {
        m_cadenaConexion.clear();
        m_conexionPropia.reset();
        m_database = elegida;
        m_ds->SetConnection(&elegida->Conexion());
    } else if (ultima) {
        m_database = nullptr;
        m_conexionPropia.reset();
        m_ds->SetConnection(nullptr);
        // Only the string is prepared here; the database is opened by the first call to Conexion
        // that needs it.
        m_cadenaConexion = CadenaConexionConCatalogo(ultima->GetConnectionString(), nombre);
    }
}

TSqlConnection* TXOQTable::Conexion()
{
    // m_database is a QPointer, so it turns null when the bound connection object is destroyed.
    // The string is empty for a bound table, and the result is then nullptr.
    if (m_database)
        return &m_database->Conexion();
    if (m_cadenaConexion.isEmpty())
        return nullptr;
    if (!m_conexionPropia) {
        // The new connection stays local until it has opened. A failed attempt throws and leaves
        // m_conexionPropia empty, so the next call tries again.
        auto propia = std::make_unique<TSqlConnection>();
        if (!propia->Open(TXOQDatabase::ParametrosDeCadena(m_cadenaConexion)))
            throw EDatabaseError(propia->LastError(), propia->LastErrorCategory());
        m_conexionPropia = std::move(propia);
        m_ds->SetConnection(m_conexionPropia.get());
    }
    return m_conexionPropia.get();
}

TSqlResult TXOQTable::Ejecutar(const TSentenciaVentana& sentencia)
{
    TSqlResult r = Ejecutar(sentencia.sql, sentencia.parametros);
    // A "last" window arrives from the end, for example with keys 50, 49, 48, and is turned into
    // 48, 49, 50 before it is loaded.
    if (sentencia.descendente)
        std::reverse(r.rows.begin(), r.rows.end());
    return r;
}

TSqlResult TXOQTable::Ejecutar(const QString& sql, const QVariantList& parametros)
{
    TSqlConnection* conexion = Conexion();
    if (!conexion || !conexion->IsOpen())
        DatabaseError(QStringLiteral("La tabla no está conectada a ninguna base de datos"),
                      objectName());
    TSqlResult r = conexion->Execute(sql, parametros);
    // A failed statement becomes an exception, so callers receive only successful results and need
    // not test ok.
    if (!r.ok)
        throw EDatabaseError(r.error, r.category);
    return r;
}

// ---------------------------------------------------------------- properties

void TXOQTable::SetTableName(const QString& nombre)
{
    if (nombre == fTableName)
        return;
    fTableName = nombre;
    m_ds->TableName = nombre;
    LeerCatalogoIndices();
    // With no statement text, the index setters below see no loaded window to replace, so changing
    // the table name does not read rows through them.
    m_ds->SQL().Clear();
    if (fIndexFieldNames.isEmpty()) {
        fIndexName = QStringLiteral("?"); // forces the primary index to load
        SetIndexName(QString());
    } else {
        // An ad-hoc index set before the table name stays; its facts come from this table.
        LeerTiposIndice();
        EsIndiceUnico = CalcularIndiceUnico(QString(), NombresCamposIndice);
    }
}

void TXOQTable::SetIndexName(const QString& nombre)
{
    // Setting an empty name while an ad-hoc index is in force is no change; going on would replace
    // that index with the primary one.
    if (nombre.isEmpty() && fIndexName.isEmpty() && !fIndexFieldNames.isEmpty())
        return;
    fIndexName = nombre;
    if (!nombre.isEmpty())
        fIndexFieldNames.clear(); // a named index replaces the ad-hoc one
    // Copied before CargarIndice overwrites the list. The window is read again only if the fields
    // differ, so two names for the same fields cost no read.
    const QStringList anteriores = NombresCamposIndice;
    CargarIndice(nombre);
    if (fActive && !m_ds->SQL().Text().isEmpty() && anteriores != NombresCamposIndice) {
        // The range was built on the fields of the former index and cannot be kept for the new
        // ones.
        if (!Range.isEmpty()) {
            CancelRange();
        } else {
            GuardarPropiedadesCampos();
            const TSentenciaVentana sql = ConstruirSQLVentana(QStringLiteral("first"));
            // The statement runs before CargarBloque is entered, so an error on the server leaves
            // the loaded rows in place.
            CargarBloque(Ejecutar(sql), sql);
            m_ds->First();
            // Assigning a plain bool to an end flag also clears its owed and probed marks, so no
            // probe belonging to the former window survives.
            fBOF = true;
            fEOF = m_ds->IsEmpty();
        }
    }
}

void TXOQTable::SetIndexFieldNames(const QString& nombres)
{
    // The counterpart of the test in SetIndexName: clearing the ad-hoc fields while a named index
    // is in force must not disturb it.
    if (nombres.isEmpty() && fIndexFieldNames.isEmpty() && !fIndexName.isEmpty())
        return;
    fIndexFieldNames = nombres;
    const QStringList anteriores = NombresCamposIndice;
    if (nombres.isEmpty()) {
        CargarIndice(fIndexName);
    } else {
        fIndexName.clear(); // an ad-hoc index replaces the named one
        // "Serie; Numero" gives the two fields Serie and Numero; blanks around a name are trimmed
        // and empty parts dropped.
        NombresCamposIndice = nombres.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& n : NombresCamposIndice)
            n = n.trimmed();
        // Without a connection the types stay empty, which makes CargarIndiceSiHaceFalta read them
        // later. Until then Anulable answers true for each field, because nothing is known of it.
        if (Conexion()) {
            LeerTiposIndice();
        } else {
            TiposCamposIndice.clear();
            m_anulables.clear();
        }
        EsIndiceUnico = CalcularIndiceUnico(QString(), NombresCamposIndice);
    }
    if (fActive && !m_ds->SQL().Text().isEmpty() && anteriores != NombresCamposIndice) {
        const TSentenciaVentana sql = ConstruirSQLVentana(QStringLiteral("first"));
        CargarBloque(Ejecutar(sql), sql);
        fBOF = true;
        fEOF = m_ds->IsEmpty();
    }
}

void TXOQTable::SetDescendingFields(const QString& nombres)
{
    if (nombres == fDescendingFields)
        return;
    fDescendingFields = nombres;
    if (fActive && !m_ds->SQL().Text().isEmpty()) {
        const TSentenciaVentana sql = ConstruirSQLVentana(QStringLiteral("first"));
        CargarBloque(Ejecutar(sql), sql);
        fBOF = true;
        fEOF = m_ds->IsEmpty();
    }
}

void TXOQTable::SetMasterSource(TXOQDataSource* fuente)
{
    fMasterSource = fuente;
    // Removing the source also removes the range, so the table no longer stays limited to the rows
    // of the former master.
    if (!fuente) {
        if (!Range.isEmpty())
            CancelRange();
        return;
    }
    if (fuente->DataSet() && fuente->DataSet()->Active()) {
        TDataSet* maestro = fuente->DataSet();
        // Decided once and kept, so that DisableControls and EnableControls stay paired even if
        // the grid is shown or hidden during the update. The catch block enables the controls
        // again before passing the error on.
        const bool rejilla = fActive && RejillaVisible();
        if (rejilla)
            maestro->DisableControls();
        try {
            fuente->actualizarTableDetail(this);
        } catch (...) {
            if (rejilla)
                maestro->EnableControls();
            throw;
        }
        if (rejilla)
            maestro->EnableControls();
    }
}

void TXOQTable::SetReadOnly(bool valor)
{
    fReadOnly = valor;
    m_ds->SetReadOnly(valor);
}

// ---------------------------------------------------------------- index catalogue

void TXOQTable::LeerCatalogoIndices()
{
    ListaCamposIndices.clear();
    if (fTableName.isEmpty())
        return;
    try {
        TSqlConnection* conexion = Conexion();
        if (!conexion || !conexion->IsOpen())
            return;
        QVector<TSqlIndexInfo> indices = conexion->Catalogue().Indexes(fTableName);
        // A table not made yet is made now, so that its rows are read in its key's order
        // from the first opening on.
        if (indices.isEmpty() && !conexion->Catalogue().TableExists(fTableName) &&
            CreateMissingTable(*conexion, fTableName))
            indices = conexion->Catalogue().Indexes(fTableName);
        // An entry reads "Pedidos_Clave1=Empresa|Codigo": the index name, then its fields in key
        // order. CargarIndice and CalcularIndiceUnico split it at the first "=" and at "|".
        for (const TSqlIndexInfo& indice : indices)
            ListaCamposIndices << indice.name + QLatin1Char('=') + indice.fields.join('|');
    } catch (const std::exception&) {
        ListaCamposIndices.clear(); // an unusable connection leaves the catalogue empty
    }
}

void TXOQTable::CargarIndice(const QString& nombreIndice)
{
    // An empty list may only mean that the connection was not usable when the table name was set,
    // so the catalogue is tried again.
    if (ListaCamposIndices.isEmpty())
        LeerCatalogoIndices();
    const QString tabla = QuitarPropietario(fTableName);
    QString nombre = nombreIndice;
    // For table Pedidos, the empty name becomes "Pedidos_Clave1" and "Fecha" becomes
    // "Pedidos_Fecha"; a name that already holds an underscore is used as it stands. If no entry
    // matches, the field list stays empty and ListaOrdenIndice orders by the first column.
    if (!nombre.contains(QLatin1Char('_')))
        nombre = tabla + QLatin1Char('_') + (nombre.isEmpty() ? QStringLiteral("Clave1") : nombre);
    NombresCamposIndice.clear();
    for (const QString& linea : ListaCamposIndices) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (linea.left(igual).compare(nombre, Qt::CaseInsensitive) == 0) {
            NombresCamposIndice = linea.mid(igual + 1).split(QLatin1Char('|'), Qt::SkipEmptyParts);
            break;
        }
    }
    LeerTiposIndice();
    EsIndiceUnico = CalcularIndiceUnico(nombre, NombresCamposIndice);
}

namespace
{

// The exact spelling first; PostgreSQL may report the name in lower case.
const TSqlColumnInfo* BuscarColumna(const QVector<TSqlColumnInfo>& columnas, const QString& campo)
{
    // Returns a pointer into the caller's vector, valid only while that vector lives and is not
    // changed. Two passes let "Codigo" win over "codigo" when a table has both.
    for (const auto& c : columnas)
        if (c.name == campo)
            return &c;
    for (const auto& c : columnas)
        if (c.name.compare(campo, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QVector<TSqlColumnInfo> ColumnasTabla(TSqlConnection* conexion, const QString& tabla)
{
    // A catalogue that cannot be read counts as one with no columns. The connection is passed in
    // already resolved, so an error from Conexion arises in the caller, outside this try.
    try {
        if (conexion && conexion->IsOpen())
            return conexion->Catalogue().Columns(tabla);
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace

QStringList TXOQTable::TiposColumnas(const QStringList& campos)
{
    QStringList tipos;
    if (campos.isEmpty())
        return tipos;
    const QVector<TSqlColumnInfo> columnas = ColumnasTabla(Conexion(), fTableName);
    // A field with no matching column adds nothing, so the result can be shorter than campos.
    for (const QString& campo : campos)
        if (const TSqlColumnInfo* c = BuscarColumna(columnas, campo))
            tipos << c->type;
    return tipos;
}

void TXOQTable::LeerTiposIndice()
{
    TiposCamposIndice.clear();
    m_anulables.clear();
    if (NombresCamposIndice.isEmpty())
        return;
    const QVector<TSqlColumnInfo> columnas = ColumnasTabla(Conexion(), fTableName);
    for (const QString& campo : NombresCamposIndice) {
        const TSqlColumnInfo* c = BuscarColumna(columnas, campo);
        if (c)
            TiposCamposIndice << c->type;
        // Added for each field, found or not, to keep m_anulables aligned with
        // NombresCamposIndice, since Anulable looks it up by position. An unknown column counts as
        // nullable.
        m_anulables << (!c || c->nullable);
    }
}

bool TXOQTable::CalcularIndiceUnico(const QString& nombreIndice, const QStringList& campos) const
{
    // The primary index is recognised by its name alone, without looking at its fields.
    if (nombreIndice.contains(QLatin1String("_Clave1"), Qt::CaseInsensitive))
        return true;
    const QString primario = QuitarPropietario(fTableName) + QStringLiteral("_Clave1");
    for (const QString& linea : ListaCamposIndices) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (linea.left(igual).compare(primario, Qt::CaseInsensitive) != 0)
            continue;
        // An index is unique when it contains the whole primary key, in any order. With key
        // Empresa|Codigo, the fields Empresa, Fecha, Codigo are unique, but Empresa, Fecha are
        // not.
        const QStringList clave = linea.mid(igual + 1).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (const QString& c : clave)
            if (!campos.contains(c, Qt::CaseInsensitive))
                return false;
        return !clave.isEmpty();
    }
    return false;
}

void TXOQTable::CargarIndiceSiHaceFalta()
{
    // Fills in whatever is still missing: the whole index, or only its types. A failure here is
    // shown as a message and not thrown.
    try {
        if (NombresCamposIndice.isEmpty())
            CargarIndice(fIndexName);
        else if (TiposCamposIndice.isEmpty())
            LeerTiposIndice();
    } catch (const std::exception& e) {
        TMensajeria::Instance().Mostrar(QStringLiteral("A"), QString::fromUtf8(e.what()));
    }
}

QString TXOQTable::ListaCamposSelect() const
{
    QStringList nombres;
    // Only data fields are columns of the table; calculated and lookup fields would make the
    // SELECT fail. Before any field exists, "*" brings them all.
    for (int i = 0; i < m_ds->FieldCount(); ++i)
        if (m_ds->Fields(i)->FieldKind() == fkData)
            nombres << m_ds->Fields(i)->FieldName();
    return nombres.isEmpty() ? QStringLiteral("*") : nombres.join(QLatin1Char(','));
}

QString TXOQTable::ListaOrdenIndice(const QString& direccion) const
{
    if (NombresCamposIndice.isEmpty())
        return QStringLiteral("1 ") + direccion;
    // The separators at both ends make the search match whole names: ";Fecha;" is found in
    // ";Fecha;Numero;", but ";Fec;" is not.
    const QString descendentes = fDescendingFields.isEmpty()
                                     ? QString()
                                     : QLatin1Char(';') + fDescendingFields + QLatin1Char(';');
    const QString inversa = direccion == QLatin1String("ASC") ? QStringLiteral("DESC")
                                                              : QStringLiteral("ASC");
    QStringList partes;
    for (int i = 0; i < NombresCamposIndice.size(); ++i) {
        const QString& campo = NombresCamposIndice[i];
        const bool invertido = !descendentes.isEmpty() &&
            descendentes.contains(QLatin1Char(';') + campo + QLatin1Char(';'), Qt::CaseInsensitive);
        // With fields Empresa (not nullable) and Fecha (nullable, descending), "ASC" gives
        // "Empresa ASC, Fecha DESC NULLS LAST" and "DESC" gives "Empresa DESC, Fecha ASC NULLS
        // FIRST". The two are exact mirrors, which is why reversing the rows of a descending read
        // restores index order.
        const QString sentido = invertido ? inversa : direccion;
        // NULL is the lowest value, as the key conditions take it; said only where a NULL can
        // be, so that the ORDER BY still matches an index built without the clause.
        const QString nulos = !Anulable(i) ? QString()
                              : sentido == QLatin1String("ASC") ? QStringLiteral(" NULLS FIRST")
                                                                : QStringLiteral(" NULLS LAST");
        partes << campo + QLatin1Char(' ') + sentido + nulos;
    }
    return partes.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- window size

TXOQRejilla* TXOQTable::RejillaVisible() const
{
    TXOQRejilla* rejilla = MyDataSource ? MyDataSource->MyGrid : nullptr;
    return rejilla && rejilla->Mostrandose() ? rejilla : nullptr;
}

// Rules 2 to 7 of the window size: uses of the table that need the whole result at once.
bool TXOQTable::ResultadoCompleto() const
{
    // OnFilterRecord and the calculated filter are applied to rows already loaded, not in the SQL,
    // so a limited window could lose most of its rows to them.
    if (FExtOnFilterRecord || !fFiltroCalculado.isEmpty() || Mostrar100Percent)
        return true;
    if (QObject* propietario = parent()) {
        // A text lookup field of another dataset of the owner that looks up in this table.
        QList<TDataSet*> conjuntos = propietario->findChildren<TDataSet*>();
        // findChildren descends through the whole tree, so it also finds the inner datasets of the
        // owner's other tables. The table's own dataset is passed over.
        for (TDataSet* ds : conjuntos)
            for (int i = 0; ds != m_ds && i < ds->FieldCount(); ++i) {
                TField* f = ds->Fields(i);
                if (f->Lookup() && f->LookupDataSet == m_ds && f->IsText())
                    return true;
            }
    }
    // The hook may be unset, and calling an empty std::function throws.
    if (UsoResultadoCompleto && UsoResultadoCompleto(*this))
        return true;
    TXOQRejilla* rejilla = RejillaVisible();
    return rejilla && rejilla->SeleccionMultiple();
}

QString TXOQTable::DecidirTamano(const QString& tipo, const QString& tamano) const
{
    // The order of these tests is the precedence: an explicit size beats even the uses that need
    // the complete result.
    if (!tamano.isEmpty())
        return tamano;
    if (ResultadoCompleto())
        return QStringLiteral("100 PERCENT");
    if (tipo == QLatin1String("range") && fMasterSource)
        return QStringLiteral("100 PERCENT");
    // Windows continue from a key, so equal keys could be cut apart: if a window ended at the
    // first of two rows with key 7, the next, asking for keys above 7, would skip the second.
    if (!EsIndiceUnico)
        return QStringLiteral("100 PERCENT");
    static const QStringList iniciales{"first", "last", "range", "findkey"};
    if (iniciales.contains(tipo))
        return NumRegistrosBloqueInicial;
    // Reached by "next", "prior" and "findnearest"; the kinds listed above start with the smaller
    // first block, 50 rows unless changed.
    return QStringLiteral("1000");
}

TXOQTable* TablaDeDataSet(const TDataSet* ds)
{
    const auto* ventana = dynamic_cast<const TXOQTableDataSet*>(ds);
    return ventana ? ventana->Tabla() : nullptr;
}
