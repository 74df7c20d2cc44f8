/*
 * Reads NexMart order messages from a file and either stores them in DELINS and LDELINS or fills
 * in the header shown to the user. Instalar connects both operations to a TLectorMensajesEDI. Both
 * go through LeerFichero, which turns the file into a TLecturaNexMart; the import then walks its
 * messages and their positions, with one transaction per message, and GrabarLineaDELINSNexMart
 * stores each position. Database, connection and extension come from m_odette, which must outlive
 * the reader. Where the extension implements one of the three operations, it replaces the code
 * here.
 */
#include "edi/exchange/LectorNexMart.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/exchange/LecturaNexMart.h"
#include "edi/exchange/ModuloDeIntercambio.h"
#include "edi/messages/ReglasEDI.h"
#include "edi/messages/SegmentosEDI.h"
#include "edi/messages/TMDOdette.h"
#include "edi/messages/TMDOdetteExt.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

TLectorNexMart::TLectorNexMart(TMDOdette* Odette) : m_odette(Odette) {}

// m_almacen belongs to the reader and is freed here; deleting it is harmless when it is still
// null. m_odette is only borrowed and is left alone.
TLectorNexMart::~TLectorNexMart()
{
    delete m_almacen;
}

// The stock module is obtained on first need, so showing a message does not create one. It is
// given the same database as m_odette, so that its lookups work on the data being imported.
TMDAlmacen& TLectorNexMart::Almacen()
{
    return ModuloDe(MDAlmacen(), m_almacen, m_odette->Database(),
                    [this] { return new TMDAlmacen(nullptr, m_odette->Database()); });
}

// The lambdas capture nothing and ask for MDOdette() on each call, so they stay valid if that
// module is created or destroyed after the installation. Without it an import returns empty text
// and a display leaves Cabecera as it was. Each call uses a reader of its own that ends with the
// call.
void TLectorNexMart::Instalar(TLectorMensajesEDI& Lector)
{
    Lector.Importar = [](const QString& Configuracion, const QString& Fichero, const QString& Cliente) {
        return MDOdette() ? TLectorNexMart(MDOdette()).ImportarMensajeNexMart(Configuracion, Fichero, Cliente)
                          : QString();
    };
    Lector.Mostrar = [](const QString& Configuracion, const QString& Fichero, TCabeceraMensajeEDI& Cabecera) {
        if (MDOdette())
            TLectorNexMart(MDOdette()).MostrarMensajeNexMart(Configuracion, Fichero, Cabecera);
    };
}

// Returns false only when the file cannot be read, after showing the reason. Lectura is assigned
// in one go at the end, so a failure leaves it untouched.
bool TLectorNexMart::LeerFichero(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                 TLecturaNexMart& Lectura)
{
    QString texto, error;
    if (!LeerArchivoEDI(NombreFicheroMensaje, texto, error)) {
        MensajeAviso(error);
        return false;
    }
    const TSqlResult r = m_odette->Conexion().Execute(QStringLiteral("SELECT Instrucciones FROM CFGEDI WHERE Codigo = ?"),
                                                      {CodigoConfiguracionEDI});
    // A failed query or an unknown configuration is not an error here: the template stays empty
    // and the file is read with that.
    const QString plantilla = r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString();
    Lectura = RecorrerNexMart(DividirLineas(texto), LeerPlantillaNexMart(plantilla));
    return true;
}

void TLectorNexMart::MostrarMensajeNexMart(const QString& CodigoConfiguracionEDI,
                                           const QString& NombreFicheroMensaje, TCabeceraMensajeEDI& Cabecera)
{
    if (m_odette->MetodoExtImplementado(QStringLiteral("MostrarMensajeNexMart"))) {
        m_odette->Ext()->Operacion(QStringLiteral("MostrarMensajeNexMart"));
        return;
    }
    TLecturaNexMart l;
    if (!LeerFichero(CodigoConfiguracionEDI, NombreFicheroMensaje, l))
        return;
    // A file can hold several messages, so their numbers and dates are shown one per line. The
    // customer is looked up last, from the delivery point found in the file.
    Cabecera.NumerosMensaje = l.NumerosMensaje.join(QStringLiteral("\r\n"));
    Cabecera.FechasMensaje = l.FechasMensaje.join(QStringLiteral("\r\n"));
    Cabecera.FormatoMensaje = l.FormatoMensaje;
    Cabecera.SuProveedorMensaje = l.SuProveedor;
    m_odette->LocalizarClienteMensaje(l.PuntoDescarga, Cabecera);
}

