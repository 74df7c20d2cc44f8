// Pictures of records kept in the attachment store (BLOBTAB) and shown in image controls.
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/ControlesDatos.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <stdexcept>


// ---- Pictures of records ("Foto") ----

namespace
{

// The attachment store knows a record's table by its bare name (see TModuloDatosAdjuntos.cpp).
QString TablaSinPrefijo(const QString& nombre)
{
    return nombre.section(QLatin1Char('.'), -1);
}

const QString kCondicionClave =
    QStringLiteral(" WHERE NombreTabla = ? AND ClaveTabla = ? AND IdObjeto = ?");

// The bytes of a picture file, read before anything stored is touched.
QByteArray LeerArchivoFoto(const QString& Path)
{
    QFile archivo(Path);
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            (QStringLiteral("No se puede leer el archivo ") + Path).toStdString());
    return archivo.readAll();
}

// The picture in the data-aware image's own format, as the control stores what it shows.
QByteArray FormatoPropioImagen(const QByteArray& contenido, const QString& Path)
{
    const QImage imagen = QImage::fromData(contenido);
    if (imagen.isNull())
        throw std::runtime_error(
            (QStringLiteral("El archivo no es una imagen: ") + Path).toStdString());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return png;
}

void MostrarFoto(QObject* Foto, const QByteArray& contenido)
{
    QPixmap imagen;
    imagen.loadFromData(contenido);
    if (auto* plana = qobject_cast<TImage*>(Foto))
        plana->SetPicture(imagen);
    else if (auto* etiqueta = qobject_cast<QLabel*>(Foto))
        etiqueta->setPixmap(imagen);
}

// Appends, posts and deletes through a keyed table's own operations when the dataset is one.
class TEdicionAdjuntos
{
public:
    explicit TEdicionAdjuntos(TDataSet* ds)
        : m_ds(ds)
    {
        m_tabla = TablaDeDataSet(ds);
    }
    void BorrarPrimera()
    {
        if (m_ds->IsEmpty())
            return;
        m_tabla ? m_tabla->First() : m_ds->First();
        m_tabla ? m_tabla->Delete() : m_ds->Delete();
    }
    void Append() { m_tabla ? m_tabla->Append() : m_ds->Append(); }
    void Post() { m_tabla ? m_tabla->Post() : m_ds->Post(); }
    void Cancel() { m_ds->Cancel(); }
    void Asignar(const char* campo, const QVariant& valor)
    {
        m_ds->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    }

private:
    TDataSet* m_ds;
    TXOQTable* m_tabla = nullptr;
};

} // namespace

void TModuloDatos::SetFotoEnBLOBTAB(TDataSet* Tabla, TDataSet* Blobtab, QObject* Foto,
                                    const QString& Path)
{
    if (Tabla == nullptr || Blobtab == nullptr)
        return;
    QString tabla;
    if (TXOQTable* t = TablaDeDataSet(Tabla))
        tabla = t->TableName();
    else if (auto* q = dynamic_cast<TADOQuery*>(Tabla))
        tabla = TablaSentenciaSQL(q->SQL().Text());
    if (tabla.isEmpty())
        return;
    QStringList valores;
    for (const QString& campo : CamposIndice(tabla, {}))
        valores << Tabla->FieldByName(campo)->AsString();
    const QString clave = valores.join(QLatin1Char('|'));
    // The new picture is read first: a file that cannot be read leaves the old one stored.
    QByteArray contenido;
    if (!Path.isEmpty()) {
        contenido = LeerArchivoFoto(Path);
        if (qobject_cast<TDBImage*>(Foto))
            contenido = FormatoPropioImagen(contenido, Path);
    }
    TEdicionAdjuntos adjuntos(Blobtab);
    adjuntos.BorrarPrimera();
    if (!Path.isEmpty()) {
        adjuntos.Append();
        try {
            adjuntos.Asignar("NombreTabla", TablaSinPrefijo(tabla));
            adjuntos.Asignar("ClaveTabla", clave);
            adjuntos.Asignar("IdObjeto", QStringLiteral("Foto"));
            adjuntos.Asignar("TipoObjeto", QStringLiteral("Imagen"));
            adjuntos.Asignar("Objeto", contenido);
            adjuntos.Post();
        } catch (...) {
            adjuntos.Cancel();
            throw;
        }
        if (!qobject_cast<TDBImage*>(Foto))
            MostrarFoto(Foto, contenido);
    }
    EjecutarConValores(QStringLiteral("UPDATE BLOBTAB SET NombreTabla = NombreTabla") +
                           kCondicionClave,
                       {TablaSinPrefijo(tabla), clave, QStringLiteral("Foto")});
}

void TModuloDatos::SetFotoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                    QObject* Foto, const QString& Path)
{
    if (Path.isEmpty()) {
        EliminarArchivoEnBLOBTAB(NombreTabla, ClaveTabla, QStringLiteral("Foto"));
        return;
    }
    const QByteArray contenido = LeerArchivoFoto(Path);
    if (SetArchivoEnBLOBTAB(NombreTabla, ClaveTabla, QStringLiteral("Foto"),
                            QStringLiteral("Imagen"), Path))
        MostrarFoto(Foto, contenido);
}

void TModuloDatos::SetFotoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                    QObject* Foto, const char* Buffer)
{
    // A path buffer of the old interface: at most 260 characters, ended by a zero.
    const QString path = Buffer ? QString::fromLocal8Bit(Buffer, qstrnlen(Buffer, 260)) : QString();
    SetFotoEnBLOBTAB(NombreTabla, ClaveTabla, Foto, path);
}

void TModuloDatos::GetFotoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                    const QString& IdObjeto, TImage* Imagen)
{
    if (Imagen == nullptr)
        return;
    Imagen->SetPicture(QPixmap());
    const QString archivo = GetArchivoEnBLOBTAB(NombreTabla, ClaveTabla, IdObjeto);
    if (archivo.isEmpty())
        return;
    // The reader knows the picture by its content; the named formats are the fall-back.
    bool cargada = Imagen->LoadFromFile(archivo);
    for (const char* formato : {"BMP", "JPG", "PNG"}) {
        QImage imagen;
        if (!cargada && imagen.load(archivo, formato)) {
            Imagen->SetPicture(QPixmap::fromImage(imagen));
            cargada = true;
        }
    }
    QFile::remove(archivo);
}
