// The template-driven readers of the EDI module: each turns the file and its reading template
// into the messages it holds (LecturaMensajesEDI), then stores them here, one transaction a
// message, through the message store.
#include "edi/messages/TMDOdette.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "edi/messages/LecturaMensajesEDI.h"
#include "edi/messages/ReglasEDI.h"
#include "platform/db/SqlConnection.h"

#include <QScopeGuard>

#include <exception>

namespace
{
const QString kCRLFLectores = QStringLiteral("\r\n");
const QString kSinMensajesNiFechas =
    QStringLiteral("¡ No se ha generado ningún mensaje (Cantidades = 0 y Fecha Entrega = 0)!");
const QString kSinMensajes = QStringLiteral("¡ No se ha generado ningún mensaje (Cantidades = 0)!");
} // namespace

// Gives the text that LeerPlantillaEDI turns into a reading template. A query that fails and a
// code absent from CFGEDI both answer an empty text without a warning, so the readers go on with
// an empty template.
QString TMDOdette::PlantillaLectura(const QString& CodigoConfiguracionEDI) const
{
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT Instrucciones FROM CFGEDI WHERE Codigo = ?"),
                                            {CodigoConfiguracionEDI});
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString();
}

// Answers false, after showing the reason, when the file cannot be read, and then leaves both
// outputs as the caller passed them. Componentes is written only for X12, so an EDIFACT caller
// gets its variable back untouched.
bool TMDOdette::LeerSegmentos(const QString& NombreFicheroMensaje, bool X12, QList<TSegmentoEDI>& Segmentos,
                              QChar& Componentes) const
{
    QString texto, error;
    if (!LeerArchivoEDI(NombreFicheroMensaje, texto, error)) {
        MensajeAviso(error);
        return false;
    }
    if (!X12) {
        Segmentos = SegmentosEDIFACT(texto);
        return true;
    }
    // The component separator is taken from the file itself. When it cannot be told, Componentes
    // keeps what the caller put there, which is ':' for both X12 callers, and the segments are
    // still split.
    TSeparadoresX12 sep;
    if (SeparadoresX12(texto, sep))
        Componentes = sep.Componente;
    Segmentos = SegmentosX12(texto);
    return true;
}

// Brings the last delivery note received by the customer up to date on the lines already stored.
// The condition UltimoAlbaran < ? keeps a stored number from going back: with 120 stored, a
// message that names 118 or 120 changes nothing, while 125 replaces number, date and quantity
// together.
void TMDOdette::ActualizarUltimoAlbaran(const QString& CodigoCliente, const TLineaLeidaEDI& Datos)
{
    // Only lines of this customer's messages: another customer may use the same article code.
    // The update may fail on its own without taking the message with it.
    try {
        // This runs inside the transaction that GrabarLecturaEDI holds open for the message, hence
        // a savepoint and not a transaction of its own.
        TPuntoGuardado p(m_db);
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("UPDATE LDELINS SET UltimoAlbaran = ?, FechaUltimoAlbaran = ?, CantidadUltimoAlbaran = ? "
                           "WHERE CodigoAlternativo = ? AND UltimoAlbaran < ? AND NumeroMensaje IN "
                           "(SELECT NumeroMensaje FROM DELINS WHERE CodigoCliente = ?)"),
            {Datos.UltimoAlbaran, FechaOVacioEDI(Datos.FechaUltimoAlbaran), Datos.CantidadUltimoAlbaran,
             Datos.CodigoAlternativo, Datos.UltimoAlbaran, CodigoCliente.trimmed().toInt()});
        // A failed statement and an exception end alike: the caller is told nothing and goes on
        // with the next action of the message.
        if (!r.ok)
            p.Fallar();
        else
            p.Confirmar();
    } catch (const std::exception&) {
    }
}

