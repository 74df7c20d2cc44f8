#pragma once
// The keyed table of the data layer: a table name, a current index, ranges, key search and
// bookmarks over a SQL table, without ever loading the whole table unless it must. It holds
// one window of rows in index order, read with generated "SELECT TOP" statements; moving past
// either end of the window reads the next or the previous window, positioned by key.
//
// Two views of one object, kept apart by the types:
//  - TXOQTable itself: First/Next/Prior/Last, FindKey, SetRange... read windows as needed.
//  - DataSet(): the loaded window as a plain dataset, for generic code (data sources,
//    controls, navigators). Its own movement stays inside the loaded rows.
// The table does not derive from the dataset, so code that holds a TXOQTable cannot reach
// the plain movement by accident.

#include "platform/db/dataset/ADOQuery.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/data/components/TXOQDatabase.h"
class TXOQDataSource;
class TXOQTable;

// A generated statement and the values bound to its "?" marks, in text order. Key values are
// always bound: the text stays the same from one window to the next (one translation, one
// prepared statement) and values keep their type and time of day.
struct TSentenciaVentana {
    QString sql;
    QVariantList parametros;
    // The statement reads the rows nearest an end in descending index order (the windows of
    // "last" and "prior"); the window takes them reversed, so no engine sorts them again.
    bool descendente = false;
};

// The loaded window as the dataset that generic code sees. Edits and posts go to the table's
// rows by key (the layer's rule: only changed fields, with a conflict check).
class TXOQTableDataSet : public TADOQuery
{
    Q_OBJECT
public:
    explicit TXOQTableDataSet(TXOQTable* tabla);
    TXOQTable* Tabla() const { return m_tabla; }

protected:
    void InternalOpen() override;

private:
    friend class TXOQTable;
    // Makes the rows of `filas` (read by `sentencia`) the loaded window.
    void TomarFilas(TSqlResult&& filas, const TSentenciaVentana& sentencia);

    TXOQTable* m_tabla;
    std::optional<TSqlResult> m_pendiente;
    QVariantList m_parametros; // the values of the window statement's "?" marks
    bool m_descendente = false; // the window statement reads its rows last-first
};

// The keyed table whose loaded window `ds` is; nullptr for any other dataset (or none).
TXOQTable* TablaDeDataSet(const TDataSet* ds);

// What the table needs to know of the grid that shows it (implemented by the data grid).
class TXOQRejilla
{
public:
    virtual ~TXOQRejilla() = default;
    virtual bool Mostrandose() const = 0;
    virtual int FilasVisibles() const = 0;
    virtual bool SeleccionMultiple() const = 0;
    // Sets the scroll box from the table's position.
    virtual void SetScrollPosicion() {}
};