// Returns the numbers of the messages stored, one per line, or empty text when there are none.
// Messages are independent: if the second of three fails, the first and third are still imported
// and a warning names the second.
QString TLectorNexMart::ImportarMensajeNexMart(const QString& CodigoConfiguracionEDI,
                                               const QString& NombreFicheroMensaje, const QString& CodigoCliente)
{
    if (m_odette->MetodoExtImplementado(QStringLiteral("ImportarMensajeNexMart")))
        return m_odette->Ext()->Operacion(QStringLiteral("ImportarMensajeNexMart"));
    TProgresoDatos progreso(QStringLiteral("Importendo Mensaje EDIFACT"), QStringLiteral("Generando..."));
    TLecturaNexMart l;
    QStringList numeros;
    if (LeerFichero(CodigoConfiguracionEDI, NombreFicheroMensaje, l)) {
        for (const TMensajeNexMart& m : std::as_const(l.Mensajes)) {
            QString numero = m.Numero;
            bool grabado = false;
            try {
                // Covers the whole message, so a position that fails also undoes the earlier ones.
                // It is declared inside the try so that an exception destroys it, and with it the
                // open transaction, before the handler shows its message.
                TTransaccion t(m_odette->Database());
                // The number stored may differ from the one in the file. The lines, the warnings
                // and the returned list use this one from here on.
                numero = m_odette->ComprobarNumeroMensajeOcupado(m.Numero);
                grabado = true;
                for (const TPosicionNexMart& p : m.Posiciones) {
                    progreso.Texto(QStringLiteral("Grabando linea de mensaje ") + numero + QStringLiteral(" - ") +
                                   p.CodigoAlternativo + QStringLiteral(" - ") + p.CodigoEAN + QStringLiteral(" - ") +
                                   QString::number(p.Cantidad) + QStringLiteral(" - ") +
                                   (p.FechaEntrega.isValid() ? p.FechaEntrega.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                             : QString()));
                    if (!GrabarLineaDELINSNexMart(NombreFicheroMensaje, numero, CodigoCliente, p.FechaMensaje,
                                                  p.FormatoMensaje, p.PuntoDescarga, p.SuPedido, p.CodigoArticulo,
                                                  p.CodigoAlternativo, p.CodigoEAN, p.Cantidad, p.Precio, p.Dto1,
                                                  p.Dto2, p.Dto3, p.FechaEntrega, p.DescripcionAmpliada)) {
                        grabado = false;
                        break;
                    }
                }
                // The result of the confirmation decides as well: a message whose positions were
                // all stored but whose commit fails is reported as not imported.
                grabado = grabado ? t.Confirmar() : t.Fallar();
            } catch (const std::exception& e) {
                MensajeAviso(QString::fromUtf8(e.what()));
                grabado = false;
            }
            if (grabado)
                numeros << numero;
            else
                MensajeAviso(QStringLiteral("El mensaje ") + numero + QStringLiteral(" no se ha importado"));
        }
    }
    if (numeros.isEmpty())
        MensajeAviso(kSinMensajeNexMart);
    return numeros.join(QStringLiteral("\r\n"));
}

