// The electronic documentation's selection lists and their sending by e-mail, the voice notes
// recorded into the documentation, and the files the window adds or writes out.
#include "core/dialogs/TfGENEDOCE.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TfGENEMDIA.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/EnvioEMail.h"
#include "platform/ui/Controles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTreeWidget>

namespace
{

// Both warnings come in pairs because the two pages keep separate lists: this one speaks of linked
// documents, the next of attached ones.
const QString kSinDocumento = QStringLiteral("¡Debe seleccionar algún documento!");
const QString kSinAdjunto = QStringLiteral("¡Debe seleccionar algún documento adjunto!");
// Doubles as a prompt: it stands in for the address when none is found for the owner.
const QString kDireccionPorDefecto =
    QStringLiteral("Introduzca aquí la dirección de correo del destinatario...");
const QString kAsuntoVarios = QStringLiteral("Documentos/referencias de su interés");
const QString kTextoVarios =
    QStringLiteral("Adjunto le remitimos los siguientes documentos/referencias: \r\n");
const QString kVerAdjuntos = QStringLiteral("Ver documentos adjuntos...");

// Adds a line keeping the list sorted and without repeats.
void AgregarOrdenado(QStringList& Lista, const QString& Linea)
{
    // An empty line means that no row was current in the list, so adding with nothing selected
    // leaves the list as it was.
    if (Linea.isEmpty() || Lista.contains(Linea))
        return;
    Lista << Linea;
    Lista.sort();
}

// A web address, a note, a folder or a missing file: nothing that travels as an attachment.
bool CuentaComoCarpeta(const QString& Ubicacion)
{
    // A web address is no existing path for QFileInfo, which is how it falls in with the missing
    // files.
    const QFileInfo info(Ubicacion);
    return Ubicacion.isEmpty() || !info.exists() || info.isDir();
}

QString Parte(const QString& Linea, int Indice)
{
    // The lines have the form "first|second", so index 0 of "Plano|/datos/plano.pdf" gives "Plano"
    // and index 1 the path. An index past the end gives an empty string.
    return Linea.section(QLatin1Char('|'), Indice, Indice);
}

} // namespace

// Expects the extension without its dot: "EXE" is lowered to "exe" and found, while ".exe" would
// not be. An empty extension counts as executable too, since such a file may be a program or a
// script.
bool EsTipoEjecutable(const QString& Extension)
{
    static const QStringList tipos = {
        "",    "exe", "com", "bat", "cmd", "msi", "scr", "pif", "sh",  "bash",  "zsh",
        "csh", "ksh", "run", "bin", "desktop", "appimage", "jar", "js", "jse", "vbs",
        "vbe", "wsf", "ps1", "py",  "pl",  "rb",  "php", "lnk", "reg", "hta", "cpl"};
    return tipos.contains(Extension.toLower());
}

void TfGENEDOCE::ConstruirMenuSeleccion(TPopupMenu* Menu)
{
    // Each row pairs a text with the method it runs. The "-" row has no method, so its item is
    // left without an OnClick.
    const std::pair<const char*, void (TfGENEDOCE::*)(QObject*)> entradas[] = {
        {"Inicializar la lista de documentos seleccionados",
         &TfGENEDOCE::InicializarListaSeleccionados},
        {"Agregar a la lista de documentos seleccionados", &TfGENEDOCE::AgregarAListaSeleccionados},
        {"Ver la lista de documentos seleccionados", &TfGENEDOCE::VerListaSeleccionados},
        {"-", nullptr},
        {"Enviar la lista de documentos seleccionados por correo electrónico",
         &TfGENEDOCE::EnviarListaSeleccionados},
        {"Enviar el documento seleccionado por correo electrónico",
         &TfGENEDOCE::EnviarDocumentoSeleccionado}};
    for (const auto& [texto, accion] : entradas) {
        auto* item = new TMenuItem(Menu, QString::fromUtf8(texto));
        // The method pointer is copied into the lambda because the lambda outlives the loop and a
        // structured binding cannot portably be captured by its own name.
        if (accion)
            item->OnClick = [this, a = accion](QObject* s) { (this->*a)(s); };
        Menu->Items()->Add(item);
    }
}

