#include "core/data/module/CambiosMasivosEspecificacion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTranslator.h"

#include <algorithm>
#include <utility>

namespace
{
const QString kArticulo = QStringLiteral("CodigoArticulo");
// The columns of a row read: its checks, price and account, then the key its write goes by.
enum { kHayTercero, kHayArticulo, kPrecio, kCuenta, kClave };
} // namespace

struct TFilasLeidas
{
    QVector<QVector<QVariant>> Filas;
    // The accounting digits an account must have; null when accounts are not checked.
    QVariant Digitos;
    // SQLite: each row is read and written by its rowid, an integer look-up instead of one
    // through the text collation of the article's code.
    bool PorRowid = false;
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
    // bare: the look-ups of party and article stay inside their own sub-selects. Only what the
    // change needs is read: the price when the new one comes from it, the account when it is
    // checked.
    const QString t = m_tabla.Tabla;
    Filas.PorRowid = c.Engine() == TSqlEngine::SQLite;
    const bool conCuenta = !m_tabla.CampoCuenta.isEmpty() && !Filas.Digitos.isNull() && Filas.Digitos.isValid();
    const QString sql =
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM %6 X WHERE X.Codigo = %1.%2) THEN 1 ELSE 0 END, "
                       "CASE WHEN EXISTS (SELECT 1 FROM ARTICULO Y WHERE Y.Codigo = %1.%3) THEN 1 ELSE 0 END, "
                       "%4, %5, %8 FROM %1%7 ORDER BY %1.%2, %1.%3")
            .arg(t, m_tabla.CampoTercero, kArticulo,
                 BloquearFilas ? t + QLatin1Char('.') + m_tabla.CampoPrecio : QStringLiteral("NULL"),
                 conCuenta ? t + QLatin1Char('.') + m_tabla.CampoCuenta : QStringLiteral("NULL"),
                 m_tabla.TablaTercero,
                 Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + Condicion + QLatin1Char(')'),
                 Filas.PorRowid ? t + QStringLiteral(".rowid")
                                : QStringLiteral("%1.%2, %1.%3").arg(t, m_tabla.CampoTercero, kArticulo));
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
            return QStringLiteral("%1 (%2)").arg(motivo, Clave(Filas, f).join(QLatin1Char(';')));
    }
    return {};
}

QStringList TCambiosMasivosEspecificacion::Clave(const TFilasLeidas& Filas, const QVector<QVariant>& Fila)
{
    if (!Filas.PorRowid)
        return {Fila[kClave].toString(), Fila[kClave + 1].toString()};
    // Only the refused row is looked for by its rowid, for the message.
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT %2, %3 FROM %1 WHERE rowid = ?")
                                                      .arg(m_tabla.Tabla, m_tabla.CampoTercero, kArticulo),
                                                  {Fila[kClave]});
    if (!r.ok || r.rows.isEmpty())
        return {};
    return {r.rows[0][0].toString(), r.rows[0][1].toString()};
}

bool TCambiosMasivosEspecificacion::ActualizaConFrom()
{
    // UPDATE ... FROM came with SQLite 3.33; the library is the system's, loaded once for the
    // process, so it is asked once.
    static const bool conFrom = [this] {
        const TSqlResult r = m_db->Conexion().ExecuteNative(QStringLiteral("SELECT sqlite_version()"));
        if (!r.ok || r.rows.isEmpty())
            return false;
        const QStringList v = r.rows[0][0].toString().split(QLatin1Char('.'));
        return v.size() >= 2 && (v[0].toInt() > 3 || (v[0].toInt() == 3 && v[1].toInt() >= 33));
    }();
    return conFrom;
}

bool TCambiosMasivosEspecificacion::EscribirPorRowid(const QList<TColumnaLista>& Columnas, const TFilasLista& Filas,
                                                     const QList<TColumnaSiNula>& SiNulas)
{
    // Each slice of rows is one statement joining the table by rowid to the list of new
    // values, instead of one UPDATE per row; the bound values stay under SQLite's oldest limit
    // of 999 a statement.
    constexpr int kFilasPorSentencia = 2000;
    const QString t = m_tabla.Tabla;
    QStringList sets;
    QVariantList valoresSiNulas;
    for (int i = 0; i < Columnas.size(); ++i)
        sets << QStringLiteral("%1 = v.column%2").arg(Columnas[i].Nombre).arg(i + 2);
    for (const TColumnaSiNula& c : SiNulas) {
        sets << QStringLiteral("%1 = COALESCE(%2.%1, ?)").arg(c.Nombre, t);
        valoresSiNulas << c.Valor;
    }
    const QString fila = QLatin1Char('(') + MarcadoresLista(int(Columnas.size()) + 1) + QLatin1Char(')');
    for (int desde = 0; desde < Filas.size(); desde += kFilasPorSentencia) {
        const int hasta = std::min<int>(int(Filas.size()), desde + kFilasPorSentencia);
        QStringList valores;
        QVariantList parametros = valoresSiNulas;
        for (int i = desde; i < hasta; ++i) {
            valores << fila;
            parametros += Filas[i];
        }
        const TSqlResult r = m_db->Conexion().ExecuteNative(
            QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.rowid = v.column1")
                .arg(t, sets.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
            parametros);
        if (!r.ok) {
            Error = r.error;
            return false;
        }
    }
    return true;
}

int TCambiosMasivosEspecificacion::Cambiar(const QString& Condicion, const QList<TColumnaLista>& Columnas,
                                           bool LeePrecio, const TNuevosValores& Nuevos)
{
    Error.clear();
    const QList<TColumnaLista> clavesTabla{{m_tabla.CampoTercero, QStringLiteral("integer")},
                                           {kArticulo, QStringLiteral("text")}};
    // A column the change sets, or a key, is not filled again.
    QList<TColumnaSiNula> siNulas;
    for (const TColumnaSiNula& s : SiNulas) {
        bool propia = false;
        for (const TColumnaLista& c : clavesTabla + Columnas)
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
        const QList<TColumnaLista> claves =
            leidas.PorRowid ? QList<TColumnaLista>{{QStringLiteral("rowid"), QStringLiteral("integer")}} : clavesTabla;
        TFilasLista filas;
        filas.reserve(leidas.Filas.size());
        for (const QVector<QVariant>& f : leidas.Filas)
            filas.append(QVariantList(f.mid(kClave)) + Nuevos(f[kPrecio]));
        const bool escritas = leidas.PorRowid && ActualizaConFrom()
                                  ? EscribirPorRowid(Columnas, filas, siNulas)
                                  : ActualizarDesdeLista(m_db->Conexion(), m_tabla.Tabla, claves, Columnas, filas,
                                                         &Error, siNulas);
        if (!escritas)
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