// Stores one position, with the message's header before the first one. It has its own transaction,
// so a return through Fallar leaves nothing of this line behind; the false answer then makes the
// caller drop the whole message.
bool TLectorNexMart::GrabarLineaDELINSNexMart(const QString& NombreFicheroMensaje, const QString& NumeroMensaje,
                                              const QString& CodigoCliente, const QString& FechaMensaje,
                                              const QString& FormatoMensaje, const QString& PuntoDescarga,
                                              const QString& SuPedido, const QString& CodigoArticulo,
                                              const QString& CodigoAlternativo, const QString& CodigoEAN,
                                              double Cantidad, double Precio, double Dto1, double Dto2, double Dto3,
                                              const QDateTime& FechaEntrega, const QString& DescripcionAmpliada)
{
    Q_UNUSED(NombreFicheroMensaje);
    Q_UNUSED(FormatoMensaje);
    // The extension's operation takes the place of the whole insertion, and the line counts as
    // stored.
    if (m_odette->MetodoExtImplementado(QStringLiteral("GrabarLineaDELINSNexMart"))) {
        m_odette->Ext()->Operacion(QStringLiteral("GrabarLineaDELINSNexMart"));
        return true;
    }
    TTransaccion t(m_odette->Database());
    TSqlConnection& c = m_odette->Conexion();
    const TSqlResult existe =
        c.Execute(QStringLiteral("SELECT COUNT(*) FROM DELINS WHERE NumeroMensaje = ?"), {NumeroMensaje});
    if (!existe.ok)
        return t.Fallar();
    // The header is written with the first line of the message; later lines find it through the
    // count and skip this step. It has to exist before the line that refers to its number.
    if (existe.rows.value(0).value(0).toInt() == 0 &&
        !m_odette->GrabarCabeceraDELINS(NumeroMensaje, CodigoCliente, FechaMensaje, QStringLiteral("Pedido Cerrado")))
        return t.Fallar();
    const TSqlResult maximo =
        c.Execute(QStringLiteral("SELECT MAX(Linea) FROM LDELINS WHERE NumeroMensaje = ?"), {NumeroMensaje});
    const int linea = maximo.ok && !maximo.rows.isEmpty() ? maximo.rows[0][0].toInt() + 1 : 1;
    const auto fallo = [&] {
        MensajeAviso(QStringLiteral("Error grabando la linea ") + QString::number(linea) +
                     QStringLiteral(" del mensaje ") + NumeroMensaje);
        return t.Fallar();
    };
    bool clienteOk = false;
    const int cliente = CodigoCliente.trimmed().toInt(&clienteOk);
    if (!maximo.ok || !clienteOk)
        return fallo();
    QString articulo;
    // The codes are tried from the EAN to the alternative code and then the article code, and the
    // first one known for this customer wins. Empty codes are skipped so that they are not looked
    // up as if they were real.
    for (const QString& codigo : {CodigoEAN, CodigoAlternativo, CodigoArticulo})
        if (!codigo.isEmpty() && Almacen().ExisteCodigoClienteArticulo(cliente, codigo, articulo))
            break;
    QString alternativo = CodigoAlternativo;
    // An unknown article gives a warning and not a failure: the line is still inserted, with an
    // empty article code, and keeps the alternative code of the message. When the article is known
    // but the message brought no alternative code, the customer's specification supplies it.
    if (articulo.isEmpty()) {
        MensajeAviso(QStringLiteral("No existe el código artículo ") + CodigoArticulo +
                     QStringLiteral(" ó el código EAN ") + CodigoEAN + QStringLiteral(" ó el código alternativo ") +
                     CodigoAlternativo + QStringLiteral(" en el cliente ") + CodigoCliente);
    } else if (alternativo.isEmpty()) {
        alternativo = TextoValorRecortado(
            Almacen().MirarEspecificacionCliente(cliente, articulo, QStringLiteral("CodigoAlternativo")).toList().value(0));
    }
    // The delivery point may be an address code or an operational point, so it is compared with
    // both. If several addresses match, the one with the lowest code is taken; if none does, the
    // line is stored with an empty address.
    const TSqlResult direccion = c.Execute(
        QStringLiteral("SELECT TOP 1 CodigoDireccion FROM DIRCCION WHERE (CodigoCliente = ?) AND (Tipo = 'Envio') "
                       "AND ((CodigoDireccion = ?) OR (PuntoOperacional = ?)) ORDER BY CodigoDireccion"),
        {cliente, PuntoDescarga, PuntoDescarga});
    if (!direccion.ok)
        return fallo();
    const QString codigoDireccion = direccion.rows.isEmpty() ? QString() : TextoValorRecortado(direccion.rows[0][0]);
    // Optional hook, called with the line's data ready and its transaction still open, just before
    // the insertion.
    if (Paso)
        Paso("linea");
    // The thirteen values follow the order of the column list and must be changed together with
    // it. The extended description is cut to its first 40 characters before it goes into
    // Observaciones.
    const TSqlResult r = c.Execute(
        QStringLiteral("INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoDireccionEnvio, SuPedido, CodigoAlternativo, "
                       "CodigoArticulo, FechaEntrega, Cantidad, Precio, Dto1, Dto2, Dto3, Observaciones) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {NumeroMensaje, linea, codigoDireccion, SuPedido, alternativo, articulo, FechaOVacioEDI(FechaEntrega), Cantidad,
         Precio, Dto1, Dto2, Dto3, DescripcionAmpliada.left(40)});
    if (!r.ok)
        return fallo();
    return t.Confirmar();
}
