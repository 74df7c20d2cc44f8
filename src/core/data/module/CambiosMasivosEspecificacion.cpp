#include "core/data/module/CambiosMasivosEspecificacion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTranslator.h"

#include <utility>

namespace
{
const QString kArticulo = QStringLiteral("CodigoArticulo");
enum { kTercero, kCodigoArticulo, kPrecio, kCuenta, kHayTercero, kHayArticulo };
} // namespace

struct TFilasLeidas
{
    QVector<QVector<QVariant>> Filas;
    // The accounting digits an account must have; null when accounts are not checked.
    QVariant Digitos;
};

TCambiosMasivosEspecificacion::TCambiosMasivosEspecificacion(TXOQDatabase* Database, TTablaEspecificacion Tabla)
    : m_db(Database)
    , m_tabla(std::move(Tabla))
{
}

int TCambiosMasivosEspecificacion::AsignarPrecio(const QString& Condicion, double Precio)
{
    return Cambiar(Condicion, {{m_tabla.CampoPrecio, QStringLiteral("float8")}}, false,
                   [Precio](const QVariant&) { return QVariantList{Precio}; });
}

int TCambiosMasivosEspecificacion::IncrementarPrecio(const QString& Condicion, const TImporte& Porcentaje,
                                                     int Decimales)
{
    // In the money type, rounded once at the end, as the price of each row was always changed.
    return Cambiar(Condicion, {{m_tabla.CampoPrecio, QStringLiteral("float8")}}, true,
                   [Porcentaje, Decimales](const QVariant& Precio) {
                       const TImporte actual = TImporte::DeDouble(Precio.isNull() ? 0.0 : Precio.toDouble());
                       return QVariantList{(actual + actual.Porcentaje(Porcentaje)).Redondeado(Decimales).ADouble()};
                   });
}

int TCambiosMasivosEspecificacion::AsignarDescuentos(const QString& Condicion, const std::array<double, 3>& Descuentos)
{
    QList<TColumnaLista> columnas;
    QVariantList valores;
    for (int i = 0; i < 3; ++i) {
        columnas << TColumnaLista{QStringLiteral("DtoLinea%1").arg(i + 1), QStringLiteral("float8")};
        valores << Descuentos[std::size_t(i)];
    }
    return Cambiar(Condicion, columnas, false, [valores](const QVariant&) { return valores; });
}

bool TCambiosMasivosEspecificacion::Leer(const QString& Condicion, bool BloquearFilas, TFilasLeidas& Filas)
{
    TSqlConnection& c = m_db->Conexion();
    if (!m_tabla.CampoCuenta.isEmpty()) {
        // Without the accounting parameters no account is checked, as in a post of the row.
        const TSqlResult digitos = c.Execute(QStringLiteral("SELECT DigitosCuentas FROM PARACONT"));
        if (digitos.ok && !digitos.rows.isEmpty())
            Filas.Digitos = digitos.rows[0][0];
    }
    // The table's columns are named by the table, as the condition of the window names them
    // bare: the look-ups of party and article stay inside their own sub-selects.
    const QString t = m_tabla.Tabla;
    const QString sql =
        QStringLiteral("SELECT %1.%2, %1.%3, %1.%4, %5, "
                       "CASE WHEN EXISTS (SELECT 1 FROM %6 X WHERE X.Codigo = %1.%2) THEN 1 ELSE 0 END, "
                       "CASE WHEN EXISTS (SELECT 1 FROM ARTICULO Y WHERE Y.Codigo = %1.%3) THEN 1 ELSE 0 END "
                       "FROM %1%7 ORDER BY %1.%2, %1.%3")
            .arg(t, m_tabla.CampoTercero, kArticulo, m_tabla.CampoPrecio,
                 m_tabla.CampoCuenta.isEmpty() ? QStringLiteral("NULL") : t + QLatin1Char('.') + m_tabla.CampoCuenta,
                 m_tabla.TablaTercero,
                 Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + Condicion + QLatin1Char(')'));
    TSqlResult r;
    if (BloquearFilas && c.Engine() == TSqlEngine::PostgreSQL) {
        // The new price comes from the one read: no other workstation may change it between
        // the read and the write (SQLite holds the database's write lock from the start).
        const TSqlTranslation& traducida = c.Translator().Translate(sql);
        if (!traducida.ok) {
            Error = traducida.error;
            return false;
        }
        r = c.ExecuteNative(traducida.sql + QStringLiteral(" FOR UPDATE"));
    } else {
        r = c.Execute(sql);
    }
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    Filas.Filas = std::move(r.rows);
    return true;
}

QString TCambiosMasivosEspecificacion::MotivoRechazo(const TFilasLeidas& Filas)
{
    const bool conDigitos = !Filas.Digitos.isNull() && Filas.Digitos.isValid();
    const int digitos = Filas.Digitos.toInt();
    for (const QVector<QVariant>& f : Filas.Filas) {
        QString motivo;
        if (f[kHayTercero].toInt() == 0)
            motivo = m_tabla.NoExisteTercero;
        else if (f[kHayArticulo].toInt() == 0)
            motivo = m_tabla.NoExisteArticulo;
        else if (conDigitos && !f[kCuenta].toString().isEmpty() && f[kCuenta].toString().size() != digitos)
            motivo = m_tabla.CuentaIncorrecta;
        if (!motivo.isEmpty())
            return QStringLiteral("%1 (%2;%3)").arg(motivo, f[kTercero].toString(), f[kCodigoArticulo].toString());
    }
    return {};
}

int TCambiosMasivosEspecificacion::Cambiar(const QString& Condicion, const QList<TColumnaLista>& Columnas,
                                           bool LeePrecio, const TNuevosValores& Nuevos)
{
    Error.clear();
    const QList<TColumnaLista> claves{{m_tabla.CampoTercero, QStringLiteral("integer")},
                                      {kArticulo, QStringLiteral("text")}};
    // A column the change sets, or a key, is not filled again.
    QList<TColumnaSiNula> siNulas;
    for (const TColumnaSiNula& s : SiNulas) {
        bool propia = false;
        for (const TColumnaLista& c : claves + Columnas)
            propia = propia || c.Nombre.compare(s.Nombre, Qt::CaseInsensitive) == 0;
        if (!propia)
            siNulas << s;
    }
    try {
        TTransaccion t(m_db);
        TStatementFailureScope todo(m_db->Conexion(), TStatementFailure::WholeTransaction);
        TFilasLeidas leidas;
        if (!Leer(Condicion, LeePrecio, leidas))
            return t.Fallar(), -1;
        Error = MotivoRechazo(leidas);
        if (!Error.isEmpty())
            return t.Fallar(), -1;
        TFilasLista filas;
        filas.reserve(leidas.Filas.size());
        for (const QVector<QVariant>& f : leidas.Filas)
            filas.append(QVariantList{f[kTercero], f[kCodigoArticulo]} + Nuevos(f[kPrecio]));
        if (!ActualizarDesdeLista(m_db->Conexion(), m_tabla.Tabla, claves, Columnas, filas, &Error, siNulas))
            return t.Fallar(), -1;
        if (PuntoControl)
            PuntoControl(int(filas.size()));
        if (!t.Confirmar()) {
            Error = kTransaccionIncompleta;
            return -1;
        }
        return int(filas.size());
    } catch (const std::exception& e) {
        Error = QString::fromStdString(e.what());
        return -1;
    }
}
