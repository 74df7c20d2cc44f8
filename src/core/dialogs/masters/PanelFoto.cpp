/*
 * Shows, stores and removes one picture per record in the data module's blob storage.
 * MostrarRegistro must come first, because it sets the table and key that storing and deleting
 * use; with an empty key both return false. The file dialog and a drop both end in GuardarFoto,
 * which checks the file before anything is written.
 */
#include "core/dialogs/masters/PanelFoto.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>

namespace
{
const QString kIdFoto = QStringLiteral("Foto");
} // namespace

std::function<QString(const QString&, const QString&)> TPanelFoto::ElegirArchivo =
    [](const QString& Titulo, const QString& Filtro) {
        return QFileDialog::getOpenFileName(nullptr, Titulo, {}, Filtro);
    };

QString ComprobarArchivoFoto(const QString& Path, qint64 TamanoMaximo, const QStringList& Formatos)
{
    // The tests run from cheap to costly: existence, then size, then decoding, so an oversized
    // file is never loaded into memory.
    const QFileInfo info(Path);
    if (!info.isFile())
        return QStringLiteral("No se encuentra el archivo ") + Path;
    // A file of exactly the cap passes: with 8 MB, 8388608 bytes are accepted and 8388609 refused.
    // The message shows the cap in whole megabytes, rounded down.
    if (info.size() > TamanoMaximo)
        return QStringLiteral("La imagen %1 ocupa más de %2 MB y no se puede guardar")
            .arg(Path)
            .arg(TamanoMaximo / (1024 * 1024));
    QImageReader lector(Path);
    lector.setDecideFormatFromContent(true);
    // The format is the content's, whatever the file's name says.
    const QString formato = QString::fromLatin1(lector.format()).toLower();
    // read() decodes the whole image, so a truncated file with a good header can be refused too.
    // The names in Formatos must be lower case and as Qt gives them: a JPEG reports "jpeg",
    // whatever its extension.
    if (lector.read().isNull() || (!Formatos.isEmpty() && !Formatos.contains(formato)))
        return QStringLiteral("El archivo ") + Path + QStringLiteral(" no es una imagen válida");
    return {};
}

TPanelFoto::TPanelFoto(QWidget* parent)
    : TPanel(parent)
{
    SetName(QStringLiteral("PanelFoto"));
    setAcceptDrops(true);
    Foto = new TImage(this);
    Foto->SetName(QStringLiteral("Foto"));
    FijarAlign(Foto, alClient);
    MenuFoto = new TPopupMenu(this);
    auto* examinar = new TMenuItem(this, QStringLiteral("Examinar..."));
    examinar->SetName(QStringLiteral("Examinar1"));
    examinar->OnClick = [this](QObject* s) { Examinar1Click(s); };
    auto* borrar = new TMenuItem(this, QStringLiteral("&Borrar la Imágen"));
    borrar->SetName(QStringLiteral("BorrarImagen1"));
    borrar->OnClick = [this](QObject* s) { BorrarImagen1Click(s); };
    MenuFoto->Items()->Add(examinar);
    MenuFoto->Items()->Add(borrar);
    MenuFoto->AsignarA(Foto);
}

void TPanelFoto::MostrarRegistro(const QString& NombreTabla, const QString& ClaveTabla)
{
    m_tabla = NombreTabla;
    m_clave = ClaveTabla;
    // Cleared before loading, so that a record with no key does not keep showing the previous
    // record's photo.
    Foto->SetPicture(QPixmap());
    if (ModuloDatos && !ClaveTabla.isEmpty())
        ModuloDatos->GetFotoEnBLOBTAB(NombreTabla, ClaveTabla, kIdFoto, Foto);
}

bool TPanelFoto::GuardarFoto(const QString& Path)
{
    if (!ModuloDatos || m_clave.isEmpty())
        return false;
    const QString motivo = ComprobarArchivoFoto(Path, TamanoMaximo, FormatosAdmitidos);
    if (!motivo.isEmpty()) {
        MensajeAviso(motivo);
        return false;
    }
    // The control changes after the store has succeeded; on failure it goes on showing the earlier
    // picture.
    if (!ModuloDatos->SetArchivoEnBLOBTAB(m_tabla, m_clave, kIdFoto, QStringLiteral("Imagen"),
                                          Path))
        return false;
    Foto->LoadFromFile(Path);
    return true;
}

bool TPanelFoto::BorrarFoto()
{
    if (!ModuloDatos || m_clave.isEmpty())
        return false;
    Foto->SetPicture(QPixmap());
    return ModuloDatos->EliminarArchivoEnBLOBTAB(m_tabla, m_clave, kIdFoto);
}

void TPanelFoto::Examinar1Click(QObject*)
{
    const QString archivo =
        ElegirArchivo(QStringLiteral("Examinar archivos de imagen"),
                      QStringLiteral("Archivos de Imagen (*.BMP *.JPG *.JPEG *.PNG *.bmp *.jpg "
                                     "*.jpeg *.png)"));
    if (!archivo.isEmpty())
        GuardarFoto(archivo);
}

void TPanelFoto::BorrarImagen1Click(QObject*)
{
    BorrarFoto();
}

void TPanelFoto::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag with URLs is accepted here; the file itself is examined on the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TPanelFoto::dropEvent(QDropEvent* event)
{
    // The first file of the drop; paths of any length.
    const QList<QUrl> urls = event->mimeData()->urls();
    // A web address dragged from a browser is not a local file and is ignored without a message.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    GuardarFoto(urls.first().toLocalFile());
}
