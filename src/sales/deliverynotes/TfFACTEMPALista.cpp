/*
 * Proposes, stores, shifts, generates and deletes the LPACKING rows of a delivery note. Rows
 * travel as maps keyed by column name: AplicarRegla fills in proposals without writing anything,
 * and Grabar turns the map's keys into the columns of an INSERT or UPDATE. To place a row in the
 * middle, AbrirHueco has to run first so that the number is free; a row at the end takes the
 * number from SiguienteLinea. Generating the list and recalculating its weights are passed on to
 * TMDFacturacion, and the customer's packaging specification comes from TMDAlmacen.
 */
#include "sales/deliverynotes/TfFACTEMPALista.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <cmath>

// Keeps the database pointer and both module references without owning them, so all three must
// outlive this object.
TListaEmpaque::TListaEmpaque(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen)
    : m_db(Database), m_facturacion(Facturacion), m_almacen(Almacen)
{
}

TSqlConnection& TListaEmpaque::Conexion()
{
    return m_db->Conexion();
}

QVariantMap TListaEmpaque::Leer(const QString& Sql, const QVariantList& Valores)
{
    return LeerFilaMapa(Conexion(), Sql, Valores);
}

// Copies columns from the first stored row of the note that matches a condition.
void TListaEmpaque::CopiarDePrimera(QVariantMap& Fila, const QString& Condicion, const QVariantList& Valores,
                                    std::initializer_list<const char*> Columnas)
{
    // The column names and the condition become part of the SQL text, so they have to come from
    // code; only the values are bound. The note number fills the first placeholder, which is why
    // the values of the condition are appended after it.
    QStringList nombres;
    for (const char* c : Columnas)
        nombres << QString::fromLatin1(c);
    const QVariantMap primera = Leer(QStringLiteral("SELECT TOP 1 %1 FROM LPACKING WHERE NumeroAlbaran = ? AND %2 "
                                                    "ORDER BY Linea")
                                         .arg(nombres.join(','), Condicion),
                                     QVariantList{Fila.value("NumeroAlbaran")} + Valores);
    // The first row with a given container or package number has nothing to copy from, and
    // whatever the user entered stays as it is.
    if (primera.isEmpty())
        return;
    for (const QString& n : nombres)
        Fila[n] = primera.value(n);
}

