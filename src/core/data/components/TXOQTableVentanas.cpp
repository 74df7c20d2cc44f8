// Window reads of the keyed table: the statement builder, Open/Close, First/Last/Next/Prior,
// the end flags and the field properties kept across re-reads.
#include "core/data/components/RutinasConexion.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "platform/db/SqlEngineRules.h"

namespace
{

// Disables the controls of the table's dataset while a grid shows it.
class TControlesDesactivados
{
public:
    TControlesDesactivados(TDataSet* ds, bool activo)
        : m_ds(activo ? ds : nullptr)
    {
        if (m_ds)
            m_ds->DisableControls();
    }
    ~TControlesDesactivados()
    {
        if (m_ds)
            m_ds->EnableControls();
    }
    TControlesDesactivados(const TControlesDesactivados&) = delete;
    TControlesDesactivados& operator=(const TControlesDesactivados&) = delete;

private:
    TDataSet* m_ds;
};

} // namespace

// ---------------------------------------------------------------- statements

QString TXOQTable::Literal(int posicion, const QString& texto) const
{
    const QString tipo = posicion < TiposCamposIndice.size() ? TiposCamposIndice[posicion] : QString();
    return ValorSQLPorTipo(texto, tipo, NombresCamposIndice.value(posicion));
}

// The rows whose first k index fields come after (op ">"), at or after (">=") or before ("<")
// the values `clave`, in the index order in which NULL is the lowest value.
QString TXOQTable::CondicionClave(const QVariantList& clave, int k, const QString& op,
                                  QVariantList& parametros) const
{
    k = std::min(k, int(NombresCamposIndice.size()));
    if (k <= 0)
        return QStringLiteral("((1=2))");
    return QLatin1Char('(') + CondicionClaveDesde(clave, 0, k, op, parametros) + QLatin1Char(')');
}

// The condition on fields i..k-1 once fields 0..i-1 equal their values.
QString TXOQTable::CondicionClaveDesde(const QVariantList& clave, int i, int k, const QString& op,
                                       QVariantList& parametros) const
{
    const bool antes = op == QLatin1String("<");
    auto campo = [this](int j) { return NombresCamposIndice[j]; };
    bool conValores = true;
    for (int j = i; j < k; ++j)
        conValores = conValores && !clave.value(j).isNull();
    if (conValores) {
        // One row-value comparison: both engines read it as a range of the index. A row that
        // holds NULL where the key has a value compares unknown, which is right after the key
        // (NULL is lower) but must be named before it.
        QStringList campos, marcas;
        for (int j = i; j < k; ++j) {
            campos << campo(j);
            marcas << QStringLiteral("?");
            parametros << clave[j];
        }
        QString c = k - i == 1 ? campos[0] + QLatin1Char(' ') + op + QStringLiteral(" ?")
                               : QLatin1Char('(') + campos.join(QStringLiteral(", ")) +
                                     QStringLiteral(") ") + op + QStringLiteral(" (") +
                                     marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        for (int j = i; antes && j < k; ++j) {
            if (!Anulable(j))
                continue;
            QString iguales;
            for (int l = i; l < j; ++l) {
                iguales += campo(l) + QStringLiteral(" = ? AND ");
                parametros << clave[l];
            }
            c += QStringLiteral(" OR (") + iguales + campo(j) + QStringLiteral(" IS NULL)");
        }
        return c;
    }
    const QString ultimo = op == QLatin1String(">=") ? QStringLiteral("1=1") : QStringLiteral("1=2");
    const QString f = campo(i);
    if (clave.value(i).isNull()) {
        const QString resto = i + 1 < k ? CondicionClaveDesde(clave, i + 1, k, op, parametros) : ultimo;
        if (antes)
            return f + QStringLiteral(" IS NULL AND (") + resto + QLatin1Char(')');
        return f + QStringLiteral(" IS NOT NULL OR (") + f + QStringLiteral(" IS NULL AND (") + resto +
               QStringLiteral("))");
    }
    // A later value is NULL: this field decides unless equal.
    const QVariant x = clave[i];
    if (antes) {
        parametros << x << x;
        const QString resto = CondicionClaveDesde(clave, i + 1, k, op, parametros);
        return f + QStringLiteral(" < ?") + (Anulable(i) ? QStringLiteral(" OR ") + f + QStringLiteral(" IS NULL") : QString()) +
               QStringLiteral(" OR (") + f + QStringLiteral(" = ? AND (") + resto + QStringLiteral("))");
    }
    // The leading bound lets the engines start the index range at the key.
    parametros << x << x << x;
    const QString resto = CondicionClaveDesde(clave, i + 1, k, op, parametros);
    return f + QStringLiteral(" >= ? AND (") + f + QStringLiteral(" > ? OR (") + f +
           QStringLiteral(" = ? AND (") + resto + QStringLiteral(")))");
}