class TXOQTable : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
public:
    using TFilterRecordEvent = TDataSet::TFilterRecordEvent;
    using TDataSetNotifyEvent = TDataSet::TDataSetNotifyEvent;

    explicit TXOQTable(QObject* owner = nullptr);
    ~TXOQTable() override;

    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    int Tag = 0;

    // The loaded window as a plain dataset (generic code only).
    TDataSet* DataSet() const;

    // ---- structure and binding (TXOQTable.cpp) -------------------------------------------
    bool Active() const { return fActive; }
    void SetActive(bool value);
    QString DatabaseName() const { return fDatabaseName; }
    void SetDatabaseName(const QString& nombre);
    QString TableName() const { return fTableName; }
    void SetTableName(const QString& nombre);
    QString IndexName() const { return fIndexName; }
    void SetIndexName(const QString& nombre);
    QString IndexFieldNames() const { return fIndexFieldNames; }
    void SetIndexFieldNames(const QString& nombres);
    QString DescendingFields() const { return fDescendingFields; }
    void SetDescendingFields(const QString& nombres);
    TXOQDataSource* MasterSource() const { return fMasterSource; }
    void SetMasterSource(TXOQDataSource* fuente);
    QString MasterFields() const { return fMasterFields; }
    void SetMasterFields(const QString& nombres) { fMasterFields = nombres; }
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool valor);
    bool Exclusive() const { return fExclusive; }
    void SetExclusive(bool valor) { fExclusive = valor; }
    int IndexFieldCount() const { return int(NombresCamposIndice.size()); }

    // The framework connection the table is bound to (nullptr: none, or a database of its own).
    TXOQDatabase* Database() const { return m_database; }
    // The platform connection the table runs on (nullptr when it has none).
    TSqlConnection* Conexion();

    // ---- window reads and navigation (TXOQTableVentanas.cpp) ----------------------------
    void Open();
    void Close();
    void First();
    void Last();
    void Next();
    void Prior();
    bool Bof();
    bool Eof();
    // The statement of a window: kind "first", "last", "next", "prior", "range", "findkey",
    // "findnearest"; `clave` the key values the kind needs (converted to the index fields'
    // types); `tamano` an explicit row count. Key conditions are row-value comparisons
    // "(A, B) > (?, ?)" in the index order with NULL first, so both engines read an index range.
    TSentenciaVentana ConstruirSQLVentana(const QString& tipo, const QVariantList& clave = {},
                                          const QString& tamano = {});
    // The statement FindKey sends to the server for `clave` when a data source shows the
    // table: its window with two further columns, 1 or NULL as a row precedes / follows the
    // key (the end probes). Without a data source FindKey reads the window alone.
    TSentenciaVentana SentenciaBuscarClave(const QVariantList& clave);
    // The statement of both end probes of a row whose key is `clave`.
    TSentenciaVentana SentenciaSondeo(const QVariantList& clave) const;

    // ---- ranges, key search and locate (TXOQTableRangos.cpp) ----------------------------
    // A value at a position the index has no field for (the index could not be read: the
    // table is missing or has no such index) runs nothing: EDatabaseError on an open table; on
    // a table not open (a detail too) the range waits for the open, which raises the error
    // when the index is still unknown then.
    void SetRange(const QVariantList& desde, const QVariantList& hasta);
    // The range of a detail whose master has no row: no rows, read with a condition that
    // holds no key value (a missing master value is never compared as an empty text or 0).
    void SetRangeSinFilas();
    void CancelRange();
    bool FindKey(const QVariantList& valores);
    void FindNearest(const QVariantList& valores);
    bool Locate(const QString& campos, const QVariant& valores, TLocateOptions opciones = 0);

    // ---- filters (TXOQTableFiltros.cpp) -------------------------------------------------
    // Filter, FiltroWHERE and FiltroUsuario are SQL conditions of the window statements: a
    // text that could end the statement (";" or a comment outside literals, unbalanced
    // parentheses) is refused with EDatabaseError.
    QString Filter() const;
    void SetFilter(const QString& texto);
    bool Filtered() const;
    void SetFiltered(bool valor);
    QString FiltroWHERE() const { return fFiltroWHERE; }
    void SetFiltroWHERE(const QString& texto);
    QString FiltroUsuario() const { return fFiltroUsuario; }
    void SetFiltroUsuario(const QString& texto);
    QString FiltroCalculado() const { return fFiltroCalculado; }
    void SetFiltroCalculado(const QString& texto);
    TFilterRecordEvent OnFilterRecord() const { return FExtOnFilterRecord; }
    void SetOnFilterRecord(const TFilterRecordEvent& manejador);
    QString CalculaRangoFiltro() const;

    // ---- editing, posting, deletion, bookmarks (TXOQTableEdicion.cpp) -------------------
    void Append();
    void Insert() { DataSet()->Insert(); }
    void Edit() { DataSet()->Edit(); }
    void Cancel() { DataSet()->Cancel(); }
    void Post();
    void Delete();
    void EmptyTable();
    void DeleteTable();
    void Refresh();
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& marca);
    void FreeBookmark(const TBookmark&) {}
    QString BookMark() const;
    void SetBookMark(const QString& marca);
    // Key of the current row: each index field's text followed by CR LF / as a list.
    QString TextoClaveActual() const;
    QStringList ValoresClaveActual() const;
    // Takes the handlers a form put on the dataset as its own and installs the table's
    // chained handlers (master key copy, end of a delete) in their place. Idempotent.
    void Loaded();
    // The form's own new-record and after-delete handlers, run after the table's.
    TDataSetNotifyEvent OnNewRecord;
    TDataSetNotifyEvent AfterDelete;

    // Plain access to the fields and state of the current row.
    TField* FieldByName(const QString& nombre) const { return DataSet()->FieldByName(nombre); }
    TField* FindField(const QString& nombre) const { return DataSet()->FindField(nombre); }
    int FieldCount() const { return DataSet()->FieldCount(); }
    TField* Fields(int i) const { return DataSet()->Fields(i); }
    TDataSetState State() const { return DataSet()->State(); }
    bool IsEmpty() const { return DataSet()->IsEmpty(); }
    // Rows of the loaded window (never a count of the table).
    int RecordCount() const { return DataSet()->RecordCount(); }

    // ---- state (names as the component always had them) --------------------------------
    QString Range;
    QStringList NombresCamposIndice;
    QStringList TiposCamposIndice;
    QString NumRegistrosBloque;
    QStringList PropiedadesTFields;
    bool EsIndiceUnico = false;
    bool SegundoIntentoFindKey = false;
    QStringList ListaCamposIndices;
    bool Eliminando = false;
    QPointer<TXOQDataSource> MyDataSource;
    bool AplicandoMasterDetail = false;
    // The master/detail range of this detail failed and the failure was shown: the next
    // failures stay silent until a range applies again.
    bool ErrorMaestroDetalleMostrado = false;
    bool Mostrar100Percent = false;
    QString NumRegistrosBloqueInicial = QStringLiteral("50");

    // Other users of a table that read it whole (lookup combos, report bands) answer here.
    static std::function<bool(const TXOQTable&)> UsoResultadoCompleto;

    // Catalogue and index loading (exposed for the data module's index services).
    void LeerCatalogoIndices();
    void CargarIndice(const QString& nombreIndice);
    QStringList TiposColumnas(const QStringList& campos);
    bool CalcularIndiceUnico(const QString& nombreIndice, const QStringList& campos) const;
    QString ListaCamposSelect() const;
    QString ListaOrdenIndice(const QString& direccion) const;

