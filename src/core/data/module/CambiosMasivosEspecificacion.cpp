#include "core/data/module/CambiosMasivosEspecificacion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTranslator.h"

#include <algorithm>
#include <utility>

namespace
{
const QString kArticulo = QStringLiteral("CodigoArticulo");
// What a row read by rows holds: the first check it fails (0: none), its price, its key.
enum { kRechazo, kPrecio, kClave };
// The number a row gets from ExpresionRechazo for each check it may fail.
enum { kSinTercero = 1, kSinArticulo = 2, kCuentaIncorrecta = 3 };

// The price increase as an SQLite function, so that one UPDATE works it out in the engine with
// the very rule of the money type: tv_incrementoporcentual(precio, porcentaje, decimales), a
// null price read as 0, as the money type reads it. PostgreSQL has none (no signature): its
// road works the rows out in the program.
const QString kFuncionIncremento = QStringLiteral("tv_incrementoporcentual");

void RegistrarFuncionIncremento()
{
    static const bool registrada = [] {
        TSqlServerObjects::Instance().Add(SqlScalarFunction(
            kFuncionIncremento, 3,
            [](TSqlFunctionCall& Llamada) {
                return QVariant(TCambiosMasivosEspecificacion::PrecioIncrementado(
                                    TImporte::DeVariant(Llamada.args.value(0)),
                                    TImporte::DeVariant(Llamada.args.value(1)), Llamada.args.value(2).toInt())
                                    .ADouble());
            },
            QString(), QString()));
        return true;
    }();
    Q_UNUSED(registrada);
}
} // namespace

TCambiosMasivosEspecificacion::TCambiosMasivosEspecificacion(TXOQDatabase* Database, TTablaEspecificacion Tabla)
    : m_db(Database)
    , m_tabla(std::move(Tabla))
{
    RegistrarFuncionIncremento();
}

TImporte TCambiosMasivosEspecificacion::PrecioIncrementado(const TImporte& Precio, const TImporte& Porcentaje,
                                                           int Decimales)
{
    return (Precio + Precio.Porcentaje(Porcentaje)).Redondeado(Decimales);
}

int TCambiosMasivosEspecificacion::AsignarPrecio(const QString& Condicion, double Precio)
{
    return Cambiar(Condicion, {{m_tabla.CampoPrecio, QStringLiteral("?"), {Precio}, nullptr}});
}

int TCambiosMasivosEspecificacion::IncrementarPrecio(const QString& Condicion, const TImporte& Porcentaje,
                                                     int Decimales)
{
    const bool enMotor = m_db->Conexion().Engine() == TSqlEngine::SQLite;
    TCambioColumna precio{m_tabla.CampoPrecio,
                          QStringLiteral("%1(%2, ?, ?)").arg(kFuncionIncremento, m_tabla.CampoPrecio),
                          {Porcentaje.ADouble(), Decimales},
                          nullptr};
    if (!enMotor)
        precio.PorFila = [Porcentaje, Decimales](const QVariant& Precio) -> QVariant {
            return PrecioIncrementado(TImporte::DeVariant(Precio), Porcentaje, Decimales).ADouble();
        };
    return Cambiar(Condicion, {precio});
}

int TCambiosMasivosEspecificacion::AsignarDescuentos(const QString& Condicion, const std::array<double, 3>& Descuentos)
{
    QList<TCambioColumna> cambios;
    for (int i = 0; i < 3; ++i)
        cambios << TCambioColumna{QStringLiteral("DtoLinea%1").arg(i + 1), QStringLiteral("?"),
                                  {Descuentos[std::size_t(i)]}, nullptr};
    return Cambiar(Condicion, cambios);
}