TSentenciaVentana TXOQTable::ConstruirSQLVentana(const QString& tipo, const QVariantList& clave,
                                                 const QString& tamano)
{
    return ConstruirSentencia(tipo, clave, tamano, QString(), {});
}

TSentenciaVentana TXOQTable::ConstruirSentencia(const QString& tipo, const QVariantList& clave,
                                                const QString& tamano,
                                                const QString& columnasExtra,
                                                const QVariantList& parametrosExtra)
{
    if (NombresCamposIndice.isEmpty())
        CargarIndiceSiHaceFalta();
    const QString w = CalculaRangoFiltro();
    NumRegistrosBloque = DecidirTamano(tipo, tamano);
    const QString n = NumRegistrosBloque;
    const QString f =
        ListaCamposSelect() + (columnasExtra.isEmpty() ? QString() : ", " + columnasExtra);
    const QString t = fTableName;
    // Each statement orders one way: the other order is not written.
    const bool haciaAtras = tipo == QLatin1String("last") || tipo == QLatin1String("prior");
    const QString a = haciaAtras ? QString() : ListaOrdenIndice(QStringLiteral("ASC"));
    const QString d = haciaAtras ? ListaOrdenIndice(QStringLiteral("DESC")) : QString();
    const int m = int(NombresCamposIndice.size());
    TSentenciaVentana s;
    s.parametros = parametrosExtra;
    if (tipo == QLatin1String("last")) {
        // The n rows nearest the end, last first; the window reverses them.
        s.sql = "SELECT TOP " + n + " " + f + " FROM " + t +
                (w.isEmpty() ? QString() : " WHERE " + w) + " ORDER BY " + d;
        s.descendente = true;
    } else if (tipo == QLatin1String("next")) {
        s.sql = "SELECT TOP " + n + " " + f + " FROM " + t + " WHERE " +
                CondicionClave(clave, m, QStringLiteral(">"), s.parametros) +
                (w.isEmpty() ? QString() : "         AND " + w) + " ORDER BY " + a;
    } else if (tipo == QLatin1String("prior")) {
        // The n rows before the key, nearest first; the window reverses them.
        s.sql = "SELECT TOP " + n + " " + f + " FROM " + t + " WHERE " +
                CondicionClave(clave, m, QStringLiteral("<"), s.parametros) +
                (w.isEmpty() ? QString() : "         AND " + w) + " ORDER BY " + d;
        s.descendente = true;
    } else if (tipo == QLatin1String("findkey") && !MyDataSource) {
        // Only the rows of that key, in index order so that a key prefix finds its first row.
        const QString ke = CondicionClaveExacta(clave, s.parametros);
        s.sql = "SELECT " + f + " FROM " + t + " " + ke +
                (w.isEmpty() ? QString() : (ke.isEmpty() ? " WHERE " : "         AND ") + w) +
                " ORDER BY " + a;
    } else if (tipo == QLatin1String("findkey") || tipo == QLatin1String("findnearest")) {
        s.sql = "SELECT TOP " + n + " " + f + " FROM " + t + " WHERE " +
                CondicionClave(clave, int(clave.size()), QStringLiteral(">="), s.parametros) +
                (w.isEmpty() ? QString() : "         AND " + w) + " ORDER BY " + a;
    } else { // "first" and "range"
        s.sql = "SELECT TOP " + n + " " + f + " FROM " + t +
                (w.isEmpty() ? QString() : " WHERE " + w) + " ORDER BY " + a;
    }
    return s;
}

// ---------------------------------------------------------------- loading windows

void TXOQTable::CargarBloque(TSqlResult&& filas, const TSentenciaVentana& sentencia)
{
    fBOF.sondeado = fEOF.sondeado = false; // probes of the window that goes
    GuardarPropiedadesCampos();
    m_ds->TomarFilas(std::move(filas), sentencia);
    RestaurarPropiedadesCampos();
    TomarLimitesVentana();
}