// ---- Selection lists ----

QStringList& TfGENEDOCE::ListaPagina()
{
    // Returns the member itself and not a copy, so callers clear, refill or replace the selection
    // of the page on show. The other page's selection is untouched.
    return EnPrimeraPagina() ? ListaDocumentosSeleccionados : ListaDocumentosAdjuntosSeleccionados;
}

// Builds the line that the lists store and Parte takes apart again. On the first page it is
// "title|location". On the second, columns 0, 1 and 4 make "7|informe.pdf" out of "7", "informe"
// and "pdf". With no current row it is empty, which the callers read as nothing selected.
QString TfGENEDOCE::LineaSeleccionada() const
{
    if (EnPrimeraPagina()) {
        const QTreeWidgetItem* item = ListView1->currentItem();
        return item ? item->text(0) + QLatin1Char('|') + item->text(1) : QString();
    }
    const QTreeWidgetItem* item = ListView2->currentItem();
    return item ? item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('.') +
                      item->text(4)
                : QString();
}

void TfGENEDOCE::InicializarListaSeleccionados(QObject*)
{
    ListaPagina().clear();
}

void TfGENEDOCE::AgregarAListaSeleccionados(QObject*)
{
    AgregarOrdenado(ListaPagina(), LineaSeleccionada());
}

void TfGENEDOCE::VerListaSeleccionados(QObject*)
{
    // MantenimientoLista is a replaceable function that may be unset, and calling an empty
    // std::function would throw.
    if (!ModuloDatos || !ModuloDatos->MantenimientoLista)
        return;
    const QString parametros =
        EnPrimeraPagina()
            ? QStringLiteral("Titulo=Lista de Documentos Seleccionados\r\nFormato=0,0,530,0;\r\n"
                             "NumeroCampos=2\r\nDefinicionCampos=Titulo,ftString,125;Ubicacion,"
                             "ftString,255;\r\nModo=Consulta,Eliminar\r\n")
            : QStringLiteral("Titulo=Lista de Documentación Adjunta Seleccionadas\r\nFormato=0,0,"
                             "530,0;\r\nNumeroCampos=2\r\nDefinicionCampos=IdObjeto,ftString,40;"
                             "Nombre,ftString,255;\r\nModo=Consulta,Eliminar\r\n");
    // The list travels as text with one line per row, and the text that comes back replaces it
    // entirely, so rows deleted in that window disappear here.
    QStringList& lista = ListaPagina();
    const QString filas = ModuloDatos->MantenimientoLista(parametros, lista.join(QStringLiteral("\r\n")));
    lista.clear();
    // "\r\n" is tried before "\n", so no carriage return stays glued to a row. An empty answer
    // yields no rows and leaves the list empty.
    for (const QString& fila : filas.split(QRegularExpression(QStringLiteral("\r\n|\n")),
                                           Qt::SkipEmptyParts))
        AgregarOrdenado(lista, fila);
}

void TfGENEDOCE::EnviarListaSeleccionados(QObject*)
{
    EnviarDocumentosPorCorreo();
}

void TfGENEDOCE::EnviarDocumentoSeleccionado(QObject*)
{
    const QString linea = LineaSeleccionada();
    if (linea.isEmpty())
        return;
    // The sending reads the page's list and takes no argument, so the single document has to
    // become the whole list. Lines gathered before are dropped.
    ListaPagina() = QStringList{linea};
    EnviarDocumentosPorCorreo();
}

