// The message store of the EDI module: the numbers of received messages, their header and
// lines, and their further data.
#include "edi/messages/TMDOdette.h"

#include "edi/messages/ReglasEDI.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

namespace
{
const QString kCRLFMensajes = QStringLiteral("\r\n");
} // namespace

// The comparison is exact, including case. ORDERS gives a closed order, while DELFOR, an unknown
// format or an empty one gives an open order.
QString TMDOdette::TipoPedidoDeFormato(const QString& FormatoMensaje)
{
    static const QStringList kCerrados{QStringLiteral("ORDERS"), QStringLiteral("DELJIT"),
                                       QStringLiteral("X12 850 PEDIDOS")};
    return kCerrados.contains(FormatoMensaje) ? QStringLiteral("Pedido Cerrado") : QStringLiteral("Pedido Abierto");
}

// Exact match on the code: "3" gives its text, while "03", "1" or an empty code gives an empty
// text, which GrabarLineaDELINS stores as such.
QString TMDOdette::TextoTipoEntrega(const QString& Codigo)
{
    if (Codigo == QLatin1String("3"))
        return QStringLiteral("3 - Atrasado");
    if (Codigo == QLatin1String("4"))
        return QStringLiteral("4 - Entrega Urgente");
    if (Codigo == QLatin1String("5"))
        return QStringLiteral("5 - Cancelar Pedido Previo");
    return {};
}

// The same digits mean something else here than in TextoTipoEntrega: "3" is an agreed material
// here and a late delivery there, so the two codes of a line must not be swapped.
QString TMDOdette::TextoSituacionPrograma(const QString& Codigo)
{
    if (Codigo == QLatin1String("1"))
        return QStringLiteral("1 - En Firme");
    if (Codigo == QLatin1String("2"))
        return QStringLiteral("2 - Convenido en Stock");
    if (Codigo == QLatin1String("3"))
        return QStringLiteral("3 - Convenido en Material");
    if (Codigo == QLatin1String("4"))
        return QStringLiteral("4 - Prevision");
    return {};
}

// Looks at the header table only. A query that fails answers false, the same as a free number.
bool TMDOdette::ExisteMensaje(const QString& NumeroMensaje) const
{
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = ?"), {NumeroMensaje});
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toInt() > 0;
}

// A line with NumeroRegistro above 0 is one from which an order was made; a single one is enough
// to protect the whole message from deletion.
bool TMDOdette::MensajeConPedidos(const QString& NumeroMensaje) const
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM LDELINS WHERE NumeroMensaje = ? AND NumeroRegistro > 0"), {NumeroMensaje});
    // When it cannot be told, the message is kept as if it had orders.
    return !r.ok || r.rows.isEmpty() || r.rows[0][0].toInt() > 0;
}

// Lines go before their header, and both within one transaction, so that no lines remain without a
// header. Deleting a number that is not stored succeeds as well.
bool TMDOdette::BorrarMensaje(const QString& NumeroMensaje)
{
    TTransaccion t(m_db);
    if (!Conexion().Execute(QStringLiteral("DELETE FROM LDELINS WHERE NumeroMensaje = ?"), {NumeroMensaje}).ok ||
        !Conexion().Execute(QStringLiteral("DELETE FROM DELINS WHERE NumeroMensaje = ?"), {NumeroMensaje}).ok)
        return t.Fallar();
    return t.Confirmar();
}

QString TMDOdette::ComprobarNumeroMensajeOcupado(const QString& NumeroMensaje)
{
    return NumeroMensajeLibre(NumeroMensaje, [](const QString& Ocupado) {
        return QStringLiteral("Ya existe el mensaje ") + Ocupado +
               QStringLiteral(" ¿desea importar el mensaje con un numero diferente (SI) o con el mismo numero (NO)?");
    });
}

