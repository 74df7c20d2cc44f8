// The file of an outgoing EDI message and its LOGEDI row, saved together.
#include "edi/messages/PlantillaSalidaEDI.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/Numeracion.h"
#include "platform/db/SqlConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
void Paso(const char* Nombre)
{
    if (PasoGuardadoEDI())
        PasoGuardadoEDI()(Nombre);
}
} // namespace

std::function<void(const char* Paso)>& PasoGuardadoEDI()
{
    static std::function<void(const char*)> paso;
    return paso;
}

QString GuardarMensajeEDI(TXOQDatabase* Database, const TLineasSalidaEDI& Lineas, const QString& PathArchivo,
                          bool IncluirCRLF, bool RegistrarLOGEDI, const QString& TipoDocumento,
                          qint64 NumeroDocumento, const QDateTime& Ahora)
{
    // The file stays under its temporary name until the row is in; a failure before the
    // commit removes it, and the row goes with the rolled-back transaction.
    QSaveFile archivo(PathArchivo);
    archivo.setDirectWriteFallback(false);
    const QString ruta = QFileInfo(PathArchivo).absoluteFilePath();
    bool puesto = false; // the file is in place, the row not yet committed
    const auto fallo = [](TTransaccion& t) {
        t.Fallar();
        return kErrorGrabarMensajeEDI;
    };
    try {
        TTransaccion t(Database);
        Paso("archivo");
        const QByteArray bytes = BytesMensajeEDI(Lineas, IncluirCRLF);
        if (PathArchivo.trimmed().isEmpty() || QFileInfo(PathArchivo).isDir() || !archivo.open(QIODevice::WriteOnly) ||
            archivo.write(bytes) != bytes.size())
            return fallo(t);
        if (RegistrarLOGEDI) {
            Paso("registro");
            TSqlConnection& c = Database->Conexion();
            const auto r = TNumeracion(c).InsertarSiguiente(
                QStringLiteral("LOGEDI"), QStringLiteral("Id"),
                [&](qint64 Id) {
                    return c.Execute(QStringLiteral("INSERT INTO LOGEDI (Id, TipoDocumento, NumeroDocumento, Situacion, "
                                                    "Fecha, Hora) VALUES (?, ?, ?, ?, ?, ?)"),
                                     {Id, TipoDocumento, NumeroDocumento, QStringLiteral("Generado"),
                                      QDateTime(Ahora.date(), QTime(0, 0)), Ahora});
                },
                10);
            if (!r.Ok())
                return fallo(t);
        }
        Paso("renombrado");
        if (!archivo.commit())
            return fallo(t);
        puesto = true;
        if (!t.Confirmar()) {
            QFile::remove(ruta);
            return kErrorGrabarMensajeEDI;
        }
    } catch (const std::exception&) {
        if (puesto)
            QFile::remove(ruta);
        return kErrorGrabarMensajeEDI;
    }
    return {};
}