private:
    friend class TXOQTableDataSet;
    friend class TXOQDataSource;

    // Whether the window begins (ends) the result. A key search that nobody shows leaves both
    // owed: most such searches only read the row found, and the probes cost twice the search.
    // An owed flag is probed from the window's first (last) row when it is first read; that
    // probe, made for this window, is then the one a window read at that end begins with.
    struct TExtremo {
        bool valor = true;
        bool debido = false;
        bool sondeado = false;
        TExtremo& operator=(bool v)
        {
            valor = v;
            debido = sondeado = false;
            return *this;
        }
        operator bool() const { return valor; }
    };

    // structure
    void Enlazar(const QString& nombre);
    void CargarIndiceSiHaceFalta();
    bool ResultadoCompleto() const;
    QString DecidirTamano(const QString& tipo, const QString& tamano) const;
    TXOQRejilla* RejillaVisible() const;

    // statements
    // The window statement with `columnasExtra` (bound by `parametrosExtra`) after its fields.
    TSentenciaVentana ConstruirSentencia(const QString& tipo, const QVariantList& clave,
                                         const QString& tamano, const QString& columnasExtra,
                                         const QVariantList& parametrosExtra);
    // The FindKey statement, with the text of its probe columns and the count of their values.
    TSentenciaVentana SentenciaBuscarClave(const QVariantList& clave, QString& extremos,
                                           qsizetype& parametrosExtremos);
    TSqlResult Ejecutar(const QString& sql, const QVariantList& parametros = {});
    TSqlResult Ejecutar(const TSentenciaVentana& sentencia);
    QString CondicionClave(const QVariantList& clave, int k, const QString& op,
                           QVariantList& parametros) const;
    QString CondicionClaveDesde(const QVariantList& clave, int i, int k, const QString& op,
                                QVariantList& parametros) const;
    QString CondicionClaveExacta(const QVariantList& clave, QVariantList& parametros) const;
    QString Literal(int posicion, const QString& texto) const;
    // The index field's type and nullability, from the catalogue (unknown: may hold NULL).
    void LeerTiposIndice();
    bool Anulable(int posicion) const { return m_anulables.value(posicion, true); }
    // Key values as the index fields hold them: the current row's, or outside values
    // converted to the fields' types (throws when a value does not convert).
    QVariantList ValoresClaveFila() const;
    QVariantList ValoresClave(const QVariantList& valores) const;

    // windows
    void CargarBloque(TSqlResult&& filas, const TSentenciaVentana& sentencia);
    void LeerSiguienteBloque();
    void LeerBloqueAnterior();
    bool SinRegistroAnterior();
    bool SinRegistroSiguiente();
    bool SinRegistroAnterior(const QVariantList& clave);
    bool SinRegistroSiguiente(const QVariantList& clave);
    // Probes an owed end flag from the window's first (last) row.
    void SaldarExtremo(TExtremo& extremo);
    // The key of the loaded row at `posicion` (0-based).
    QVariantList ValoresClaveVentana(int posicion) const;
    // The keys of the window's first and last rows as it was read, in index order: a key
    // outside them lies in no loaded row, and a key search need not look through them all.
    // They hold while the dataset's rows stay as read (its rows version) and for that index.
    struct TLimitesVentana {
        QStringList campos;
        QVariantList primera;
        QVariantList ultima;
        quint64 version = 0;
        bool validos = false;
    };
    void TomarLimitesVentana();
    // Whether the first values of `clave` lie before the window's first row or after its last,
    // as the engines order them; false when that cannot be told.
    bool ClaveFueraDeVentana(const QVariantList& clave) const;
    // Both probes of the current row in one statement: sets fBOF and fEOF.
    void SondearExtremos();
    // Two columns that tell whether a row precedes / follows the first k values of `clave`
    // (1 or NULL), each an index lookup of one row; their values go first in `parametros`.
    QString ColumnasExtremos(const QVariantList& clave, int k, QVariantList& parametros) const;
    bool Completo() const { return NumRegistrosBloque == QLatin1String("100 PERCENT"); }
    TLimitesVentana m_limitesVentana;
    void GuardarPropiedadesCampos();
    void RestaurarPropiedadesCampos();
    void PostearSiEditando();

    // ranges and search
    QString CondicionLimiteRango(int k, const QVariantList& limites, const QString& lado,
                                 int h) const;
    // Reads the window of the current Range and makes the table active.
    void LeerVentanaRango();
    // Builds the range set before the index was known (EDatabaseError when it still is not).
    void AplicarRangoPendiente();
    // Why the index fields are unknown: the table is missing, unconnected, or lacks the index.
    QString MotivoSinIndice();
    bool ClaveEnBloque(const QString& tipo, const QVariantList& clave);
    bool FilaCoincide(const QVector<QVariant>& fila, const QVector<TSqlColumn>& columnas,
                      const QVariantList& clave) const;
    bool BuscarEnServidor(const QVariantList& clave);

    // filters
    void CambiarFiltro(const std::function<void()>& cambio);
    void FiltrarRegistro(TDataSet* ds, bool& aceptar);
    bool EvaluarFiltroCalculado() const;

    // editing
    void NormalizarNulos();
    void AsignarClaveMaestro(TDataSet* ds);
    void DespuesDeEliminar(TDataSet* ds);
    void InstalarManejadores();
    QList<QPair<TXOQTable*, QString>> GuardarPosicionDetalles() const;

    TXOQTableDataSet* m_ds;
    bool fActive = false;
    TExtremo fBOF;
    TExtremo fEOF;
    QString fFiltroWHERE, fFiltroCalculado, fFiltroUsuario;
    bool fReadOnly = false;
    QString fDatabaseName;
    bool fExclusive = false;
    QString fIndexFieldNames, fIndexName;
    QPointer<TXOQDataSource> fMasterSource;
    QString fMasterFields;
    QString fTableName;
    QString fDescendingFields;
    TFilterRecordEvent FExtOnFilterRecord;

    QVector<bool> m_anulables; // per index field: may hold NULL
    // A range set while the index was unknown (the table not bound yet): built at the open.
    std::optional<std::pair<QVariantList, QVariantList>> m_rangoPendiente;
    QPointer<TXOQDatabase> m_database;
    QString m_cadenaConexion;
    std::unique_ptr<TSqlConnection> m_conexionPropia;
};

// A text that can serve as a SQL condition of a window statement: refuses (EDatabaseError)
// ";" and comments outside literals and parentheses that close more than they open.
void ComprobarCondicionSQL(const QString& condicion);
// The text of one value as the table writes key values: dates dd/mm/yyyy hh:nn:ss, numbers
// with decimal comma, anything else its plain text.
QString TextoValorClave(const QVariant& valor);

// The value a post gives a data field of this type that holds NULL (an empty text, 0, the
// empty date); invalid for the types it leaves null.
QVariant ValorVacioAlGrabar(TFieldType Tipo);

// The data source completes the table's own declarations (MyDataSource, MasterSource).
#include "core/data/components/TXOQDataSource.h"