// Replays the actions of one read message in the order of the file. The first line or further
// datum that cannot be stored ends it with false, leaving earlier actions written; the caller must
// therefore hold a transaction and fail it on false.
bool TMDOdette::GrabarMensajeLeido(const TMensajeLeidoEDI& Mensaje, const QString& NumeroMensaje,
                                   const QString& NombreFicheroMensaje, const QString& CodigoCliente,
                                   TProgresoDatos& Progreso)
{
    // The message is new under its number and stored in one transaction: what its lines look
    // up is looked up once.
    m_mensajeEnCurso = TMensajeEnCurso{NumeroMensaje, 0, {}, {}};
    // The state has to go on every way out, the early returns and exceptions included. Left
    // behind, it would make GrabarLineaDELINS count on a header and line number that a later
    // transaction may not have.
    const auto fin = qScopeGuard([this] { m_mensajeEnCurso.reset(); });
    // Further data met before the message's first line waits for the header that line makes.
    QList<const TAccionMensajeEDI*> pendientes;
    // Turns true with the first stored line, which is what creates the DELINS row. The waiting
    // list keeps pointers into Mensaje.Acciones, valid because that list is not changed during the
    // walk.
    bool cabecera = false;
    // An empty value or "0" is accepted by AgregaOtrosDatosDELINS without being written, so this
    // warning appears for real storage failures and not for blank data.
    const auto otrosDatos = [&](const TAccionMensajeEDI& a) {
        if (AgregaOtrosDatosDELINS(NumeroMensaje, a.Nombre, a.Valor))
            return true;
        MensajeAviso(QStringLiteral("Error grabando los datos adicionales del mensaje ") + NumeroMensaje);
        return false;
    };
    for (const TAccionMensajeEDI& a : Mensaje.Acciones) {
        const TLineaLeidaEDI& d = a.Datos;
        switch (a.Tipo) {
        case TAccionMensajeEDI::Linea:
            // The fixed DELFOR layout keeps its RAN number where the others keep the file name.
            if (!GrabarLineaDELINS(d.Observaciones.isEmpty() ? NombreFicheroMensaje : d.Observaciones, NumeroMensaje, CodigoCliente, d.FechaMensaje,
                                   d.FormatoMensaje, d.PuntoDescarga, d.SuPedido, d.CodigoAlternativo, d.CodigoEAN,
                                   d.TipoEntrega, d.SituacionPrograma, d.CantidadTotalSuministrada, d.UltimoAlbaran,
                                   d.Cantidad, d.CantidadUltimoAlbaran, d.Precio, d.FechaEntrega,
                                   d.FechaUltimoAlbaran))
                return false;
            Progreso.Texto(QStringLiteral("Grabando linea de mensaje ") + NumeroMensaje + QStringLiteral(" - ") +
                           d.CodigoAlternativo + QStringLiteral(" - ") + QString::number(d.Cantidad) +
                           QStringLiteral(" - ") + ValorASQL(FechaOVacioEDI(d.FechaEntrega)));
            cabecera = true;
            for (const TAccionMensajeEDI* p : std::as_const(pendientes))
                if (!otrosDatos(*p))
                    return false;
            // Without this the next line would append the same data again, because
            // AgregaOtrosDatosDELINS adds to the text and does not look for a name already
            // present.
            pendientes.clear();
            break;
        case TAccionMensajeEDI::OtrosDatos:
            // In a message that has no line at all these data stay waiting and are dropped at the
            // end. No header is made for them, and the method still answers true.
            if (!cabecera)
                pendientes << &a;
            else if (!otrosDatos(a))
                return false;
            break;
        case TAccionMensajeEDI::UltimoAlbaran:
            ActualizarUltimoAlbaran(CodigoCliente, d);
            break;
        }
    }
    return true;
}

// Settles under which number a read message is stored when its own may be taken. It can delete the
// stored message, so it has to be called inside the transaction that also writes the replacement.
QString TMDOdette::NumeroLeido(const TLecturaEDI& Lectura, const QString& Numero)
{
    switch (Lectura.Numeracion) {
    case TLecturaEDI::Reemplazar:
        // The empty function means that nobody is asked: an old message without orders is
        // replaced, and one with orders stays while the new one takes a suffixed number.
        return NumeroMensajeLibre(Numero, {});
    case TLecturaEDI::PreguntarComoNuevo:
        // Only the wording differs from the default question. In both, SI moves on to another
        // number and NO asks for the same one.
        return NumeroMensajeLibre(Numero, [](const QString& Ocupado) {
            return QStringLiteral("Ya existe el mensaje ") + Ocupado +
                   QStringLiteral(" ¿desea importar el mensaje como uno nuevo?");
        });
    case TLecturaEDI::Preguntar:
        break;
    }
    return ComprobarNumeroMensajeOcupado(Numero);
}

