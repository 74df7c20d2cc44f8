#pragma once
// The reader of NexMart order files for the EDI module: the preview of a file's messages and
// their import into the message store (DELINS, LDELINS), by the configuration's template. Each
// message is stored in one transaction: a header or line that cannot be written leaves nothing
// of that message, and the next one follows.

#include <QDateTime>
#include <QString>

#include <functional>

class TMDAlmacen;
class TMDOdette;
struct TCabeceraMensajeEDI;
struct TLectorMensajesEDI;

inline const QString kSinMensajeNexMart =
    QStringLiteral("¡ No se ha generado ningún mensaje (Cantidades = 0 y Fecha Entrega = 0)!");

class TLectorNexMart
{
public:
    explicit TLectorNexMart(TMDOdette* Odette);
    ~TLectorNexMart();
    TLectorNexMart(const TLectorNexMart&) = delete;
    TLectorNexMart& operator=(const TLectorNexMart&) = delete;

    // The numbers and dates of the file's messages (one a line), the format, the supplier code
    // and the customer of the supplier code and unloading point, or the warning naming both.
    void MostrarMensajeNexMart(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                               TCabeceraMensajeEDI& Cabecera);
    // Stores the file's messages for the customer: the numbers used (one a line), "" after the
    // notice that nothing was generated.
    QString ImportarMensajeNexMart(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                                   const QString& CodigoCliente);
    // One position of a message, its header first when the message has none ("Pedido
    // Cerrado"): the article by the first of the EAN, the customer's and the own code the
    // customer's codes resolve (else a warning and none), the customer's alternative code when
    // the file gives none, the delivery address whose code or operational point is the
    // unloading point. False after "Error grabando la linea <l> del mensaje <n>".
    bool GrabarLineaDELINSNexMart(const QString& NombreFicheroMensaje, const QString& NumeroMensaje,
                                  const QString& CodigoCliente, const QString& FechaMensaje,
                                  const QString& FormatoMensaje, const QString& PuntoDescarga,
                                  const QString& SuPedido, const QString& CodigoArticulo,
                                  const QString& CodigoAlternativo, const QString& CodigoEAN, double Cantidad,
                                  double Precio, double Dto1, double Dto2, double Dto3,
                                  const QDateTime& FechaEntrega, const QString& DescripcionAmpliada);

    // Told each step of storing a line ("linea" before its row is written); a step that raises
    // abandons the message being stored (tests inject failures this way).
    std::function<void(const char* Paso)> Paso;

    // The reader the EDI module uses for NexMart files, on the module of the running company.
    static void Instalar(TLectorMensajesEDI& Lector);

private:
    TMDAlmacen& Almacen();
    bool LeerFichero(const QString& CodigoConfiguracionEDI, const QString& NombreFicheroMensaje,
                     struct TLecturaNexMart& Lectura);

    TMDOdette* m_odette;
    TMDAlmacen* m_almacen = nullptr;
};
