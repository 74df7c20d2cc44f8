/*
 * Builds each detail view as plain data: a title, a column list, an SQL text and the values for
 * its placeholders. Just one overload touches the database, to read NumeroPedido before it calls
 * the overload that parses it. Optional filters append a condition to Sql and the matching entry
 * to Parametros in the same branch, so placeholder and value stay paired. The field named in a
 * column line has to be one that the SELECT returns under that name, so the two lists change
 * together.
 */
#include "production/core/VistasDetalleOrden.h"

#include "platform/db/SqlConnection.h"

#include <QStringList>

namespace
{
// Joins the lines with CRLF and leaves no break after the last one, so a caller that glues two
// blocks together has to add the break itself. The literals are read as UTF-8 because some titles
// carry accents.
QString ColumnasVista(std::initializer_list<const char*> Lineas)
{
    QStringList l;
    for (const char* c : Lineas)
        l << QString::fromUtf8(c);
    return l.join(QStringLiteral("\r\n"));
}
} // namespace

TVistaDetalleOF TVistaDetalleOF::PartesTrabajo(qint64 Orden, qint64 Secuencia)
{
    TVistaDetalleOF v;
    // Sequence 0 stands for the whole order. For order 120, sequence 0 gives the title ending in
    // 120 and one parameter; sequence 20 gives 120/20, the extra condition and a second parameter.
    const bool todas = Secuencia == 0;
    v.Titulo = todas ? QStringLiteral("Detalle de Partes de Trabajo de la Orden: %1").arg(Orden)
                     : QStringLiteral("Detalle de Partes de Trabajo de la Orden/Secuencia: %1/%2").arg(Orden).arg(Secuencia);
    // The Sec column appears just in the whole-order view, where rows of several sequences mix.
    // Its text starts with its own break and another follows it, so with or without it exactly one
    // CRLF separates Fecha from the next column.
    v.Columnas = ColumnasVista({"Oper,CodigoOperario,33", "Fecha,Fecha,53"}) +
                 (todas ? QStringLiteral("\r\nSec,NumeroSecuencia,33") : QString()) + QStringLiteral("\r\n") +
                 ColumnasVista({"Proceso,CodigoProceso,51", "Cantidad,CantidadTerminada,57",
                                "Defctuosas,CantidadDefectuosas,57", "Recuperab,CantidadRecuperable,57",
                                "T.Prep,TiempoPreparacion,57", "T.Ejec,TiempoEjecucion,57", "T.Oper,TiempoOperario,57",
                                "GA,GradoAvance,17"});
    // NumeroSecuencia is selected in both cases, even when no column shows it, so one SELECT
    // serves both.
    v.Sql = QStringLiteral("SELECT CodigoOperario, Fecha, NumeroSecuencia, CodigoProceso, CantidadTerminada, "
                           "CantidadDefectuosas, CantidadRecuperable, TiempoPreparacion, TiempoEjecucion, "
                           "TiempoOperario, GradoAvance FROM PARTE WHERE NumeroOrden = :Orden");
    v.Parametros[QStringLiteral("Orden")] = Orden;
    if (!todas) {
        v.Sql += QStringLiteral(" AND NumeroSecuencia = :Secuencia");
        v.Parametros[QStringLiteral("Secuencia")] = Secuencia;
    }
    return v;
}

TVistaDetalleOF TVistaDetalleOF::PartesMateriales(qint64 Orden, const QString& Componente)
{
    TVistaDetalleOF v;
    // An empty component means the whole order; the component column is then put first, with its
    // break at the end, to tell the rows apart.
    const bool todos = Componente.isEmpty();
    v.Titulo = todos ? QStringLiteral("Detalle de Partes de Materiales de la Orden: %1").arg(Orden)
                     : QStringLiteral("Detalle de Partes de Materiales de la Orden/Componente: %1/%2").arg(Orden).arg(Componente);
    v.Columnas = (todos ? QStringLiteral("Componente,CodigoComponente,67\r\n") : QString()) +
                 ColumnasVista({"Material,CodigoMaterial,67", "Descripción,Descripcion,140", "Fecha,Fecha,53",
                                "Cantidad,Cantidad,57", "Precio,Precio,57", "Importe,Importe,57"});
    v.Sql = QStringLiteral("SELECT CodigoComponente, CodigoMaterial, Descripcion, Fecha, Cantidad, Precio, Importe "
                           "FROM PARTMAT WHERE NumeroOrden = :Orden");
    v.Parametros[QStringLiteral("Orden")] = Orden;
    if (!todos) {
        v.Sql += QStringLiteral(" AND CodigoComponente = :Componente");
        v.Parametros[QStringLiteral("Componente")] = Componente;
    }
    return v;
}

// Sequence 0 has no special meaning here: it looks for the article ending in /0 and not for the
// whole order. The title names just the order.
TVistaDetalleOF TVistaDetalleOF::PedidosProveedor(qint64 Orden, qint64 Secuencia)
{
    TVistaDetalleOF v;
    v.Titulo = QStringLiteral("Detalle de Pedidos a Proveedor de la Orden: %1").arg(Orden);
    v.Columnas = ColumnasVista({"N.Pedido,NumeroPedido,53", "Línea,Linea,33", "Proveedor,CodigoProveedor,53",
                                "Nombre,Nombre,120", "Fecha,Fecha,60", "FechaEntrega,FechaEntrega,60",
                                "Cantidad,Cantidad,57", "Precio,Precio,57"});
    // The LEFT JOIN keeps a purchase line whose supplier has no row in PROVEEDR; its Nombre is
    // then null.
    v.Sql = QStringLiteral("SELECT L.NumeroPedido, L.Linea, L.CodigoProveedor, P.Nombre, L.Fecha, L.FechaEntrega, "
                           "L.Cantidad, L.Precio FROM LPEDIDOC L LEFT JOIN PROVEEDR P ON P.Codigo = L.CodigoProveedor "
                           "WHERE L.CodigoArticulo = :Articulo");
    // The operation is found through the article code of the line. Order 120 with sequence 20
    // looks for OF:120/20, so this text has to match, character for character, the code the
    // purchase lines were stored with.
    v.Parametros[QStringLiteral("Articulo")] = QStringLiteral("OF:%1/%2").arg(Orden).arg(Secuencia);
    return v;
}