// Stores the messages one by one, so that one failing leaves the others in place. The answer is
// the list of stored numbers separated by line breaks, or an empty text. Whether something was
// left out is told only by m_importacionIncompleta, because a partial import also answers a
// non-empty list.
QString TMDOdette::GrabarLecturaEDI(const TLecturaEDI& Lectura, const QString& NombreFicheroMensaje,
                                    const QString& CodigoCliente, TProgresoDatos& Progreso,
                                    const QString& AvisoSinLineas, const std::function<void(const QString&)>& Estado)
{
    // Cleared here for each import. Callers that give up before reaching this method have to set
    // the flag themselves.
    m_importacionIncompleta = false;
    // An error of the whole reading stores nothing and returns before the warning about missing
    // lines, which would only hide the real reason.
    if (!Lectura.Error.isEmpty()) {
        m_importacionIncompleta = true;
        MensajeAviso(Lectura.Error);
        return {};
    }
    QStringList numeros;
    QString resultado;
    for (const TMensajeLeidoEDI& m : Lectura.Mensajes) {
        if (!m.Error.isEmpty()) {
            m_importacionIncompleta = true;
            MensajeAviso(m.Numero.isEmpty() ? m.Error
                                            : QStringLiteral("El mensaje ") + m.Numero +
                                                  QStringLiteral(" no se ha importado: ") + m.Error);
            continue;
        }
        for (const QString& aviso : m.Avisos)
            MensajeAviso(aviso);
        // Starts as the number in the file so that the warning below can name the message even if
        // an exception comes before NumeroLeido has answered.
        QString numero = m.Numero;
        bool grabado = false;
        try {
            // Deleting the old message and writing the new one share this transaction. If the new
            // one cannot be stored, the old one is not lost.
            TTransaccion t(m_db);
            if (Estado)
                Estado(QStringLiteral("Borrando Mensaje ") + m.Numero + QStringLiteral(" Anterior..."));
            numero = NumeroLeido(Lectura, m.Numero);
            if (Estado)
                Estado(QStringLiteral("Grabando Mensaje ") + numero);
            // The result of confirming is kept too: a message whose transaction cannot be
            // confirmed counts as not imported.
            grabado = GrabarMensajeLeido(m, numero, NombreFicheroMensaje, CodigoCliente, Progreso) ? t.Confirmar()
                                                                                                     : t.Fallar();
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
            grabado = false;
        }
        if (!grabado) {
            m_importacionIncompleta = true;
            MensajeAviso(QStringLiteral("El mensaje ") + numero + QStringLiteral(" no se ha importado"));
            continue;
        }
        numeros << numero;
        // The answer is renewed only by a message with lines, but then takes in every number
        // stored so far. For 10 with lines, 11 without and 12 with lines it ends as 10, 11, 12; if
        // 12 were missing it would stay at 10.
        if (m.TieneLineas())
            resultado = numeros.join(kCRLFLectores);
    }
    // Also reached when each message failed, in which case this warning follows those already
    // shown for them.
    if (resultado.isEmpty())
        MensajeAviso(AvisoSinLineas);
    return resultado;
}

// Preview of a reading: it fills the header fields and writes no message. On a reading error
// Cabecera is left as it came. Several numbers or dates are put one per line.
void TMDOdette::MostrarLectura(const TLecturaEDI& Lectura, TCabeceraMensajeEDI& Cabecera) const
{
    if (!Lectura.Error.isEmpty()) {
        MensajeAviso(Lectura.Error);
        return;
    }
    Cabecera.NumerosMensaje = Lectura.NumerosMensaje.join(kCRLFLectores);
    Cabecera.FechasMensaje = Lectura.FechasMensaje.join(kCRLFLectores);
    Cabecera.FormatoMensaje = Lectura.FormatoMensaje;
    Cabecera.SuProveedorMensaje = Lectura.SuProveedor;
    LocalizarClienteMensaje(Lectura.PuntoDescarga, Cabecera);
}