void TXOQTable::TomarLimitesVentana()
{
    // An index with descending fields orders its keys otherwise: no limits are kept for it.
    const int filas = m_ds->RecordCount();
    m_limitesVentana.validos = filas > 0 && !NombresCamposIndice.isEmpty() &&
                               fDescendingFields.isEmpty() && m_ds->State() == dsBrowse;
    if (!m_limitesVentana.validos)
        return;
    m_limitesVentana.campos = NombresCamposIndice;
    m_limitesVentana.primera = ValoresClaveVentana(0);
    m_limitesVentana.ultima = ValoresClaveVentana(filas - 1);
    m_limitesVentana.version = m_ds->RowsVersion();
}

namespace
{

// The first `k` values of two keys compared in order; no answer when one pair cannot be told.
std::optional<int> CompararClaves(const QVariantList& a, const QVariantList& b, int k)
{
    for (int i = 0; i < k; ++i) {
        const std::optional<int> c = SqlEngineRules::CompareValues(a.value(i), b.value(i));
        if (!c || *c != 0)
            return c;
    }
    return 0;
}

} // namespace

bool TXOQTable::ClaveFueraDeVentana(const QVariantList& clave) const
{
    const TLimitesVentana& l = m_limitesVentana;
    if (!l.validos || l.version != m_ds->RowsVersion() || m_ds->State() != dsBrowse ||
        l.campos != NombresCamposIndice)
        return false;
    const int k = int(std::min(clave.size(), NombresCamposIndice.size()));
    const std::optional<int> antes = CompararClaves(clave, l.primera, k);
    if (antes && *antes < 0)
        return true;
    const std::optional<int> despues = CompararClaves(clave, l.ultima, k);
    return despues && *despues > 0;
}

bool TXOQTable::SinRegistroAnterior()
{
    return SinRegistroAnterior(ValoresClaveFila());
}

bool TXOQTable::SinRegistroSiguiente()
{
    return SinRegistroSiguiente(ValoresClaveFila());
}

bool TXOQTable::SinRegistroAnterior(const QVariantList& clave)
{
    const QString anterior = NumRegistrosBloque;
    const TSentenciaVentana sql =
        ConstruirSQLVentana(QStringLiteral("prior"), clave, QStringLiteral("1"));
    const bool ninguno = Ejecutar(sql).rows.isEmpty();
    NumRegistrosBloque = anterior;
    return ninguno;
}

bool TXOQTable::SinRegistroSiguiente(const QVariantList& clave)
{
    const QString anterior = NumRegistrosBloque;
    const TSentenciaVentana sql =
        ConstruirSQLVentana(QStringLiteral("next"), clave, QStringLiteral("1"));
    const bool ninguno = Ejecutar(sql).rows.isEmpty();
    NumRegistrosBloque = anterior;
    return ninguno;
}

QVariantList TXOQTable::ValoresClaveVentana(int posicion) const
{
    QVariantList valores;
    for (const QString& campo : NombresCamposIndice) {
        const TField* f = m_ds->FindField(campo);
        valores << (f ? m_ds->RowValue(posicion, f->Index()) : QVariant());
    }
    return valores;
}

void TXOQTable::SaldarExtremo(TExtremo& extremo)
{
    if (!extremo.debido)
        return;
    const int filas = m_ds->RecordCount();
    if (filas == 0)
        extremo = true; // nothing left in the window: as after deleting its last row
    else if (&extremo == &fBOF)
        extremo = SinRegistroAnterior(ValoresClaveVentana(0));
    else
        extremo = SinRegistroSiguiente(ValoresClaveVentana(filas - 1));
    extremo.sondeado = filas > 0;
}

QString TXOQTable::ColumnasExtremos(const QVariantList& clave, int k, QVariantList& parametros) const
{
    // Each side is the first row in index order from the key, not an EXISTS test: PostgreSQL
    // plans a kept statement once for any values, and an EXISTS without an order is then
    // planned as a scan of the table, while an ordered read of one row stays on the index.
    const QString w = CalculaRangoFiltro();
    const QString y = w.isEmpty() ? QString() : " AND " + w;
    const QString antes = CondicionClave(clave, k, QStringLiteral("<"), parametros);
    const QString despues = CondicionClave(clave, k, QStringLiteral(">"), parametros);
    return "(SELECT TOP 1 1 FROM " + fTableName + " WHERE " + antes + y + " ORDER BY " +
           ListaOrdenIndice(QStringLiteral("DESC")) + ") AS tv_antes, (SELECT TOP 1 1 FROM " +
           fTableName + " WHERE " + despues + y + " ORDER BY " +
           ListaOrdenIndice(QStringLiteral("ASC")) + ") AS tv_despues";
}

