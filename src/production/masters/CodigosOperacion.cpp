/*
 * Validates operation-code rows and copies their data into the routing operations. Both tools turn
 * the chosen captions into column assignments through Asignaciones, which accepts only what
 * CamposOfrecidos derives from the catalogue. One tool then updates many codes from a bound list,
 * the other replaces one code with a single UPDATE. Inside the transaction a failed write is
 * raised as an exception, and the step hook runs after the write.
 */
#include "production/masters/CodigosOperacion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/orders/FilasDocumentoVenta.h"

#include <QRegularExpression>

#include <stdexcept>

namespace
{

const QString kTipo = QStringLiteral("Tipo");

QString TextoCodigo(const QVariantMap& Fila, const char* Campo)
{
    return TextoDocumentoVenta(Fila, QLatin1String(Campo)).trimmed();
}

// The element type a bound list of the column's values travels as.
QString TipoListaColumna(const QString& TipoServidor)
{
    // Matches fragments of the server's type name: "character varying" gives text, "bigint" gives
    // integer, and "numeric" falls through to float8, as does an unknown column's empty type.
    const QString t = TipoServidor.toLower();
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text")) || t.contains(QLatin1String("clob")))
        return QStringLiteral("text");
    if (t.contains(QLatin1String("date")) || t.contains(QLatin1String("time")))
        return QStringLiteral("timestamp");
    if (t.contains(QLatin1String("int")))
        return QStringLiteral("integer");
    return QStringLiteral("float8");
}

// The non-empty lines of a memo of codes.
QStringList LineasCodigos(const QString& Texto)
{
    QStringList codigos;
    // A run of line breaks counts as one separator, so "A\r\n\r\n B" gives "A" and "B". A break at
    // either end leaves an empty piece, which the test below drops.
    for (const QString& l : Texto.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        if (!l.trimmed().isEmpty())
            codigos << l.trimmed();
    return codigos;
}

} // namespace

TCodigosOperacion::TCodigosOperacion(TXOQDatabase* Database) : m_db(Database) {}

void TCodigosOperacion::Paso(const char* Nombre)
{
    // The hook is optional. An exception it throws leaves the transaction's work the same way as a
    // failed write.
    if (PuntoControl)
        PuntoControl(Nombre);
}

QStringList TCodigosOperacion::Comprobar(const QVariantMap& Fila, const QString& Campo)
{
    TSqlConnection& c = m_db->Conexion();
    // An empty Campo selects every check; otherwise only the named column's check runs, though it
    // may read other columns of the row.
    const auto toca = [&](const char* Columna) { return Campo.isEmpty() || Campo == QLatin1String(Columna); };
    const auto existe = [&](const QString& Sql, const QVariant& Valor) {
        return !ValorDocumentoVenta(c, Sql, {Valor}).isNull();
    };
    QStringList avisos;
    if (toca("CodigoProceso")) {
        const QString proceso = TextoCodigo(Fila, "CodigoProceso");
        // Tipo decides which table the code belongs to, so the row must carry it even when only
        // CodigoProceso is checked. Any value other than "Interna", a blank included, is checked
        // as a supplier.
        if (TextoCodigo(Fila, "Tipo") == QLatin1String("Interna")) {
            if (proceso.isEmpty() || !existe(QStringLiteral("SELECT Codigo FROM PROCESO WHERE Codigo = ?"), proceso))
                avisos << QStringLiteral("¡No existe el Centro de Proceso!");
        } else {
            // A supplier's code is a number written as text: "007" is supplier 7.
            bool numero = false;
            const qlonglong proveedor = proceso.toLongLong(&numero);
            // Empty text does not convert to a number, so a missing supplier is refused without a
            // query.
            if (!numero || !existe(QStringLiteral("SELECT Codigo FROM PROVEEDR WHERE Codigo = ?"), proveedor))
                avisos << QStringLiteral("¡No existe el Proveedor!");
        }
    }
    const QString gama = TextoCodigo(Fila, "CodigoGama");
    if (toca("CodigoGama") && !gama.isEmpty() &&
        !existe(QStringLiteral("SELECT Codigo FROM GCNTROL WHERE Codigo = ?"), gama))
        avisos << QStringLiteral("¡No existe la Gama de Control!");
    // Every line is checked, so one memo can add several warnings; a blank memo adds none.
    if (toca("CodigoUtillaje"))
        for (const QString& utillaje : LineasCodigos(TextoDocumentoVenta(Fila, QStringLiteral("CodigoUtillaje"))))
            if (!existe(QStringLiteral("SELECT Codigo FROM UTILLAJE WHERE Codigo = ?"), utillaje))
                avisos << QStringLiteral("¡No existe el Utillaje ") + utillaje + QStringLiteral("!");
    const QString cuenta = TextoCodigo(Fila, "CuentaCompras");
    if (toca("CuentaCompras") && !cuenta.isEmpty() && (!ExisteCuentaCompras || !ExisteCuentaCompras(cuenta)))
        avisos << QStringLiteral("¡No existe la Cuenta de Compra!");
    return avisos;
}

QStringList TCodigosOperacion::CamposOfrecidos()
{
    TSqlCatalogue& catalogo = m_db->Conexion().Catalogue();
    QStringList ruta;
    // Names are compared in lower case because the two tables may spell a shared column
    // differently.
    for (const TSqlColumnInfo& col : catalogo.Columns(QStringLiteral("OPERCION")))
        ruta << col.name.toLower();
    QStringList ofrecidos;
    for (const TSqlColumnInfo& col : catalogo.Columns(QStringLiteral("CODIGOOP")))
        if (col.name.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) != 0 && ruta.contains(col.name.toLower()))
            ofrecidos << SepararPalabras(col.name);
    // Added by hand because its counterpart in OPERCION has another name, which the comparison
    // above cannot pair; Asignaciones makes that translation.
    ofrecidos << kTipo;
    return ofrecidos;
}