// Finds the number to import under and makes room for it. A free or empty number comes back as it
// is. For a taken one, SI tries the next suffix and NO reuses the number if its message has no
// orders. An empty Pregunta acts as a fixed NO.
QString TMDOdette::NumeroMensajeLibre(const QString& NumeroMensaje,
                                      const std::function<QString(const QString&)>& Pregunta)
{
    QString resultado = NumeroMensaje;
    int contador = 1;
    const auto siguiente = [&] {
        // The suffix is added to the number received, not to the last one tried: 123 is followed
        // by 123/01 and 123/02, never by 123/01/02. Two digits are a minimum, so the hundredth
        // would be /100.
        resultado = NumeroMensaje + QLatin1Char('/') + QStringLiteral("%1").arg(contador, 2, 10, QLatin1Char('0'));
        ++contador;
    };
    // The empty number is let through without a query or a question. After each SI the new
    // candidate is tested here too, and asked about again if it is taken.
    while (!resultado.isEmpty() && ExisteMensaje(resultado)) {
        QString respuesta = QStringLiteral("NO");
        if (Pregunta)
            MensajeConfirmacion(Pregunta(resultado), QStringLiteral("NO"), respuesta);
        if (respuesta == QLatin1String("SI")) {
            siguiente();
            MensajeInformacion(QStringLiteral("El mensaje será importado con el Número ") + resultado);
            continue;
        }
        // Only a message without orders is deleted, and its number is then free for the new one.
        if (!MensajeConPedidos(resultado)) {
            MensajeInformacion(QStringLiteral("El mensaje antiguo se borrará y se volvera a importar con el Número ") +
                               resultado);
            BorrarMensaje(resultado);
            return resultado;
        }
        // Its lines are linked to the orders made from them: replacing it would leave those
        // orders pointing at lines that are no longer the ones they came from.
        const QString ocupado = resultado;
        // Advances at least once, since the current number is known to be taken, and asks nothing
        // more. If 123 has orders and 123/01 is also stored, the import goes to 123/02.
        do
            siguiente();
        while (ExisteMensaje(resultado));
        MensajeInformacion(QStringLiteral("El mensaje ") + ocupado +
                           QStringLiteral(" tiene pedidos generados y no se borra: el mensaje será importado con el "
                                          "Número ") +
                           resultado);
        return resultado;
    }
    return resultado;
}

// Refuses a customer that is not a number and a date that cannot be read, before anything is
// inserted. Blanks around the customer are accepted: " 42 " is customer 42, but an empty text is a
// failure and not customer 0.
bool TMDOdette::GrabarCabeceraDELINS(const QString& NumeroMensaje, const QString& CodigoCliente,
                                     const QString& FechaMensaje, const QString& TipoMensaje)
{
    TTransaccion t(m_db);
    bool clienteOk = false;
    const int cliente = CodigoCliente.trimmed().toInt(&clienteOk);
    const QDateTime fecha = TextoAFechaHora(FechaMensaje);
    if (!clienteOk || EsFechaVacia(fecha) ||
        !Conexion()
             .Execute(QStringLiteral("INSERT INTO DELINS (NumeroMensaje, CodigoCliente, Tipo, FechaMensaje) "
                                     "VALUES (?, ?, ?, ?)"),
                      {NumeroMensaje, cliente, TipoMensaje, fecha})
             .ok) {
        MensajeAviso(QStringLiteral("Error grabando cabecera de mensaje ") + NumeroMensaje);
        return t.Fallar();
    }
    return t.Confirmar();
}

// Keeps the further data as Name=Value lines in one text column of the header, which must exist
// already: without the row it fails. The exception is an empty or "0" value, which counts as done
// without touching the database.
bool TMDOdette::AgregaOtrosDatosDELINS(const QString& NumeroMensaje, const QString& NombreCampo, const QString& Valor)
{
    if (Valor.isEmpty() || Valor == QLatin1String("0"))
        return true;
    TTransaccion t(m_db);
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT OtrosDatos FROM DELINS WHERE NumeroMensaje = ?"), {NumeroMensaje});
    if (!r.ok || r.rows.isEmpty())
        return t.Fallar();
    const QString actual = TextoValor(r.rows[0][0]);
    const QString linea = NombreCampo + QLatin1Char('=') + Valor;
    // A single blank counts as an empty column, so the first datum does not start with a stray
    // line. From "A=1", adding B with value 2 gives "A=1", a line break and "B=2". A repeated name
    // is appended and does not replace the earlier one.
    const QString nuevo = actual.isEmpty() || actual == QLatin1String(" ") ? linea : actual + kCRLFMensajes + linea;
    if (!Conexion()
             .Execute(QStringLiteral("UPDATE DELINS SET OtrosDatos = ? WHERE NumeroMensaje = ?"), {nuevo, NumeroMensaje})
             .ok)
        return t.Fallar();
    return t.Confirmar();
}