TSentenciaVentana TXOQTable::SentenciaSondeo(const QVariantList& clave) const
{
    TSentenciaVentana s;
    s.sql = "SELECT " + ColumnasExtremos(clave, int(NombresCamposIndice.size()), s.parametros);
    return s;
}

void TXOQTable::SondearExtremos()
{
    // The two probes in one statement: one round trip instead of two.
    const QVector<QVariant> fila = Ejecutar(SentenciaSondeo(ValoresClaveFila())).rows.value(0);
    fBOF = fila.value(0).isNull();
    fEOF = fila.value(1).isNull();
}

void TXOQTable::GuardarPropiedadesCampos()
{
    if (!m_ds->Active() && m_ds->FieldCount() == 0)
        return; // nothing to keep: the saved list of the last open stays
    PropiedadesTFields.clear();
    PropiedadesTFields << fTableName;
    for (int i = 0; i < m_ds->FieldCount(); ++i) {
        const TField* f = m_ds->Fields(i);
        PropiedadesTFields << f->FieldName() + QLatin1Char('=') + QString::number(f->Tag) +
                                  QLatin1Char(',') + QString::number(f->DisplayWidth()) +
                                  (f->ReadOnly ? QStringLiteral(",ReadOnly") : QString());
    }
}

void TXOQTable::RestaurarPropiedadesCampos()
{
    if (PropiedadesTFields.size() <= 1 || PropiedadesTFields.first() != fTableName)
        return;
    for (int i = 1; i < PropiedadesTFields.size(); ++i) {
        const QString& linea = PropiedadesTFields[i];
        const int igual = linea.indexOf(QLatin1Char('='));
        TField* f = m_ds->FindField(linea.left(igual));
        if (!f)
            continue;
        const QStringList partes = linea.mid(igual + 1).split(QLatin1Char(','));
        f->ReadOnly = linea.endsWith(QLatin1String("ReadOnly"));
        f->Tag = partes.value(0).toInt();
        const int ancho = partes.value(1).toInt();
        if (ancho != f->DisplayWidth()) {
            if (MyDataSource)
                MyDataSource->AsignandoDisplayWidth = true;
            f->SetDisplayWidth(ancho);
            if (MyDataSource)
                MyDataSource->AsignandoDisplayWidth = false;
        }
    }
}

// ---------------------------------------------------------------- open and close

void TXOQTable::Open()
{
    if (Eliminando)
        return;
    if (m_database)
        EstablecerFormatoFechaSQL(m_database->FormatoFechaSQL);
    CargarIndiceSiHaceFalta();
    AplicarRangoPendiente();
    if (m_ds->SQL().Text().isEmpty()) {
        const TSentenciaVentana primera = ConstruirSQLVentana(QStringLiteral("first"));
        m_ds->SQL().SetText(primera.sql);
        m_ds->m_parametros = primera.parametros;
        m_ds->m_descendente = primera.descendente;
    }
    // A detail waits for its master to open.
    TDataSet* maestro = fMasterSource ? fMasterSource->DataSet() : nullptr;
    if (maestro && !maestro->Active())
        return;
    m_ds->Open();
    fActive = true;
    fBOF = true;
    fEOF = m_ds->IsEmpty();
    RestaurarPropiedadesCampos();
}

void TXOQTable::Close()
{
    if (Eliminando)
        return;
    GuardarPropiedadesCampos();
    m_ds->SQL().Clear();
    m_ds->Close();
    fActive = false;
    fBOF = fEOF = true;
}

// ---------------------------------------------------------------- movement

void TXOQTable::PostearSiEditando()
{
    if (m_ds->State() == dsEdit)
        Post();
}

bool TXOQTable::Bof()
{
    if (!m_ds->Active())
        return true;
    if (Completo())
        return fBOF = m_ds->Bof();
    if (m_ds->RecNo() <= 1) {
        SaldarExtremo(fBOF);
        return fBOF;
    }
    return fBOF = false;
}

