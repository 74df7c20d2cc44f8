#pragma once
// "Listado Comparativo de Mensajes EDI con Pedidos de Cliente": each line of the stored messages
// of a range, due within a delivery range, beside the quantity the customer's pending orders
// hold for its day, with the pending order lines due between its delivery dates and, when asked,
// those of the articles the message does not bring; through a format of the type
// "Mensaje DELINS C". The message windows' print buttons open a new one on a message and its date.

#include "edi/messages/windows/TfODETListadoMensajes.h"

#include <QDateTime>

class TCheckBox;

class TfODETLDCP : public TfODETListadoMensajes
{
    Q_OBJECT
public:
    explicit TfODETLDCP(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado Comparativo de Mensajes EDI con Pedidos de Cliente"); }
    // The range a window that opens the listing hands over (read and emptied at creation), and
    // the message date the delivery range is proposed from (read, and kept).
    static QString& MensajeDesdeComparativo();
    static QString& MensajeHastaComparativo();
    static QDateTime& FechaMensajeComparativo();

    TEdit* DesdeFechaEntrega = nullptr;
    TEdit* HastaFechaEntrega = nullptr;
    TCheckBox* pbArticulosQueNoVienen = nullptr;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    void ProponerEntregas(const QDate& Fecha);
};
