// Record duplication: a new row filled from an existing one, and the copy of a whole document
// (header row and line rows) under a new key.
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"

namespace
{

// Stands for a key field that is meant to be empty. ValidarValorClave rejects an empty text, so
// DuplicarCabecerasLineasX validates this marker first and only then turns it into an empty value.
const QString kEnBlanco = QStringLiteral("$ValorEnBlanco$");

// The columns of a table, its primary-key columns first in key order.
struct TEstructura {
    QVector<TSqlColumnInfo> columnas;
    // Empty when the table has no primary key; the methods below take that as a reason to stop.
    QStringList clave;
};

// Without a connection the result has neither columns nor key, so callers need no separate check
// for a null connection.
TEstructura Estructura(TSqlConnection* conexion, const QString& tabla)
{
    TEstructura e;
    if (conexion == nullptr)
        return e;
    e.columnas = conexion->Catalogue().Columns(tabla);
    for (const TSqlIndexInfo& i : conexion->Catalogue().Indexes(tabla))
        if (i.primary)
            e.clave = i.fields;
    return e;
}

bool EsEntera(const QString& tipo)
{
    return tipo == QLatin1String("int") || tipo == QLatin1String("smallint") ||
           tipo == QLatin1String("bigint") || tipo == QLatin1String("tinyint");
}

// A key text as the value its column holds (numbers bound as numbers).
QVariant ValorColumna(const QString& texto, const QString& tipo)
{
    // Surrounding spaces are dropped, and a text that is not a number becomes 0.
    if (EsEntera(tipo))
        return texto.trimmed().toLongLong();
    return texto;
}

// An unknown column gives an empty type, and its value is then bound as text.
QString TipoDe(const TEstructura& e, const QString& columna)
{
    for (const auto& c : e.columnas)
        if (c.name.compare(columna, Qt::CaseInsensitive) == 0)
            return c.type;
    return {};
}

// Names the columns in the order of the result, so that in the INSERT each one lines up with the
// value at the same position in the row.
QString ListaColumnas(const TSqlResult& r)
{
    QStringList nombres;
    for (const auto& c : r.columns)
        nombres << c.name;
    return nombres.join(QStringLiteral(", "));
}

// One "?" for each value to bind: 3 gives "?, ?, ?".
QString Marcadores(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// Joins the first n values, or fewer if the row is shorter. A row 12, 3, "X" with n = 2 gives
// "12|3", or "12|3|" with the final bar.
QString TextoFila(const QVector<QVariant>& fila, int n, bool barraFinal)
{
    QStringList v;
    for (int i = 0; i < n && i < fila.size(); ++i)
        v << ValorATexto(fila[i]);
    const QString texto = v.join(QLatin1Char('|'));
    return barraFinal ? texto + QLatin1Char('|') : texto;
}

} // namespace

bool TModuloDatos::EsTablaVacia(const TDataSet* DataSet)
{
    return DataSet == nullptr || DataSet->IsEmpty();
}

// Key values are matched by position to the primary-key fields, in the order of the index. Values
// beyond the length of the key are ignored.
TSqlResult TModuloDatos::LeerFilaPorClave(const QString& NombreTabla, const QStringList& Clave)
{
    QString error;
    const TEstructura e = Estructura(ConexionSQL(QStringLiteral("Database"), error), NombreTabla);
    // A table without a key is reported as a failure, while too few key values give a successful
    // result without rows. Callers therefore have to check both ok and the rows.
    if (e.clave.isEmpty() || Clave.size() < e.clave.size()) {
        TSqlResult vacio;
        vacio.ok = e.clave.isEmpty() ? false : true;
        vacio.error = QStringLiteral("La tabla ") + NombreTabla + QStringLiteral(" no tiene clave");
        return vacio;
    }
    QStringList condiciones;
    QVariantList valores;
    for (int i = 0; i < e.clave.size(); ++i) {
        condiciones << e.clave[i] + QStringLiteral(" = ?");
        valores << ValorColumna(Clave[i], TipoDe(e, e.clave[i]));
    }
    return EjecutarConValores(QStringLiteral("SELECT * FROM ") + NombreTabla +
                                  QStringLiteral(" WHERE ") +
                                  condiciones.join(QStringLiteral(" AND ")),
                              valores);
}

// Fills the current record of Tabla from the row at the given position, whose key values are
// separated by ";", as in "12;3". Nothing is posted here, so the user can still change or discard
// the record.
void TModuloDatos::AgregarConDuplicacion(TDataSet* Tabla, const QString& NombreTabla,
                                         const QString& PosicionRegistroDuplicacion)
{
    QString error;
    const TEstructura e = Estructura(ConexionSQL(QStringLiteral("Database"), error), NombreTabla);
    const TSqlResult fila =
        LeerFilaPorClave(NombreTabla, PosicionRegistroDuplicacion.split(QLatin1Char(';')));
    if (!fila.ok || fila.rows.isEmpty())
        return;
    for (int i = 0; i < fila.columns.size(); ++i) {
        const QString& nombre = fila.columns[i].name;
        // Key columns are not copied, because the new record would otherwise take the key of the
        // existing one.
        if (e.clave.contains(nombre, Qt::CaseInsensitive))
            continue;
        // Columns of the table that the data set does not have are passed over.
        if (TField* campo = Tabla->FindField(nombre)) {
            try {
                campo->SetValue(fila.rows[0][i]);
            } catch (const std::exception&) {
                // A field that cannot take the value is left for the user.
            }
        }
    }
}

// Copies a single field from the row at that position. Unlike AgregarConDuplicacion it does not
// leave out key columns, and if the row, the column or the field is missing, it does nothing.
void TModuloDatos::DuplicarValorCampo(TDataSet* Tabla, const QString& NombreTabla,
                                      const QString& Campo,
                                      const QString& PosicionRegistroDuplicacion)
{
    const TSqlResult fila =
        LeerFilaPorClave(NombreTabla, PosicionRegistroDuplicacion.split(QLatin1Char(';')));
    const int col = fila.ColumnIndex(Campo);
    TField* campo = Tabla->FindField(Campo);
    if (!fila.ok || fila.rows.isEmpty() || col < 0 || campo == nullptr)
        return;
    try {
        campo->SetValue(fila.rows[0][col]);
    } catch (const std::exception&) {
    }
}

// Returns the message to show, or an empty text if the value is accepted. For column types other
// than smallint and int, only an empty value is rejected.
QString TModuloDatos::ValidarValorClave(const QString& Valor, const QString& TipoColumna)
{
    const bool corto = TipoColumna == QLatin1String("smallint");
    const bool entero = TipoColumna == QLatin1String("int");
    // The length is tested on the text, so leading zeros count: "00012" is too long for a
    // smallint. Four digits stay below that type's limit of 32767, and the nine allowed for an int
    // stay below 2147483647.
    if (corto && Valor.size() > 4)
        return QStringLiteral("¡El valor introducido es demasiado grande (el máximo es de 4 "
                              "dígitos)!");
    if (entero && Valor.size() > 9)
        return QStringLiteral("¡El valor introducido es demasiado grande (el máximo es de 9 "
                              "dígitos)!");
    if (Valor.isEmpty())
        return QStringLiteral("¡Debe introducir algún valor!");
    // A text that is not a number converts to 0, so the range tests below reject it as well.
    const qlonglong n = Valor.toLongLong();
    if (corto && (n < 1 || n > 9999))
        return QStringLiteral("¡ El valor debe estar entre 1 y 9999 !");
    if (entero && (n < 1 || n > 999999999))
        return QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !");
    return {};
}

// The case of a single line table. TablaLineas may be empty, and then only the header is copied.
QString TModuloDatos::DuplicarCabecerasLineas(const QString& TablaCabecera,
                                              const QStringList& ClaveActual,
                                              const QString& TablaLineas,
                                              const QString& ValorPorDefecto)
{
    return DuplicarCabecerasLineasX(TablaCabecera, ClaveActual, {TablaLineas}, ValorPorDefecto);
}

// Returns an empty text on success, "Cancelada" when a key value is not accepted, and "Error: "
// with the reason otherwise. The new key is settled completely before the transaction starts, so
// no transaction is open while the user is typing.
QString TModuloDatos::DuplicarCabecerasLineasX(const QString& TablaCabecera,
                                               const QStringList& ClaveActual,
                                               const QStringList& TablasLineas,
                                               const QString& ValorPorDefecto)
{
    QString error;
    TSqlConnection* conexion = ConexionSQL(QStringLiteral("Database"), error);
    const TEstructura cabecera = Estructura(conexion, TablaCabecera);
    const int k = int(cabecera.clave.size());
    if (k == 0 || ClaveActual.size() < k)
        return QStringLiteral("Error: ") + QStringLiteral("La tabla ") + TablaCabecera +
               QStringLiteral(" no tiene clave");

    // The new key, given or asked field by field.
    const QStringList porDefecto = ValorPorDefecto.split(QLatin1Char(';'));
    QStringList nuevaClave;
    for (int i = 0; i < k; ++i) {
        QString valor;
        if (!ValorPorDefecto.isEmpty()) {
            // A position missing from ValorPorDefecto gives an empty text, which the validation
            // below rejects: "25" for a two-field key ends in "Cancelada".
            valor = porDefecto.value(i);
        } else {
            const QString maximo =
                EjecutarSentenciaSQL(QStringLiteral("SELECT MAX(") + cabecera.clave[0] +
                                         QStringLiteral(") FROM ") + TablaCabecera,
                                     QStringLiteral("Database"), QStringLiteral("Silenciosa"));
            // Only the first key field gets a proposal, the highest value plus one: 41 proposes
            // 42. A maximum that is empty or not numeric counts as 0 and proposes 1.
            valor = i == 0 ? QString::number(maximo.toLongLong() + 1) : QString();
            MensajePeticion(QStringLiteral("Introduzca el nuevo ") +
                                AbreviarTexto(cabecera.clave[i], 1) + QStringLiteral(":"),
                            valor);
        }
        const QString aviso = ValidarValorClave(valor, TipoDe(cabecera, cabecera.clave[i]));
        if (!aviso.isEmpty()) {
            MensajeAviso(aviso);
            return QStringLiteral("Cancelada");
        }
        // The conversion comes after the validation, which would have refused the empty value.
        nuevaClave << (valor == kEnBlanco ? QString() : valor);
    }

    // Read once, so the whole copy follows the same setting.
    const bool responsabilidad =
        ConfiguracionInicio().ResponsabilidadDocumentalActivada == QLatin1String("SI");
    // The copying function leaves its reason here, because to the transaction it can only report
    // true or false.
    QString fallo;
    // Copies the rows of `tabla` whose first k columns hold the old key under the new one.
    auto copiar = [&](const QString& tabla, bool esCabecera) {
        const TEstructura e = Estructura(conexion, tabla);
        const int n = esCabecera ? k : std::min<int>(k, e.columnas.size());
        QStringList condiciones;
        QVariantList antiguos;
        for (int i = 0; i < n; ++i) {
            // The columns are taken by position, not by name, so a line table must begin with the
            // header's key fields in the same order.
            condiciones << e.columnas[i].name + QStringLiteral(" = ?");
            antiguos << ValorColumna(ClaveActual[i], e.columnas[i].type);
        }
        const TSqlResult filas = EjecutarConValores(QStringLiteral("SELECT * FROM ") + tabla +
                                                        QStringLiteral(" WHERE ") +
                                                        condiciones.join(QStringLiteral(" AND ")),
                                                    antiguos);
        // A header that does not exist is an error, but a document without lines is not: the loop
        // then has nothing to copy and the function still succeeds.
        if (!filas.ok || (esCabecera && filas.rows.isEmpty())) {
            fallo = filas.ok ? QStringLiteral("No existe el registro a duplicar") : filas.error;
            return false;
        }
        for (const auto& fila : filas.rows) {
            QVariantList valores;
            for (int i = 0; i < fila.size(); ++i)
                valores << (i < n ? ValorColumna(nuevaClave[i], e.columnas[i].type) : fila[i]);
            const TSqlResult r =
                EjecutarConValores(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                                       ListaColumnas(filas) + QStringLiteral(") VALUES (") +
                                       Marcadores(int(fila.size())) + QLatin1Char(')'),
                                   valores);
            if (!r.ok) {
                fallo = r.error;
                return false;
            }
            if (responsabilidad) {
                // The row is copied first because the old values are still needed for the other
                // half of the call below.
                QVector<QVariant> nueva = fila;
                for (int i = 0; i < n; ++i)
                    nueva[i] = nuevaClave[i];
                const int m = esCabecera ? n : n + 1;
                AsignaResponsabilidadDocumental(tabla, TextoFila(fila, m, !esCabecera), tabla,
                                                TextoFila(nueva, m, !esCabecera));
            }
        }
        return true;
    };
    // The copy is whole or nothing: a document without some of its lines is never left.
    const bool ok = EnTransaccion([&] {
        // The header goes in first, so that the lines already have the record they belong to.
        if (!copiar(TablaCabecera, true))
            return false;
        for (const QString& lineas : TablasLineas)
            if (!lineas.isEmpty() && !copiar(lineas, false))
                return false;
        return true;
    });
    return ok ? QString() : QStringLiteral("Error: ") + fallo;
}
