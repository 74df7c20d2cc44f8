/*
 * Counts the CLIEARTI rows of the customer and article, then updates or inserts with one shared
 * list of values. The return value tells whether the statements worked and Grabada whether a row
 * was written, so callers need both.
 */
#include "sales/orders/EspecificacionLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

bool GrabarEspecificacionLinea(TSqlConnection& Conexion, int CodigoCliente, const QVariantMap& Linea,
                               const std::function<bool(const QString& Pregunta)>& Confirmar, bool& Grabada,
                               QString& Error)
{
    Grabada = false;
    const QString articulo = TextoValor(Linea.value("CodigoArticulo"));
    // The order serves both statements: seven data columns first, then customer and article, which
    // are the WHERE values of the UPDATE and the last two columns of the INSERT. A column added
    // here must go into both at the same position.
    const QVariantList valores = {TextoValor(Linea.value("Descripcion")), TextoValor(Linea.value("DescripcionAmpliada")),
                                  NumeroValor(Linea.value("Precio")),     NumeroValor(Linea.value("Dto1")),
                                  NumeroValor(Linea.value("Dto2")),       NumeroValor(Linea.value("Dto3")),
                                  TextoValor(Linea.value("Version")),     CodigoCliente,
                                  articulo};
    const TSqlResult existe = Conexion.Execute(
        QStringLiteral("SELECT COUNT(*) FROM CLIEARTI WHERE CodigoCliente = ? AND CodigoArticulo = ?"), {CodigoCliente, articulo});
    // Starting from the count's result lets a failed count skip both branches and reach the common
    // error check below.
    TSqlResult r = existe;
    if (existe.ok && existe.rows.value(0).value(0).toInt() > 0) {
        // Without a Confirmar function an existing row is left as it is, just as when the user
        // declines: true, with Grabada still false.
        if (!Confirmar || !Confirmar(QStringLiteral("La especificación ya existe ¿Desea actualizarla con los nuevos valores?")))
            return true;
        r = Conexion.Execute(QStringLiteral("UPDATE CLIEARTI SET Descripcion = ?, DescripcionAmpliada = ?, PrecioVenta = ?, "
                                            "DtoLinea1 = ?, DtoLinea2 = ?, DtoLinea3 = ?, Version = ? "
                                            "WHERE CodigoCliente = ? AND CodigoArticulo = ?"),
                             valores);
    } else if (existe.ok) {
        r = Conexion.Execute(QStringLiteral("INSERT INTO CLIEARTI (Descripcion, DescripcionAmpliada, PrecioVenta, DtoLinea1, "
                                            "DtoLinea2, DtoLinea3, Version, CodigoCliente, CodigoArticulo) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             valores);
    }
    if (!r.ok) {
        Error = QStringLiteral("Ha sido imposible generar/actualizar la especificación.");
        return false;
    }
    Grabada = true;
    return true;
}