// The shared stock module is used only while it works on this same database. Otherwise one is
// created at the first need, owned by this object and kept for later calls.
TMDAlmacen& TMDOdette::Almacen()
{
    if (TMDAlmacen* global = MDAlmacen(); global && global->Database() == m_db)
        return *global;
    if (!m_almacen)
        m_almacen = new TMDAlmacen(this, m_db);
    return *m_almacen;
}

// The EAN code has preference over the alternative code, and empty codes are not looked up.
// Finding nothing gives a warning and an empty article, which does not stop the line from being
// stored.
QString TMDOdette::ArticuloDeLinea(int CodigoCliente, const QString& CodigoEAN, const QString& CodigoAlternativo)
{
    QString articulo;
    // Customer 0 would make the look-up ask the user for a customer: no reader asks.
    if (CodigoCliente != 0) {
        if (!CodigoEAN.isEmpty() && Almacen().ExisteCodigoClienteArticulo(CodigoCliente, CodigoEAN, articulo))
            return articulo;
        if (!CodigoAlternativo.isEmpty() &&
            Almacen().ExisteCodigoClienteArticulo(CodigoCliente, CodigoAlternativo, articulo))
            return articulo;
    }
    MensajeAviso(QStringLiteral("No existe el código EAN ") + CodigoEAN + QStringLiteral(" ó el código alternativo ") +
                 CodigoAlternativo + QStringLiteral(" en el cliente ") + QString::number(CodigoCliente));
    return {};
}