// Needs NumeroAlbaran and LineaAlbaran in the map to find the delivery-note line. The rules build
// on each other: "Cantidad" sets PesoNeto, which "Contenedor" later adds to the container's
// weight, so a changed quantity leaves PesoBrutoConContenedor as it was until the container rule
// runs again.
void TListaEmpaque::AplicarRegla(const QString& Columna, QVariantMap& Fila)
{
    const QVariant albaran = Fila.value("NumeroAlbaran");
    const QVariantMap linea = Leer(QStringLiteral("SELECT L.Linea, L.CodigoArticulo, L.Cantidad, A.CodigoCliente "
                                                  "FROM LALBARAN L INNER JOIN ALBARAN A ON A.NumeroAlbaran = L.NumeroAlbaran "
                                                  "WHERE L.NumeroAlbaran = ? AND L.Linea = ?"),
                                   {albaran, Fila.value("LineaAlbaran")});
    auto envase = [this](const QVariant& codigo) {
        return Leer(QStringLiteral("SELECT Peso, NumeroEtiquetas, Medidas FROM ENVASE WHERE Codigo = ?"), {codigo});
    };
    if (Columna == QLatin1String("LineaAlbaran")) {
        if (linea.isEmpty())
            return;
        // Sums what the stored rows already pack of this delivery-note line. For a line of 100
        // with rows of 40 and 20 the proposal is 40; with 120 packed the difference of -20 is
        // raised to 0.
        const double empaquetado =
            Leer(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) AS Suma FROM LPACKING WHERE NumeroAlbaran = ? AND "
                                "LineaAlbaran = ?"),
                 {albaran, Fila.value("LineaAlbaran")})
                .value("Suma")
                .toDouble();
        Fila["Cantidad"] = std::max(0.0, linea.value("Cantidad").toDouble() - empaquetado);
        const QVariantList esp = m_almacen
                                     .MirarEspecificacionCliente(linea.value("CodigoCliente").toInt(),
                                                                 linea.value("CodigoArticulo").toString(),
                                                                 QStringLiteral("CodigoEnvase;CodigoEnvaseContenedor;CantidadPorEnvase"))
                                     .toList();
        // A customer without a specification for this article gives no usable list, and the
        // package codes already in the row are kept. The positions follow the order of the columns
        // requested above: package first, container second.
        if (esp.size() >= 2) {
            Fila["CodigoEnvase"] = esp[0].toString();
            Fila["CodigoEnvaseContenedor"] = esp[1].toString();
        }
    } else if (Columna == QLatin1String("Cantidad")) {
        const QVariantMap art = Leer(QStringLiteral("SELECT Codigo, MasaNeta, ConEtiquetaArticulo FROM ARTICULO WHERE Codigo = ?"),
                                     {linea.value("CodigoArticulo")});
        if (linea.isEmpty() || art.isEmpty())
            return;
        // With 40 pieces of 0.25 net mass PesoNeto becomes 10, and a package weighing 2 makes
        // PesoBrutoConEnvase 12. The package's weight is added once per row, whatever the
        // quantity.
        const double cantidad = Fila.value("Cantidad").toDouble();
        Fila["PesoNeto"] = cantidad * art.value("MasaNeta").toDouble();
        const QVariantMap e = envase(Fila.value("CodigoEnvase"));
        // An unknown package code still leaves the net weight proposed; only the gross weight and
        // the package labels are skipped.
        if (!e.isEmpty()) {
            Fila["PesoBrutoConEnvase"] = Fila["PesoNeto"].toDouble() + e.value("Peso").toDouble();
            Fila["CantidadEtiqEnvase"] = e.value("NumeroEtiquetas").toInt();
        }
        // One article label per whole piece, for articles marked "SI" only: a quantity of 12.7
        // gives 12 labels.
        if (art.value("ConEtiquetaArticulo").toString() == QLatin1String("SI"))
            Fila["CantidadEtiqArticulo"] = int(std::trunc(cantidad));
    } else if (Columna == QLatin1String("Contenedor")) {
        const QVariantMap e = envase(Fila.value("CodigoEnvaseContenedor"));
        if (e.isEmpty())
            return;
        // The gross weight with container starts from the net weight and does not include the
        // weight of the inner package.
        Fila["PesoBrutoConContenedor"] = Fila.value("PesoNeto").toDouble() + e.value("Peso").toDouble();
        Fila["CantidadEtiqContenedor"] = e.value("NumeroEtiquetas").toInt();
        Fila["MedidasEnvaseContenedor"] = e.value("Medidas").toString();
        Fila["PesoEnvaseContenedor"] = e.value("Peso").toDouble();
    } else if (Columna == QLatin1String("Envase")) {
        const QVariantMap e = envase(Fila.value("CodigoEnvase"));
        if (e.isEmpty())
            return;
        Fila["CantidadEtiqEnvase"] = e.value("NumeroEtiquetas").toInt();
        Fila["MedidasEnvase"] = e.value("Medidas").toString();
        Fila["PesoEnvase"] = e.value("Peso").toDouble();
    } else if (Columna == QLatin1String("NumeroEnvaseContenedor")) {
        // A container number already used in the note brings its type, measures and weight along,
        // so rows sharing a container describe it alike.
        CopiarDePrimera(Fila, QStringLiteral("NumeroEnvaseContenedor = ?"), {Fila.value("NumeroEnvaseContenedor")},
                        {"CodigoEnvaseContenedor", "MedidasEnvaseContenedor", "PesoEnvaseContenedor"});
    } else if (Columna == QLatin1String("NumeroEnvase")) {
        // Within a container the package number is looked up together with the container number,
        // because package 1 of container 1 and package 1 of container 2 may be of different types.
        // A container number of 0 or an empty one widens the search to the whole note.
        const int contenedor = Fila.value("NumeroEnvaseContenedor").toInt();
        if (contenedor != 0)
            CopiarDePrimera(Fila, QStringLiteral("NumeroEnvaseContenedor = ? AND NumeroEnvase = ?"),
                            {contenedor, Fila.value("NumeroEnvase")}, {"CodigoEnvase", "MedidasEnvase", "PesoEnvase"});
        else
            CopiarDePrimera(Fila, QStringLiteral("NumeroEnvase = ?"), {Fila.value("NumeroEnvase")},
                            {"CodigoEnvase", "MedidasEnvase", "PesoEnvase"});
    }
}

// COALESCE turns the missing maximum of an empty list into 0, so the first row gets 1. Gaps are
// not filled: rows 1, 2 and 5 give 6.
int TListaEmpaque::SiguienteLinea(int NumeroAlbaran)
{
    return Leer(QStringLiteral("SELECT COALESCE(MAX(Linea), 0) + 1 AS Siguiente FROM LPACKING WHERE NumeroAlbaran = ?"),
                {NumeroAlbaran})
        .value("Siguiente")
        .toInt();
}