void TfGENEDOCE::pbMailing_EnviarEMailClick(QObject*)
{
    // The gathered list has priority. The current row is used only when the list is empty, and the
    // warning appears when there is neither.
    QStringList& lista = ListaPagina();
    if (lista.isEmpty()) {
        const QString linea = LineaSeleccionada();
        if (linea.isEmpty()) {
            MensajeAviso(EnPrimeraPagina() ? kSinDocumento : kSinAdjunto);
            return;
        }
        lista = QStringList{linea};
    }
    EnviarDocumentosPorCorreo();
}

// ---- Sending by e-mail ----

QString TfGENEDOCE::DireccionDestinatario()
{
    // Only the owners that have an address; the code is a bound value.
    if ((NombreTabla != QLatin1String("CLIENTE") && NombreTabla != QLatin1String("PROVEEDR")) ||
        !fGENEINIC || !fGENEINIC->Database)
        return kDireccionPorDefecto;
    // The key may have several parts joined by "|", and the owner's code is the first: "125|3"
    // gives "125".
    const QString codigo = ClaveTabla.section(QLatin1Char('|'), 0, 0);
    // A code that reads as a whole number is bound as a number and any other as text: "125" goes
    // as 125, "A12" as the string.
    bool numerico = false;
    const qlonglong numero = codigo.toLongLong(&numerico);
    // A table name cannot be a bound value, so it is joined to the statement. The check above has
    // already limited it to the two known names.
    const TSqlResult r = fGENEINIC->Database->Conexion().Execute(
        QStringLiteral("SELECT DirecCorreoElectronico FROM ") + NombreTabla +
            QStringLiteral(" WHERE Codigo = ?"),
        {numerico ? QVariant(numero) : QVariant(codigo)});
    // A failed query, an owner not found and a blank address all end up empty here, and so become
    // the default text.
    const QString direccion =
        r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString().trimmed() : QString();
    return direccion.isEmpty() ? kDireccionPorDefecto : direccion;
}

// Writes the stored attachment to a file in the private folder and returns the path that
// GetArchivoEnBLOBTAB gives. An empty result means there is no file, and the caller abandons the
// sending. The caller also has to delete the copy.
QString TfGENEDOCE::ExtraerAdjunto(const QString& IdObjeto, const QString& NombreArchivo)
{
    const QString carpeta = TModuloDatos::CarpetaPrivadaAdjuntos();
    if (carpeta.isEmpty() || !ModuloDatos)
        return {};
    const QString destino = QDir(carpeta).filePath(NombreArchivoSeguro(NombreArchivo));
    return ModuloDatos->GetArchivoEnBLOBTAB(NombreTabla, ClaveTabla, IdObjeto, destino);
}