QList<TCodigosOperacion::TAsignacion> TCodigosOperacion::Asignaciones(const QStringList& Elegidos)
{
    // Only what is offered may be written: the column names come from the tables' definitions.
    const QStringList ofrecidos = CamposOfrecidos();
    QHash<QString, QString> tipos;
    for (const TSqlColumnInfo& col : m_db->Conexion().Catalogue().Columns(QStringLiteral("OPERCION")))
        tipos.insert(col.name.toLower(), col.type);
    QList<TAsignacion> asignaciones;
    for (const QString& elegido : Elegidos) {
        if (!ofrecidos.contains(elegido.trimmed()))
            continue;
        // Removing the blanks turns a caption back into a column name: "Codigo Proceso" becomes
        // "CodigoProceso". "Tipo" is read from Tipo but written to TipoOperacion, and the list
        // type is that of the column written.
        QString columna = elegido;
        columna.remove(QLatin1Char(' '));
        const QString destino = columna == kTipo ? QStringLiteral("TipoOperacion") : columna;
        asignaciones.append({destino, columna, TipoListaColumna(tipos.value(destino.toLower()))});
    }
    return asignaciones;
}

bool TCodigosOperacion::ActualizarRutas(const QList<QVariantMap>& Codigos, const QStringList& Elegidos,
                                        QString& Error)
{
    Error.clear();
    const QList<TAsignacion> asignaciones = Asignaciones(Elegidos);
    // Nothing to write counts as success, and no transaction is opened.
    if (asignaciones.isEmpty() || Codigos.isEmpty())
        return true;
    QList<TColumnaLista> columnas;
    for (const TAsignacion& a : asignaciones)
        columnas.append({a.Columna, a.TipoLista});
    TFilasLista filas;
    for (const QVariantMap& fila : Codigos) {
        // The code goes first as the key, then the values in the order of columnas; the list
        // update pairs them by position. Choosing Descripcion and Tipo gives {Codigo, Descripcion,
        // Tipo}. Map keys are case-sensitive, so rows must spell columns as CODIGOOP's catalogue
        // does.
        QVariantList valores = {fila.value(QStringLiteral("Codigo"))};
        for (const TAsignacion& a : asignaciones)
            valores << fila.value(a.Origen);
        filas << valores;
    }
    return EnTransaccionDocumentoVenta(m_db, Error, [&] {
        TSqlConnection& c = m_db->Conexion();
        QString fallo;
        if (!ActualizarDesdeLista(c, QStringLiteral("OPERCION"), {{QStringLiteral("CodigoOperacion"), QStringLiteral("text")}},
                                  columnas, filas, &fallo))
            throw std::runtime_error(fallo.toStdString());
        Paso("OPERCION");
        return true;
    });
}

bool TCodigosOperacion::SustituirOperacion(const QString& Anterior, const QVariantMap& Nuevo,
                                           const QStringList& Elegidos, int& Cambiadas, QString& Error)
{
    Cambiadas = 0;
    Error.clear();
    // The code is replaced even when no column is chosen, unlike ActualizarRutas, which then does
    // nothing.
    QString sql = QStringLiteral("UPDATE OPERCION SET CodigoOperacion = ?");
    QVariantList valores = {Nuevo.value(QStringLiteral("Codigo"))};
    for (const TAsignacion& a : Asignaciones(Elegidos)) {
        sql += QStringLiteral(", ") + a.Columna + QStringLiteral(" = ?");
        valores << Nuevo.value(a.Origen);
    }
    sql += QStringLiteral(" WHERE CodigoOperacion = ?");
    // The old code is bound last because its marker is in the WHERE. With Descripcion chosen, the
    // values are the new code, the new description and the old code.
    valores << Anterior;
    return EnTransaccionDocumentoVenta(m_db, Error, [&] {
        const TSqlResult r = m_db->Conexion().Execute(sql, valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        Cambiadas = int(r.rowsAffected);
        Paso("OPERCION");
        return true;
    });
}