TVistaDetalleOF TVistaDetalleOF::PedidosCliente(qint64 Orden, const QString& NumeroPedido)
{
    TVistaDetalleOF v;
    v.Titulo = QStringLiteral("Detalle de Pedidos de Cliente de la Orden: %1").arg(Orden);
    v.Columnas = ColumnasVista({"N.Registro,NumeroRegistro,53", "Línea,Linea,33", "Fecha,Fecha,53",
                                "Cliente,CodigoCliente,53", "Nombre,Nombre,120", "S/Lin,SuLineaPedido,33",
                                "Cantidad,Cantidad,53", "F.Entrega,FechaEntrega,53", "Estado,Estado,53"});
    QStringList terminos;
    // With "15/1,15/x,16/2,,17/1" the first item becomes R1 and L1, the second is skipped because
    // x is no number, the third becomes R2 and L2, and the empty fourth ends the reading, so 17/1
    // is not looked at.
    for (const QString& item : NumeroPedido.split(QLatin1Char(','))) {
        if (item.trimmed().isEmpty())
            break;
        bool r = false, l = false;
        // Sections 0 and 1 are the parts before and after the first slash. An item without a slash
        // has an empty second part, which fails the conversion; a third part, as in 15/2/9, is
        // ignored.
        const qint64 registro = item.section(QLatin1Char('/'), 0, 0).trimmed().toLongLong(&r);
        const qint64 linea = item.section(QLatin1Char('/'), 1, 1).trimmed().toLongLong(&l);
        if (!r || !l)
            continue;
        // Numbered by the terms accepted so far and not by position in the text, so skipped items
        // leave no gaps. One arg(n) fills both %1 marks, which keeps the names in the term equal
        // to the keys stored below.
        const int n = int(terminos.size()) + 1;
        terminos << QStringLiteral("(T1.NumeroRegistro = :R%1 AND T1.Linea = :L%1)").arg(n);
        v.Parametros[QStringLiteral("R%1").arg(n)] = registro;
        v.Parametros[QStringLiteral("L%1").arg(n)] = linea;
    }
    // Without any term the condition becomes 1 = 0, so the statement stays valid and returns no
    // rows even if a caller runs it without looking at Vacia.
    v.Vacia = terminos.isEmpty();
    v.Sql = QStringLiteral("SELECT T1.NumeroRegistro, T1.Linea, T1.Fecha, T1.CodigoCliente, C.Nombre, T1.SuLineaPedido, "
                           "T1.Cantidad, T1.FechaEntrega, T1.Estado FROM LPEDIDO T1 "
                           "LEFT JOIN CLIENTE C ON T1.CodigoCliente = C.Codigo WHERE ") +
            (v.Vacia ? QStringLiteral("1 = 0") : terminos.join(QStringLiteral(" OR ")));
    return v;
}

TVistaDetalleOF TVistaDetalleOF::PedidosCliente(TSqlConnection& Empresa, qint64 Orden)
{
    // A failed read, an order that does not exist and a null NumeroPedido all turn into an empty
    // text, which the other overload answers with Vacia set.
    const TSqlResult r = Empresa.Execute(QStringLiteral("SELECT NumeroPedido FROM ORDEN WHERE Numero = ?"), {Orden});
    return PedidosCliente(Orden, r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString());
}

// The article is part of the condition in both cases; just the operation is optional, with 0
// meaning all of them.
TVistaDetalleOF TVistaDetalleOF::Componentes(qint64 Orden, const QString& Articulo, qint64 Operacion)
{
    TVistaDetalleOF v;
    v.Titulo = Operacion == 0
                   ? QStringLiteral("Detalle de Componentes de la Orden/Componente: %1/%2").arg(Orden).arg(Articulo)
                   : QStringLiteral("Detalle de Componentes de la Orden/Componente/Op: %1/%2/%3")
                         .arg(Orden)
                         .arg(Articulo)
                         .arg(Operacion);
    v.Columnas = ColumnasVista({"Componente,CodigoComponente,67", "Descripcioón,Descripcion,180", "Cantidad,Cantidad,53",
                                "Tipo,Tipo,53", "Op,NumeroOperacion,33"});
    // The LEFT JOIN keeps components that have no row in ARTICULO, with a null description.
    v.Sql = QStringLiteral("SELECT T1.NumeroOrden, T1.CodigoComponente, A.Descripcion, T1.Cantidad, T1.Tipo, "
                           "T1.NumeroOperacion FROM CORDEN T1 LEFT JOIN ARTICULO A ON T1.CodigoComponente = A.Codigo "
                           "WHERE T1.NumeroOrden = :Orden AND T1.CodigoArticulo = :Articulo");
    v.Parametros[QStringLiteral("Orden")] = Orden;
    v.Parametros[QStringLiteral("Articulo")] = Articulo;
    if (Operacion != 0) {
        v.Sql += QStringLiteral(" AND T1.NumeroOperacion = :Operacion");
        v.Parametros[QStringLiteral("Operacion")] = Operacion;
    }
    return v;
}
