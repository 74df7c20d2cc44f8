#pragma once
// "Listado de Documento de Mensaje EDI de Pedido de Cliente": each stored message of a range
// printed as a document with its lines, through a format of the type "Mensaje DELINS";
// optionally only the late and urgent lines, a late one showing the customer's backlog of its
// article. The message windows' print buttons open a new one on a message or an import's range.

#include "edi/messages/windows/TfODETListadoMensajes.h"

class TCheckBox;

class TfODETLDEL : public TfODETListadoMensajes
{
    Q_OBJECT
public:
    explicit TfODETLDEL(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Documento de Mensaje EDI de Pedido de Cliente"); }
    // The range a window that opens the listing hands over: read and emptied at creation.
    static QString& MensajeDesdeListado();
    static QString& MensajeHastaListado();

    TCheckBox* cbSoloAtrasos = nullptr;

protected:
    void Listar() override;
};