// Works in three stages: it collects the files, subject and text from the page's list, settles the
// configuration and the address, and hands everything to the mail function. Linked documents are
// attached from where they lie, while attachments are first extracted to temporary files.
void TfGENEDOCE::EnviarDocumentosPorCorreo()
{
    if (!ModuloDatos)
        return;
    const bool enlaces = EnPrimeraPagina();
    // A reference to the member, so the clear at the end empties the selection that the window
    // keeps.
    QStringList& lista = ListaPagina();
    if (lista.isEmpty()) {
        MensajeAviso(enlaces ? kSinDocumento : kSinAdjunto);
        return;
    }
    // Only a lone line is refused outright. Among several, the lines that cannot travel are left
    // out of both the attachments and the text, and the rest are sent.
    if (enlaces && lista.size() == 1 && CuentaComoCarpeta(Parte(lista.first(), 1))) {
        MensajeAviso(QStringLiteral("¡No se puede enviar este tipo de documento!"));
        return;
    }
    QString direccion = DireccionDestinatario();

    QStringList archivos;
    QStringList temporales;
    // Temporary copies never outlive the sending, whatever ends it.
    struct TBorrado {
        // Held by reference, so files added to the list after this object is built are deleted
        // too. It is declared after temporales and therefore destroyed before it, while the list
        // still exists.
        QStringList& Archivos;
        ~TBorrado()
        {
            for (const QString& a : Archivos)
                QFile::remove(a);
        }
    } borrado{temporales};
    QString asunto;
    QString texto;
    if (enlaces) {
        // These paths are the user's own files. They go into archivos but never into temporales,
        // or the clean-up would delete the originals.
        for (const QString& linea : lista)
            if (!CuentaComoCarpeta(Parte(linea, 1)))
                archivos << Parte(linea, 1);
        if (lista.size() == 1) {
            const QString titulo = Parte(lista.first(), 0);
            const QString ubicacion = Parte(lista.first(), 1);
            asunto = titulo;
            texto = QFileInfo(ubicacion).isFile()
                        ? kVerAdjuntos
                        : QStringLiteral("La referencia siguiente puede ser de su interés: ") +
                              titulo + QStringLiteral(" (") + ubicacion + QLatin1Char(')');
        } else {
            asunto = kAsuntoVarios;
            texto = kTextoVarios;
            for (const QString& linea : lista) {
                const QString ubicacion = Parte(linea, 1);
                if (CuentaComoCarpeta(ubicacion))
                    continue;
                // One line per document, with the bare file name in place of the full path: "Plano
                // (plano.pdf)".
                texto += Parte(linea, 0) + QStringLiteral(" (") +
                         (QFileInfo(ubicacion).isFile() ? QFileInfo(ubicacion).fileName()
                                                        : ubicacion) +
                         QStringLiteral(")\r\n");
            }
        }
    } else {
        for (const QString& linea : lista) {
            const QString archivo = ExtraerAdjunto(Parte(linea, 0), Parte(linea, 1));
            // The first attachment that cannot be extracted stops the whole sending. The copies
            // already made are removed on return, and the selection is kept for another try.
            if (archivo.isEmpty()) {
                MensajeAviso(QStringLiteral("No se ha podido guardar el documento adjunto ") +
                             Parte(linea, 0));
                return;
            }
            archivos << archivo;
            temporales << archivo;
        }
        // A single attachment gives its file name as the subject. Several share the general
        // subject, and the text then lists each as "7 (informe.pdf)".
        asunto = lista.size() == 1 ? Parte(lista.first(), 1) : kAsuntoVarios;
        texto = lista.size() == 1 ? kVerAdjuntos : kTextoVarios;
        if (lista.size() > 1)
            for (const QString& linea : lista)
                texto += Parte(linea, 0) + QStringLiteral(" (") + Parte(linea, 1) +
                         QStringLiteral(")\r\n");
    }

    // Whether to ask for the address is decided on the configuration the message goes with.
    const QString configuracion = ModuloDatos->GetCfgCorreoElectronico(CodigoUsuarioActivo);
    // Only with this client is the user asked for the address, and leaving it empty cancels the
    // sending with the selection intact. With any other value the address found above is passed on
    // unchanged.
    if (TEnvioEMail::Valor(configuracion, QStringLiteral("ClienteSMTP")) == QLatin1String("Indy")) {
        MensajePeticion(QStringLiteral("Introduzca la dirección de correo electrónica del "
                                       "destinatario:"),
                        direccion);
        if (direccion.isEmpty())
            return;
    }
    // Every path is followed by "|", the last one included: "a.pdf|b.pdf|". With no files the
    // string is empty.
    QString adjuntos;
    for (const QString& a : archivos)
        adjuntos += a + QLatin1Char('|');
    QString error;
    try {
        bool enviado = false;
        // When this function is set it replaces the whole sending. Otherwise a TEnvioEMail is
        // built for this one message.
        if (ModuloDatos->EnviarEMailPreparado) {
            enviado = ModuloDatos->EnviarEMailPreparado(configuracion, direccion, asunto, texto,
                                                        adjuntos, error, {}, {});
        } else {
            TEnvioEMail envio;
            // Given as a function, so the parameter is read when the sender's name is asked for
            // and not here.
            envio.NombreRemitente = [] {
                return ModuloDatos->ParamGeneralTexto(QStringLiteral("RazonSocial"));
            };
            enviado = envio.EnviarEMail(configuracion, direccion, asunto, texto, adjuntos, error);
        }
        // A sending that returns false without an error text passes without a message.
        if (!enviado && !error.isEmpty())
            MensajeAviso(error);
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("No ha sido posible enviar el correo electrónico: ") +
                     QString::fromUtf8(e.what()));
    }
    // Reached once a sending has been attempted, whatever its result. The earlier returns skip it
    // and keep the selection.
    lista.clear();
}

