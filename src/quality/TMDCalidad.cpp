/*
 * Serves the quality parameters, read from PARACALI's single row, and the small helpers that the
 * module's queries share. Parametros reads the row, creates it when the table is empty and reads
 * again, so a new company database gets its defaults on first use. Nothing is cached: each call
 * goes to the database through the connection of the database object given to the constructor,
 * which is held but not owned here. CategoriaDeIndice needs no module instance, as the caller
 * hands it the levels.
 */
#include "quality/TMDCalidad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "quality/ConsultasCalidad.h"
#include "quality/ParametrosCalidad.h"

TMDCalidad* MDCalidad()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDCalidad>(QStringLiteral("TMDCalidad"));
}

// The parentheses make the cast cover the whole expression, since "::" binds tighter than
// operators such as "||". With citext PostgreSQL compares the text without regard to case.
QString TextoComoColumnaCalidad(TSqlConnection& Conexion, const QString& Expresion)
{
    // "::citext" rather than CAST: the statements are translated, and the translation knows the
    // server's own types only.
    return Conexion.Engine() == TSqlEngine::PostgreSQL ? QStringLiteral("(") + Expresion + QStringLiteral(")::citext")
                                                       : Expresion;
}

// Order 120 with sequence 10 gives "OF:120/10". Reports are found by equality with this text, so
// any change of format loses the stored ones.
QString EnlaceOperacionCalidad(qint32 NumeroOrden, qint32 NumeroSecuencia)
{
    return QStringLiteral("OF:%1/%2").arg(NumeroOrden).arg(NumeroSecuencia);
}

// Valor is overwritten even on failure: " 12 " gives 12 and true, "12a" gives 0 and false.
bool EnteroEnlaceCalidad(const QString& Texto, int& Valor)
{
    bool ok = false;
    Valor = Texto.trimmed().toInt(&ok);
    return ok;
}

// A failed statement and one without rows both answer an empty list, so callers must test it
// before indexing.
QVariantList PrimeraFilaCalidad(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion.Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? r.rows[0] : QVariantList();
}

TMDCalidad::TMDCalidad(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    setObjectName(QStringLiteral("MDCalidad"));
}

TSqlConnection& TMDCalidad::Conexion() const
{
    return m_db->Conexion();
}

// The result is dropped; the call is made for its side effect of creating the missing row.
void TMDCalidad::ModuloDatosCreate()
{
    Parametros();
}

TParametrosCalidad TMDCalidad::Parametros(bool* Ok) const
{
    static const QString sql = QStringLiteral(
        "SELECT GenerarInformesNC, GenerarInfInspPedidoC, GenerarInfInspRecepcion, GenerarInfInspOF, "
        "NivelCategoriaProveedorA, NivelCategoriaProveedorB, NivelCategoriaProveedorC, NivelCategoriaProveedorD, "
        "DesdeFechaEvalProveedor, FechaOficialEvalProveedor, ModoBusquedaCertificados, NotificarEquiposACalibrar "
        "FROM PARACALI ORDER BY IdRegistro LIMIT 1");
    TSqlResult r = Conexion().Execute(sql);
    if (r.ok && r.rows.isEmpty()) {
        // Another workstation that wrote the row first leaves its row to be read.
        try {
            CrearRegistroInicialSiVacio(Conexion(), QStringLiteral("PARACALI"), ValoresParametrosCalidadPorDefecto());
        } catch (const std::exception&) {
        }
        // This second read decides the outcome, whoever wrote the row.
        r = Conexion().Execute(sql);
    }
    if (Ok)
        *Ok = r.ok && !r.rows.isEmpty();
    TParametrosCalidad p;
    if (!r.ok || r.rows.isEmpty())
        return p;
    // Fields are taken by position, so the SELECT's column order and these indexes must change
    // together; the four levels occupy 4 to 7.
    const QVector<QVariant>& f = r.rows[0];
    p.GenerarInformesNC = TextoValorRecortado(f[0]);
    p.GenerarInfInspPedidoC = TextoValorRecortado(f[1]);
    p.GenerarInfInspRecepcion = TextoValorRecortado(f[2]);
    p.GenerarInfInspOF = TextoValorRecortado(f[3]);
    for (int i = 0; i < 4; ++i)
        p.NivelCategoriaProveedor[size_t(i)] = NumeroValor(f[4 + i]);
    p.DesdeFechaEvalProveedor = SqlDateTimeArgument(f[8]);
    p.FechaOficialEvalProveedor = SqlDateTimeArgument(f[9]);
    p.ModoBusquedaCertificados = TextoValorRecortado(f[10]);
    p.NotificarEquiposACalibrar = TextoValorRecortado(f[11]);
    return p;
}

// The first match wins, so levels are expected from highest to lowest: with 90, 70, 50, 0 an index
// of 75 fails 90, meets 70 and gives "B".
QString TMDCalidad::CategoriaDeIndice(double IQS, const std::array<double, 4>& Niveles)
{
    static const char* const kCategorias[] = {"A", "B", "C", "D"};
    for (size_t i = 0; i < Niveles.size(); ++i)
        if (Niveles[i] <= IQS)
            return QLatin1String(kCategorias[i]);
    return QStringLiteral("?");
}