bool TXOQTable::Eof()
{
    if (!m_ds->Active())
        return true;
    if (Completo())
        return fEOF = m_ds->Eof();
    if (m_ds->RecNo() >= m_ds->RecordCount()) {
        SaldarExtremo(fEOF);
        return fEOF;
    }
    return fEOF = false;
}

void TXOQTable::First()
{
    PostearSiEditando();
    // An owed flag is not probed here: reading the first window costs the same statement.
    // Already on the first row nothing is read, but the end flag a Last left there (the
    // table's only row) must not stay: a walk from First would end before its first row.
    if (!fBOF.debido && Bof()) {
        m_ds->First();
        fEOF = m_ds->Eof();
        return;
    }
    TControlesDesactivados controles(m_ds, RejillaVisible() != nullptr);
    if (Completo()) {
        m_ds->First();
    } else {
        const TSentenciaVentana sql = ConstruirSQLVentana(QStringLiteral("first"));
        CargarBloque(Ejecutar(sql), sql);
        m_ds->First();
    }
    fBOF = true;
    fEOF = m_ds->Eof();
}

void TXOQTable::Last()
{
    PostearSiEditando();
    if (!fEOF.debido && Eof())
        return;
    // Controls are held for the whole read, so detail tables follow the new row once.
    TControlesDesactivados controles(m_ds, true);
    if (!Completo()) {
        const TSentenciaVentana sql = ConstruirSQLVentana(QStringLiteral("last"));
        CargarBloque(Ejecutar(sql), sql);
        // The flag of the window before (often the first window's true) does not hold for
        // this one: a Prior from its first row would stop there. A short window is the
        // whole result; a full one has rows before it as far as anyone knows.
        fBOF = m_ds->RecordCount() < NumRegistrosBloque.toInt();
    }
    m_ds->Last();
    fEOF = true;
}

void TXOQTable::Next()
{
    PostearSiEditando();
    m_ds->Next();
    if (m_ds->Eof())
        LeerSiguienteBloque();
}

void TXOQTable::Prior()
{
    PostearSiEditando();
    m_ds->Prior();
    if (m_ds->Bof())
        LeerBloqueAnterior();
}

void TXOQTable::LeerSiguienteBloque()
{
    // An owed end flag asks what the probe below asks: it is not probed twice.
    if (!fEOF.debido && Eof())
        return;
    // Eof() may just have probed from this row: a row follows, the probe is not repeated.
    if (!fEOF.sondeado && SinRegistroSiguiente()) {
        fEOF = true;
        return;
    }
    fEOF = false;
    TXOQRejilla* rejilla = RejillaVisible();
    const int paso = rejilla ? std::max(rejilla->FilasVisibles() - 1, 0) : 0;
    TControlesDesactivados controles(m_ds, rejilla != nullptr);
    m_ds->MoveBy(-paso);
    const TSentenciaVentana sql = ConstruirSQLVentana(QStringLiteral("next"), ValoresClaveFila());
    TSqlResult filas = Ejecutar(sql);
    if (filas.rows.isEmpty()) {
        // The following rows went away between the probe and the read: stay where we were.
        m_ds->MoveBy(paso);
        fEOF = true;
        return;
    }
    CargarBloque(std::move(filas), sql);
    m_ds->First();
    if (fBOF && !fBOF.debido) // an owed flag stays owed, now for this window's first row
        fBOF = SinRegistroAnterior();
    m_ds->MoveBy(paso);
}

void TXOQTable::LeerBloqueAnterior()
{
    if (!fBOF.debido && Bof())
        return;
    if (!fBOF.sondeado && SinRegistroAnterior()) {
        fBOF = true;
        return;
    }
    fBOF = false;
    TXOQRejilla* rejilla = RejillaVisible();
    const int paso = rejilla ? std::max(rejilla->FilasVisibles() - 1, 0) : 0;
    TControlesDesactivados controles(m_ds, rejilla != nullptr);
    m_ds->MoveBy(paso);
    const TSentenciaVentana sql = ConstruirSQLVentana(QStringLiteral("prior"), ValoresClaveFila());
    TSqlResult filas = Ejecutar(sql);
    if (filas.rows.isEmpty()) {
        m_ds->MoveBy(-paso);
        fBOF = true;
        return;
    }
    CargarBloque(std::move(filas), sql);
    m_ds->Last();
    if (fEOF && !fEOF.debido)
        fEOF = SinRegistroSiguiente();
    m_ds->MoveBy(-paso);
}