// Reads, walks with the configured template and stores. The returned text is the one built by
// GrabarLecturaEDI; an empty text may mean an unreadable file or one without lines.
QString TMDOdette::ImportarMensajeEDIFACT(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                          const QString& CodigoCliente)
{
    TProgresoDatos progreso(QStringLiteral("Importendo Mensaje EDIFACT"), QStringLiteral("Generando..."));
    QList<TSegmentoEDI> segmentos;
    QChar componentes;
    // GrabarLecturaEDI is not reached on this path, so the flag that marks the import as
    // incomplete is set here.
    if (!LeerSegmentos(NombreFicheroMensaje, false, segmentos, componentes)) {
        m_importacionIncompleta = true;
        return {};
    }
    const TLecturaEDI lectura = RecorrerEDIFACT(segmentos, LeerPlantillaEDI(PlantillaLectura(CodigoConfiguracionEDI)));
    return GrabarLecturaEDI(lectura, NombreFicheroMensaje, CodigoCliente, progreso, kSinMensajesNiFechas);
}

// Uses the same walk and template as the import, so the preview shows what the import would find.
// An unreadable file gives its warning and leaves Cabecera alone.
void TMDOdette::MostrarMensajeEDIFACT(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                      TCabeceraMensajeEDI& Cabecera)
{
    QList<TSegmentoEDI> segmentos;
    QChar componentes;
    if (LeerSegmentos(NombreFicheroMensaje, false, segmentos, componentes))
        MostrarLectura(RecorrerEDIFACT(segmentos, LeerPlantillaEDI(PlantillaLectura(CodigoConfiguracionEDI))),
                       Cabecera);
}