QString TCambiosMasivosEspecificacion::ExpresionRechazo(const QVariant& Digitos, QVariantList& Parametros) const
{
    // The table's columns are named by the table, as the condition of the window names them
    // bare: the look-ups of party and article stay inside their own sub-selects.
    const QString t = m_tabla.Tabla;
    QString cuenta;
    if (!Digitos.isNull() && Digitos.isValid()) {
        // An empty account is no account; any other must have the accounting digits.
        cuenta = QStringLiteral(" WHEN COALESCE(%1.%2, '') <> '' AND LENGTH(%1.%2) <> ? THEN %3")
                     .arg(t, m_tabla.CampoCuenta)
                     .arg(kCuentaIncorrecta);
        Parametros << Digitos.toInt();
    }
    return QStringLiteral("CASE WHEN NOT EXISTS (SELECT 1 FROM %2 X WHERE X.Codigo = %1.%3) THEN %6 "
                          "WHEN NOT EXISTS (SELECT 1 FROM ARTICULO Y WHERE Y.Codigo = %1.%4) THEN %7%5 ELSE 0 END")
        .arg(t, m_tabla.TablaTercero, m_tabla.CampoTercero, kArticulo, cuenta)
        .arg(kSinTercero)
        .arg(kSinArticulo);
}

QList<TColumnaLista> TCambiosMasivosEspecificacion::Claves() const
{
    return QList<TColumnaLista>{{m_tabla.CampoTercero, QStringLiteral("integer")}, {kArticulo, QStringLiteral("text")}} +
           m_tabla.ClavesExtra;
}

QString TCambiosMasivosEspecificacion::OrdenClaves() const
{
    QStringList orden;
    for (const TColumnaLista& c : Claves())
        orden << m_tabla.Tabla + QLatin1Char('.') + c.Nombre;
    return orden.join(QStringLiteral(", "));
}

QString TCambiosMasivosEspecificacion::Motivo(const QVector<QVariant>& Fila) const
{
    const int rechazo = Fila[kRechazo].toInt();
    const QString& texto = rechazo == kSinTercero    ? m_tabla.NoExisteTercero
                           : rechazo == kSinArticulo ? m_tabla.NoExisteArticulo
                                                     : m_tabla.CuentaIncorrecta;
    QStringList clave;
    for (int i = kClave; i < Fila.size(); ++i)
        clave << Fila[i].toString();
    return QStringLiteral("%1 (%2)").arg(texto, clave.join(QLatin1Char(';')));
}

bool TCambiosMasivosEspecificacion::PrimerRechazo(const QString& Condicion, const QVariant& Digitos, QString& Rechazo)
{
    // The checks run in the engine over the rows the change takes; only the first refused row
    // (the one a post in the keys' order would stop at) comes out.
    const QString t = m_tabla.Tabla;
    QVariantList parametros;
    const QString rechazo = ExpresionRechazo(Digitos, parametros);
    parametros += parametros;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT TOP 1 %2, 0, %3 FROM %1 WHERE %4(%2) <> 0 ORDER BY %3")
            .arg(t, rechazo, OrdenClaves(),
                 Condicion.trimmed().isEmpty() ? QString() : QStringLiteral("(") + Condicion + QStringLiteral(") AND ")),
        parametros);
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    Rechazo = r.rows.isEmpty() ? QString() : Motivo(r.rows[0]);
    return true;
}

QList<TColumnaSiNula> TCambiosMasivosEspecificacion::SiNulasPropias(const QList<TCambioColumna>& Cambios) const
{
    // A column the change sets, or a key, is not filled again.
    QStringList propias;
    for (const TColumnaLista& c : Claves())
        propias << c.Nombre;
    for (const TCambioColumna& c : Cambios)
        propias << c.Nombre;
    QList<TColumnaSiNula> siNulas;
    for (const TColumnaSiNula& s : SiNulas)
        if (!propias.contains(s.Nombre, Qt::CaseInsensitive))
            siNulas << s;
    return siNulas;
}

int TCambiosMasivosEspecificacion::ActualizarEnMotor(const QString& Condicion, const QList<TCambioColumna>& Cambios,
                                                     const QList<TColumnaSiNula>& SiNulas)
{
    QStringList sets;
    QVariantList parametros;
    for (const TCambioColumna& c : Cambios) {
        sets << c.Nombre + QStringLiteral(" = ") + c.Expresion;
        parametros += c.Parametros;
    }
    for (const TColumnaSiNula& s : SiNulas) {
        sets << QStringLiteral("%1 = COALESCE(%1, ?)").arg(s.Nombre);
        parametros << s.Valor;
    }
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("UPDATE %1 SET %2%3")
            .arg(m_tabla.Tabla, sets.join(QStringLiteral(", ")),
                 Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + Condicion + QLatin1Char(')')),
        parametros);
    if (!r.ok) {
        Error = r.error;
        return -1;
    }
    return int(r.rowsAffected);
}