// ---- Voice notes and files to add ----

void TfGENEDOCE::pbRecord_AudioClick(QObject*)
{
    // The caption may carry an addition in brackets, which is cut off for the question: "Adjuntos
    // (3)" becomes "Adjuntos".
    const QString pagina = (EnPrimeraPagina() ? PaginaDocumentacionElectronica
                                              : PaginaDocumentacionAdjunta)
                               ->Caption()
                               .section(QStringLiteral(" ("), 0, 0);
    // Starts as "NO", so the recording goes ahead only if the question changes the answer.
    QString respuesta = QStringLiteral("NO");
    MensajeConfirmacion(QStringLiteral("La grabación se adjuntará como ") + pagina +
                            QStringLiteral(". ¿Está conforme con esta opción?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("NO"))
        return;
    // The result is either the path of the recording or a text starting with "Error:". An empty
    // path and an error both end here with nothing added.
    const QString grabacion = GrabarAudio({});
    if (grabacion.isEmpty() || grabacion.startsWith(QLatin1String("Error:")))
        return;
    SelectItemON = false;
    // The path is passed under the name "FileName", the one ArchivoAAgregar looks up, and the
    // button goes as sender because ArchivoAAgregar chooses its branch by it.
    AgregarDocumento(pbRecord_Audio, QStringLiteral("FileName=") + grabacion);
    SelectItemON = true;
}

// Decides which file is to be added, according to the button pressed. An empty result means none:
// the user cancelled, the copy failed or the sender is neither of the two buttons.
QString TfGENEDOCE::ArchivoAAgregar(QObject* Sender, const QString& Parametros)
{
    // DialogoAbrirArchivo, when set, takes the place of Qt's dialog and gets the same title.
    if (Sender == pbAgregar)
        return DialogoAbrirArchivo ? DialogoAbrirArchivo(pbAgregar->toolTip())
                                   : QFileDialog::getOpenFileName(this, pbAgregar->toolTip());
    if (Sender != pbRecord_Audio || !ModuloDatos)
        return {};
    if (!EnPrimeraPagina())
        return TfGENEMDIA::ArchivoGrabacion();
    // A link needs a file that stays: the recording is copied where the user says.
    const QString grabacion = ValorParametro(QStringLiteral("FileName"), Parametros);
    const QString destino = ModuloDatos->ElegirArchivo(
        {}, QStringLiteral("Archivos de Audio (*.WAV)|*.WAV"),
        ConfiguracionInicio().CarpetaPrograma + QStringLiteral("MyAudio.wav"), true);
    if (destino.isEmpty())
        return {};
    // If the user picks the recording's own path there is nothing to copy, and removing the
    // destination first would destroy the recording.
    if (QFileInfo(grabacion).absoluteFilePath() != QFileInfo(destino).absoluteFilePath()) {
        // QFile::copy does not overwrite, so an existing destination has to go before the copy.
        QFile::remove(destino);
        QFile origen(grabacion);
        if (!origen.copy(destino)) {
            MensajeAviso(QStringLiteral("¡No ha sido posible copiar el archivo!. Motivo: ") +
                         origen.errorString());
            return {};
        }
    }
    return destino;
}