// Looks first for the code this customer uses, then for the article's own. Among several customer
// codes the descending order takes the highest, which also puts a filled code before an empty one.
// When both look-ups are empty it warns and answers an empty text.
QString TMDOdette::CodigoAlternativoDeArticulo(const QString& CodigoCliente, const QString& CodigoArticulo) const
{
    QString codigo = ValorSql(QStringLiteral("SELECT TOP 1 CodigoAlternativo FROM CLIEARTI WHERE CodigoCliente = ? "
                                             "AND CodigoArticulo = ? ORDER BY CodigoAlternativo DESC"),
                              {CodigoCliente.trimmed().toInt(), CodigoArticulo});
    if (codigo.isEmpty())
        codigo = ValorSql(QStringLiteral("SELECT CodigoAlternativo FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    if (codigo.isEmpty())
        MensajeAviso(QStringLiteral("No existe el código alternativo de ") + CodigoArticulo +
                     QStringLiteral(" en el cliente ") + CodigoCliente);
    return codigo;
}

QString TMDOdette::ImportarMensajeX12(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                      const QString& CodigoCliente)
{
    TProgresoDatos progreso(QStringLiteral("Importendo Mensaje X12"), QStringLiteral("Generando..."));
    QList<TSegmentoEDI> segmentos;
    // Default for a file whose separators cannot be read; LeerSegmentos overwrites it otherwise.
    QChar componentes = QLatin1Char(':');
    if (!LeerSegmentos(NombreFicheroMensaje, true, segmentos, componentes)) {
        m_importacionIncompleta = true;
        return {};
    }
    // The walk gets a look-up for this customer, to turn an article code into the alternative one
    // that the stored lines carry. MostrarMensajeX12 passes none, so a preview does not raise the
    // missing code warning.
    const TLecturaEDI lectura =
        RecorrerX12(segmentos, LeerPlantillaEDI(PlantillaLectura(CodigoConfiguracionEDI)), componentes,
                    [&](const QString& articulo) { return CodigoAlternativoDeArticulo(CodigoCliente, articulo); });
    return GrabarLecturaEDI(lectura, NombreFicheroMensaje, CodigoCliente, progreso, kSinMensajesNiFechas);
}

void TMDOdette::MostrarMensajeX12(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                  TCabeceraMensajeEDI& Cabecera)
{
    QList<TSegmentoEDI> segmentos;
    QChar componentes = QLatin1Char(':');
    if (LeerSegmentos(NombreFicheroMensaje, true, segmentos, componentes))
        MostrarLectura(RecorrerX12(segmentos, LeerPlantillaEDI(PlantillaLectura(CodigoConfiguracionEDI)), componentes),
                       Cabecera);
}

bool TMDOdette::LeerXML(const QString& NombreFicheroMensaje, TDocumentoXMLEDI& Documento) const
{
    QString texto, error;
    // The text is parsed only if the file could be read. Whichever step fails leaves its reason in
    // error, so a single warning serves both.
    if (!LeerArchivoEDI(NombreFicheroMensaje, texto, error) || !LeerDocumentoXMLEDI(texto, Documento, error)) {
        MensajeAviso(error);
        return false;
    }
    return true;
}

QString TMDOdette::ImportarMensajeXML(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                      const QString& CodigoCliente)
{
    TProgresoDatos progreso(QStringLiteral("Importendo Mensaje XML"), QStringLiteral("Generando..."));
    TDocumentoXMLEDI documento;
    if (!LeerXML(NombreFicheroMensaje, documento)) {
        m_importacionIncompleta = true;
        return {};
    }
    const TLecturaEDI lectura = RecorrerXML(documento, LeerPlantillaEDI(PlantillaLectura(CodigoConfiguracionEDI)));
    return GrabarLecturaEDI(lectura, NombreFicheroMensaje, CodigoCliente, progreso, kSinMensajes);
}

void TMDOdette::MostrarMensajeXML(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                  TCabeceraMensajeEDI& Cabecera)
{
    TDocumentoXMLEDI documento;
    if (LeerXML(NombreFicheroMensaje, documento))
        MostrarLectura(RecorrerXML(documento, LeerPlantillaEDI(PlantillaLectura(CodigoConfiguracionEDI)), true),
                       Cabecera);
}

bool TMDOdette::LeerRegistrosVDA(const QString& NombreFicheroMensaje, QStringList& Registros) const
{
    QString texto, error;
    if (!LeerArchivoEDI(NombreFicheroMensaje, texto, error)) {
        MensajeAviso(error);
        return false;
    }
    Registros = RegistrosVDA(texto);
    return true;
}

QString TMDOdette::ImportarMensajeVDA(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                      const QString& CodigoCliente)
{
    TProgresoDatos progreso(QStringLiteral("Importendo Mensaje VDA 4905"), QStringLiteral("Generando..."));
    QStringList registros;
    if (!LeerRegistrosVDA(NombreFicheroMensaje, registros)) {
        m_importacionIncompleta = true;
        return {};
    }
    const TLecturaEDI lectura = RecorrerVDA(registros, LeerPlantillaEDI(PlantillaLectura(CodigoConfiguracionEDI)));
    return GrabarLecturaEDI(lectura, NombreFicheroMensaje, CodigoCliente, progreso, kSinMensajes);
}

void TMDOdette::MostrarMensajeVDA(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                  TCabeceraMensajeEDI& Cabecera)
{
    QStringList registros;
    if (LeerRegistrosVDA(NombreFicheroMensaje, registros))
        MostrarLectura(RecorrerVDA(registros, LeerPlantillaEDI(PlantillaLectura(CodigoConfiguracionEDI))), Cabecera);
}

// Needs no template from CFGEDI: the walk is chosen by the message format alone. The progress
// window and the status callback belong to the caller, who may be going through several files.
QString TMDOdette::ImportarSegmentosDELINSDELFOR(const QString& NombreFicheroTexto, const QString& FormatoMensaje,
                                                 const QString& CodigoCliente, TProgresoDatos& Progreso,
                                                 const std::function<void(const QString&)>& Estado)
{
    QList<TSegmentoEDI> segmentos;
    QChar componentes;
    if (!LeerSegmentos(NombreFicheroTexto, false, segmentos, componentes)) {
        m_importacionIncompleta = true;
        return {};
    }
    // The result is kept first because this call clears and sets the flag tested next. A file that
    // was read well but had no lines gives an empty result and still has its state assigned.
    const QString resultado = GrabarLecturaEDI(RecorrerDELINSDELFOR(segmentos, FormatoMensaje), NombreFicheroTexto,
                                               CodigoCliente, Progreso, kSinMensajes, Estado);
    // A file with a message left out stays where it is, to be read again.
    if (!m_importacionIncompleta)
        AsignarEstadoMensajeDELINSDELFOR(NombreFicheroTexto);
    return resultado;
}