// Stores one line and, if its message has no header yet, the header before it. Header, line and
// total supplied stand or fall together in one transaction. Within a reader's message the shared
// state in m_mensajeEnCurso saves repeated queries; any other caller gets them on each line.
bool TMDOdette::GrabarLineaDELINS(const QString& NombreFicheroMensaje, const QString& NumeroMensaje,
                                  const QString& CodigoCliente, const QString& FechaMensaje,
                                  const QString& FormatoMensaje, const QString& PuntoDescarga, const QString& SuPedido,
                                  const QString& CodigoAlternativo, const QString& CodigoEAN,
                                  const QString& TipoEntrega, const QString& SituacionPrograma,
                                  const QString& CantidadTotalSuministrada, int UltimoAlbaran, double Cantidad,
                                  double CantidadUltimoAlbaran, double Precio, const QDateTime& FechaEntrega,
                                  const QDateTime& FechaUltimoAlbaran)
{
    TTransaccion t(m_db);
    // A reader storing this message knows its header is written once its first line is.
    TMensajeEnCurso* enCurso =
        m_mensajeEnCurso && m_mensajeEnCurso->Numero == NumeroMensaje ? &*m_mensajeEnCurso : nullptr;
    // An existing header is left as it is, and its customer and date are not compared with those
    // received here. Once the reader has stored a line, even the existence query is skipped.
    if (!(enCurso && enCurso->Linea > 0) && !ExisteMensaje(NumeroMensaje) &&
        (!GrabarCabeceraDELINS(NumeroMensaje, CodigoCliente, FechaMensaje, TipoPedidoDeFormato(FormatoMensaje)) ||
         !AgregaOtrosDatosDELINS(NumeroMensaje, QStringLiteral("CantidadTotalSuministrada"),
                                 CantidadTotalSuministrada)))
        return t.Fallar();
    // In a reader's message the first line finds the counter at 0 and gets 1, which is not
    // trusted: the database is asked. From the second line on the counter alone decides, 1 giving
    // 2. Outside a reader the 0 forces the query each time.
    int linea = enCurso ? enCurso->Linea + 1 : 0;
    bool lineaOk = linea > 1;
    if (!lineaOk) {
        const TSqlResult maximo = Conexion().Execute(
            QStringLiteral("SELECT MAX(Linea) FROM LDELINS WHERE NumeroMensaje = ?"), {NumeroMensaje});
        lineaOk = maximo.ok;
        // MAX over no lines gives a null, read as 0, so the first line is 1. The 1 used after a
        // failed query only serves the error text, since lineaOk then stops the insert.
        linea = maximo.ok && !maximo.rows.isEmpty() ? maximo.rows[0][0].toInt() + 1 : 1;
    }
    const auto fallo = [&] {
        MensajeAviso(QStringLiteral("Error grabando la linea ") + QString::number(linea) +
                     QStringLiteral(" del mensaje ") + NumeroMensaje);
        return t.Fallar();
    };
    bool clienteOk = false;
    const int cliente = CodigoCliente.trimmed().toInt(&clienteOk);
    if (!lineaOk || !clienteOk)
        return fallo();
    // The line break keeps the pair apart: EAN "12" with "3" and EAN "1" with "23" would otherwise
    // share a key.
    const QString claveArticulo = CodigoEAN + QLatin1Char('\n') + CodigoAlternativo;
    QString articulo = enCurso ? enCurso->Articulos.value(claveArticulo) : QString();
    if (articulo.isEmpty()) {
        articulo = ArticuloDeLinea(cliente, CodigoEAN, CodigoAlternativo);
        // Only articles that were found are remembered. An unknown one is looked up, and warned
        // about, on each of its lines.
        if (enCurso && !articulo.isEmpty())
            enCurso->Articulos.insert(claveArticulo, articulo);
    }
    QString codigoDireccion;
    // Here an unknown delivery point is remembered as well, which is why the test is whether the
    // key is present and not whether its value is empty.
    if (enCurso && enCurso->Direcciones.contains(PuntoDescarga)) {
        codigoDireccion = enCurso->Direcciones.value(PuntoDescarga);
    } else {
        // The delivery point may be the address code or its PuntoOperacional; when several
        // shipping addresses match, the lowest code wins.
        const TSqlResult direccion = Conexion().Execute(
            QStringLiteral("SELECT TOP 1 CodigoDireccion FROM DIRCCION WHERE (CodigoCliente = ?) AND (Tipo = 'Envio') "
                           "AND ((CodigoDireccion = ?) OR (PuntoOperacional = ?)) ORDER BY CodigoDireccion"),
            {cliente, PuntoDescarga, PuntoDescarga});
        if (!direccion.ok)
            return fallo();
        codigoDireccion = direccion.rows.isEmpty() ? QString() : TextoValorRecortado(direccion.rows[0][0]);
        if (enCurso)
            enCurso->Direcciones.insert(PuntoDescarga, codigoDireccion);
    }
    // Takes the last part after either kind of slash: "in\day/a.txt" becomes "a.txt". A text
    // without slashes, such as the RAN number, passes whole, and the insert cuts it to 40
    // characters.
    const QString fichero = NombreFicheroMensaje.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoDireccionEnvio, SuPedido, CodigoAlternativo, "
                       "CodigoArticulo, UltimoAlbaran, FechaUltimoAlbaran, CantidadUltimoAlbaran, FechaEntrega, "
                       "Cantidad, Precio, Observaciones, TipoEntrega, SituacionPrograma) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {NumeroMensaje, linea, codigoDireccion, SuPedido, CodigoAlternativo, articulo, UltimoAlbaran,
         FechaOVacioEDI(FechaUltimoAlbaran), CantidadUltimoAlbaran, FechaOVacioEDI(FechaEntrega), Cantidad, Precio,
         fichero.left(40), TextoTipoEntrega(TipoEntrega), TextoSituacionPrograma(SituacionPrograma)});
    if (!r.ok)
        return fallo();
    // Moves on only after the insert succeeded, so the counter does not run ahead of the stored
    // lines.
    if (enCurso)
        enCurso->Linea = linea;
    return t.Confirmar();
}