int TCambiosMasivosEspecificacion::ActualizarPorFilas(const QString& Condicion, const QVariant& Digitos,
                                                      const QList<TCambioColumna>& Cambios,
                                                      const QList<TColumnaSiNula>& SiNulas)
{
    TSqlConnection& c = m_db->Conexion();
    const QString t = m_tabla.Tabla;
    QVariantList parametros;
    // Every key field comes back: a row is written by its whole key, so that two
    // specifications of one party and article (other extra keys) each keep their own price.
    const QString sql =
        QStringLiteral("SELECT %2, %1.%3, %4 FROM %1%5 ORDER BY %4")
            .arg(t, ExpresionRechazo(Digitos, parametros), m_tabla.CampoPrecio, OrdenClaves(),
                 Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE (") + Condicion + QLatin1Char(')'));
    // The new price comes from the one read: no other workstation may change it between the
    // read and the write.
    const TSqlTranslation& traducida = c.Translator().Translate(sql);
    if (!traducida.ok) {
        Error = traducida.error;
        return -1;
    }
    const TSqlResult r = c.ExecuteNative(traducida.sql + QStringLiteral(" FOR UPDATE"), parametros);
    if (!r.ok) {
        Error = r.error;
        return -1;
    }
    QList<TColumnaLista> columnas;
    for (const TCambioColumna& cambio : Cambios)
        columnas << TColumnaLista{cambio.Nombre, QStringLiteral("float8")};
    TFilasLista filas;
    filas.reserve(r.rows.size());
    for (const QVector<QVariant>& f : r.rows) {
        if (f[kRechazo].toInt() != 0) {
            Error = Motivo(f);
            return -1;
        }
        QVariantList fila;
        for (int i = kClave; i < f.size(); ++i)
            fila << f[i];
        for (const TCambioColumna& cambio : Cambios)
            fila << (cambio.PorFila ? cambio.PorFila(f[kPrecio]) : cambio.Parametros.value(0));
        filas << fila;
    }
    if (!ActualizarDesdeLista(c, t, Claves(), columnas, filas, &Error, SiNulas))
        return -1;
    return int(filas.size());
}

int TCambiosMasivosEspecificacion::Cambiar(const QString& Condicion, const QList<TCambioColumna>& Cambios)
{
    Error.clear();
    const QList<TColumnaSiNula> siNulas = SiNulasPropias(Cambios);
    const bool porFilas =
        std::any_of(Cambios.begin(), Cambios.end(), [](const TCambioColumna& c) { return bool(c.PorFila); });
    try {
        TTransaccion t(m_db);
        TStatementFailureScope todo(m_db->Conexion(), TStatementFailure::WholeTransaction);
        QVariant digitos;
        if (!m_tabla.CampoCuenta.isEmpty()) {
            // Without the accounting parameters no account is checked, as in a post of the row.
            const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT DigitosCuentas FROM PARACONT"));
            if (r.ok && !r.rows.isEmpty())
                digitos = r.rows[0][0];
        }
        int escritas = -1;
        if (porFilas) {
            escritas = ActualizarPorFilas(Condicion, digitos, Cambios, siNulas);
        } else {
            QString rechazo;
            if (!PrimerRechazo(Condicion, digitos, rechazo))
                return t.Fallar(), -1;
            if (!rechazo.isEmpty()) {
                Error = rechazo;
                return t.Fallar(), -1;
            }
            escritas = ActualizarEnMotor(Condicion, Cambios, siNulas);
        }
        if (escritas < 0)
            return t.Fallar(), -1;
        if (DespuesDeEscribir)
            DespuesDeEscribir(Condicion);
        if (PuntoControl)
            PuntoControl(escritas);
        if (!t.Confirmar()) {
            Error = kTransaccionIncompleta;
            return -1;
        }
        return escritas;
    } catch (const std::exception& e) {
        Error = QString::fromStdString(e.what());
        return -1;
    }
}
