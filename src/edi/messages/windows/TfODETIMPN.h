#pragma once
// "Importación de Mensajes NexMart de Pedidos de Cliente": the order import window for the
// files of the NexMart mailbox. "&Descargar" fetches the mailbox's order files into the
// received-messages folder; the list shows the files waiting there, one is opened from it,
// previewed, imported (only NexMart files) and, once it stored a message, moved to the processed
// folder, so that it leaves the list.

#include "edi/messages/windows/TfODETIMPE.h"

class QListWidget;

class TfODETIMPN : public TfODETIMPE
{
    Q_OBJECT
public:
    explicit TfODETIMPN(QWidget* parent = nullptr);

    QPushButton* pbDownload = nullptr;
    QListWidget* ListBox1 = nullptr;

public slots:
    void pbDownloadClick();
    // Opens the list's selected file (nothing without a selection).
    void pbExaminar_CarpetaMensajesRecibidosClick() override;
    void pbImportarClick() override;

protected:
    bool ImportacionPosible(const TCabeceraMensajeEDI& Cabecera) const override;
    QString TextoCelda(const QString& Columna, const QVariant& Valor) const override;

private:
    void ListarFicherosPendientes();
    QString CarpetaRecibidos();
};
