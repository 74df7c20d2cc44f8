#pragma once
// The photo of a master record (agents, account managers): `Foto` shows the stored picture of
// the record; a file dropped on the panel, or chosen with "Examinar...", becomes its photo and
// "&Borrar la Imágen" removes it. A file is stored only when it is a picture that can be read
// and no larger than the cap; otherwise a message says why and nothing changes.

#include "platform/ui/Controles.h"

#include <QStringList>

#include <functional>

class TPanelFoto : public TPanel
{
    Q_OBJECT
public:
    explicit TPanelFoto(QWidget* parent = nullptr);

    TImage* Foto = nullptr;
    TPopupMenu* MenuFoto = nullptr;

    static constexpr qint64 kTamanoMaximo = 8 * 1024 * 1024;
    // The cap of a stored picture, and the formats taken as read from the file's content
    // ("bmp", "jpeg", "png"...; empty: any picture that can be read).
    qint64 TamanoMaximo = kTamanoMaximo;
    QStringList FormatosAdmitidos;

    // The record whose photo the panel shows (logical table name and key text, several key
    // fields joined with "|"); loads its stored photo.
    void MostrarRegistro(const QString& NombreTabla, const QString& ClaveTabla);
    // Stores a file as the photo of the record; false (after a message) when it is refused.
    bool GuardarFoto(const QString& Path);
    // Removes the stored photo and clears the control.
    bool BorrarFoto();

    Q_INVOKABLE void Examinar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void BorrarImagen1Click(QObject* Sender = nullptr);

    // The open dialog (title, filter) -> the chosen file, empty when cancelled. Tests replace
    // it.
    static std::function<QString(const QString& Titulo, const QString& Filtro)> ElegirArchivo;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString m_tabla;
    QString m_clave;
};

// Why a file cannot be a photo ("" when it can): missing, too large, not a readable picture,
// or (Formatos given) a picture whose content is of none of those formats.
QString ComprobarArchivoFoto(const QString& Path, qint64 TamanoMaximo = TPanelFoto::kTamanoMaximo,
                             const QStringList& Formatos = {});
