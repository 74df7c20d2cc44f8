// Window reads of the keyed table: the statement builder, Open/Close, First/Last/Next/Prior,
// the end flags and the field properties kept across re-reads.
#include "core/data/components/RutinasConexion.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"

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

// The rows whose key follows (op " > ") or precedes (" < ") the key of the first m fields.
QString TXOQTable::CondicionClave(const QStringList& clave, const QString& op, int m) const
{
    if (m <= 0)
        return QStringLiteral("((1=2))");
    if (m == 1)
        return QStringLiteral("((") + NombresCamposIndice[0] + op + Literal(0, clave.value(0)) +
               QStringLiteral("))");
    QString iguales;
    for (int i = 0; i < m - 1; ++i)
        iguales += NombresCamposIndice[i] + QStringLiteral(" = ") + Literal(i, clave.value(i)) +
                   QStringLiteral(" AND ");
    return QStringLiteral("((") + iguales + NombresCamposIndice[m - 1] + op +
           Literal(m - 1, clave.value(m - 1)) + QStringLiteral(") OR ") +
           CondicionClave(clave, op, m - 1) + QLatin1Char(')');
}

QString TXOQTable::ConstruirSQLVentana(const QString& tipo, const QStringList& clave,
                                       const QString& tamano)
{
    if (NombresCamposIndice.isEmpty())
        CargarIndiceSiHaceFalta();
    const QString w = CalculaRangoFiltro();
    NumRegistrosBloque = DecidirTamano(tipo, tamano);
    const QString n = NumRegistrosBloque;
    const QString f = ListaCamposSelect();
    const QString t = fTableName;
    const QString a = ListaOrdenIndice(QStringLiteral("ASC"));
    const QString d = ListaOrdenIndice(QStringLiteral("DESC"));
    const int m = int(NombresCamposIndice.size());
    if (tipo == QLatin1String("last"))
        return "SELECT " + f + " FROM (SELECT TOP " + n + " " + f + "      FROM " + t +
               (w.isEmpty() ? QString() : " WHERE " + w) + "      ORDER BY " + d +
               ") AS C ORDER BY " + a;
    if (tipo == QLatin1String("next"))
        return "SELECT TOP " + n + " " + f + " FROM " + t + " WHERE " +
               CondicionClave(clave, QStringLiteral(" > "), m) +
               (w.isEmpty() ? QString() : "         AND " + w) + " ORDER BY " + a;
    if (tipo == QLatin1String("prior"))
        return "SELECT " + f + " FROM (SELECT TOP " + n + " " + f + "      FROM " + t +
               "      WHERE " + CondicionClave(clave, QStringLiteral(" < "), m) +
               (w.isEmpty() ? QString() : "           AND " + w) + "      ORDER BY " + d +
               ") AS C ORDER BY " + a;
    if (tipo == QLatin1String("findkey") || tipo == QLatin1String("findnearest"))
        return "SELECT TOP " + n + " " + f + " FROM " + t + " WHERE " +
               CondicionClaveDesde(clave, int(clave.size()), true) +
               (w.isEmpty() ? QString() : "         AND " + w) + " ORDER BY " + a;
    // "first" and "range"
    return "SELECT TOP " + n + " " + f + " FROM " + t + (w.isEmpty() ? QString() : " WHERE " + w) +
           " ORDER BY " + a;
}

// ---------------------------------------------------------------- loading windows

void TXOQTable::CargarBloque(TSqlResult&& filas, const QString& sql)
{
    GuardarPropiedadesCampos();
    m_ds->TomarFilas(std::move(filas), sql);
    RestaurarPropiedadesCampos();
}

bool TXOQTable::SinRegistroAnterior()
{
    const QString anterior = NumRegistrosBloque;
    const QString sql =
        ConstruirSQLVentana(QStringLiteral("prior"), ValoresClaveActual(), QStringLiteral("1"));
    const bool ninguno = Ejecutar(sql).rows.isEmpty();
    NumRegistrosBloque = anterior;
    return ninguno;
}

bool TXOQTable::SinRegistroSiguiente()
{
    const QString anterior = NumRegistrosBloque;
    const QString sql =
        ConstruirSQLVentana(QStringLiteral("next"), ValoresClaveActual(), QStringLiteral("1"));
    const bool ninguno = Ejecutar(sql).rows.isEmpty();
    NumRegistrosBloque = anterior;
    return ninguno;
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
    if (m_ds->SQL().Text().isEmpty())
        m_ds->SQL().SetText(ConstruirSQLVentana(QStringLiteral("first")));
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
    if (m_ds->RecNo() <= 1)
        return fBOF;
    return fBOF = false;
}

bool TXOQTable::Eof()
{
    if (!m_ds->Active())
        return true;
    if (Completo())
        return fEOF = m_ds->Eof();
    if (m_ds->RecNo() >= m_ds->RecordCount())
        return fEOF;
    return fEOF = false;
}

void TXOQTable::First()
{
    PostearSiEditando();
    if (Bof())
        return;
    TControlesDesactivados controles(m_ds, RejillaVisible() != nullptr);
    if (Completo()) {
        m_ds->First();
    } else {
        const QString sql = ConstruirSQLVentana(QStringLiteral("first"));
        CargarBloque(Ejecutar(sql), sql);
        m_ds->First();
    }
    fBOF = true;
    fEOF = m_ds->Eof();
}

void TXOQTable::Last()
{
    PostearSiEditando();
    if (Eof())
        return;
    // Controls are held for the whole read, so detail tables follow the new row once.
    TControlesDesactivados controles(m_ds, true);
    if (!Completo()) {
        const QString sql = ConstruirSQLVentana(QStringLiteral("last"));
        CargarBloque(Ejecutar(sql), sql);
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
    if (Eof())
        return;
    if (SinRegistroSiguiente()) {
        fEOF = true;
        return;
    }
    fEOF = false;
    TXOQRejilla* rejilla = RejillaVisible();
    const int paso = rejilla ? std::max(rejilla->FilasVisibles() - 1, 0) : 0;
    TControlesDesactivados controles(m_ds, rejilla != nullptr);
    m_ds->MoveBy(-paso);
    const QString sql = ConstruirSQLVentana(QStringLiteral("next"), ValoresClaveActual());
    TSqlResult filas = Ejecutar(sql);
    if (filas.rows.isEmpty()) {
        // The following rows went away between the probe and the read: stay where we were.
        m_ds->MoveBy(paso);
        fEOF = true;
        return;
    }
    CargarBloque(std::move(filas), sql);
    m_ds->First();
    if (fBOF)
        fBOF = SinRegistroAnterior();
    m_ds->MoveBy(paso);
}

void TXOQTable::LeerBloqueAnterior()
{
    if (Bof())
        return;
    if (SinRegistroAnterior()) {
        fBOF = true;
        return;
    }
    fBOF = false;
    TXOQRejilla* rejilla = RejillaVisible();
    const int paso = rejilla ? std::max(rejilla->FilasVisibles() - 1, 0) : 0;
    TControlesDesactivados controles(m_ds, rejilla != nullptr);
    m_ds->MoveBy(paso);
    const QString sql = ConstruirSQLVentana(QStringLiteral("prior"), ValoresClaveActual());
    TSqlResult filas = Ejecutar(sql);
    if (filas.rows.isEmpty()) {
        m_ds->MoveBy(-paso);
        fBOF = true;
        return;
    }
    CargarBloque(std::move(filas), sql);
    m_ds->Last();
    if (fEOF)
        fEOF = SinRegistroSiguiente();
    m_ds->MoveBy(-paso);
}