bool TListaEmpaque::AbrirHueco(int NumeroAlbaran, int Linea, QString& Error)
{
    return EnTransaccion(m_db, [&] {
        // The row numbers are read completely before the first update, so the loop works from the
        // old numbers. For a gap at 3 in rows 3, 4 and 5 it moves 5 to 6, 4 to 5 and 3 to 4, which
        // leaves 3 free.
        const TSqlResult filas = Conexion().Execute(
            QStringLiteral("SELECT Linea FROM LPACKING WHERE NumeroAlbaran = ? AND Linea >= ? ORDER BY Linea DESC"),
            {NumeroAlbaran, Linea});
        if (!filas.ok) {
            Error = filas.error;
            return false;
        }
        // One row at a time, highest first, so that no two rows ever share a key.
        for (const auto& f : filas.rows) {
            const TSqlResult r = Conexion().Execute(
                QStringLiteral("UPDATE LPACKING SET Linea = Linea + 1 WHERE NumeroAlbaran = ? AND Linea = ?"),
                {NumeroAlbaran, f[0]});
            if (!r.ok) {
                // Returning false from the function ends the transaction as failed, so rows
                // already moved do not keep their new numbers.
                Error = r.error;
                return false;
            }
        }
        return true;
    });
}

// The keys of the map are written into the SQL as column names, so they must be columns of
// LPACKING. An update also needs at least one column besides the two key columns, or its SET list
// would be empty.
bool TListaEmpaque::Grabar(const QVariantMap& Fila, bool Nueva, QString& Error)
{
    if (Nueva)
        return InsertarFilaTabla(Conexion(), QStringLiteral("LPACKING"), Fila, Error);
    QStringList asignaciones;
    QVariantList valores;
    for (auto it = Fila.cbegin(); it != Fila.cend(); ++it) {
        // The note number and Linea identify the row and are not assigned, so a row cannot be
        // renumbered through an update.
        if (it.key() == QLatin1String("NumeroAlbaran") || it.key() == QLatin1String("Linea"))
            continue;
        asignaciones << it.key() + QStringLiteral(" = ?");
        valores << it.value();
    }
    // The key values go last because their placeholders stand in the WHERE clause, after those of
    // the assignments.
    valores << Fila.value("NumeroAlbaran") << Fila.value("Linea");
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("UPDATE LPACKING SET %1 WHERE NumeroAlbaran = ? AND Linea = ?").arg(asignaciones.join(',')), valores);
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

bool TListaEmpaque::EliminarFila(int NumeroAlbaran, int Linea, QString& Error)
{
    const TSqlResult r = Conexion().Execute(QStringLiteral("DELETE FROM LPACKING WHERE NumeroAlbaran = ? AND Linea = ?"),
                                            {NumeroAlbaran, Linea});
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

bool TListaEmpaque::EstaVacia(int NumeroAlbaran)
{
    return Leer(QStringLiteral("SELECT TOP 1 Linea FROM LPACKING WHERE NumeroAlbaran = ?"), {NumeroAlbaran}).isEmpty();
}

bool TListaEmpaque::GenerarAutomatica(int NumeroAlbaran, QString& Error)
{
    // A list that already has rows counts as success, so calling this again neither duplicates
    // rows nor overwrites manual changes.
    if (!EstaVacia(NumeroAlbaran))
        return true;
    if (Leer(QStringLiteral("SELECT TOP 1 Linea FROM LALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran}).isEmpty()) {
        Error = QStringLiteral("¡ No existen lineas de albarán !");
        return false;
    }
    return m_facturacion.GenerarPackingList(NumeroAlbaran);
}

bool TListaEmpaque::EliminarRango(int NumeroAlbaran, const QString& Desde, const QString& Hasta, QString& Error)
{
    // Empty text and decimals fail the conversion and stop here, before anything is deleted.
    bool okDesde = false, okHasta = false;
    const int desde = Desde.trimmed().toInt(&okDesde);
    const int hasta = Hasta.trimmed().toInt(&okHasta);
    if (!okDesde || !okHasta) {
        Error = QStringLiteral("¡Las líneas de albarán deben ser números enteros!");
        return false;
    }
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("DELETE FROM LPACKING WHERE NumeroAlbaran = ? AND ((LineaAlbaran >= ? AND LineaAlbaran <= ?)%1)")
            .arg(desde <= 0 ? QStringLiteral(" OR LineaAlbaran IS NULL") : QString()),
        {NumeroAlbaran, desde, hasta});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    return m_facturacion.CalcularPesosPackingList(NumeroAlbaran);
}

QString TListaEmpaque::Contenido(int NumeroAlbaran, int LineaAlbaran)
{
    const QVariantMap l = Leer(QStringLiteral("SELECT CodigoArticulo, Descripcion FROM LALBARAN WHERE NumeroAlbaran = ? "
                                              "AND Linea = ?"),
                               {NumeroAlbaran, LineaAlbaran});
    // The test for a missing line keeps a lone " - " from being shown.
    return l.isEmpty() ? QString()
                       : l.value("CodigoArticulo").toString() + QStringLiteral(" - ") + l.value("Descripcion").toString();
}
