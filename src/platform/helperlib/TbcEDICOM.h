#pragma once
// Exchange with the EDI provider EDICOM. The provider's web service is not reachable from this
// library: every operation answers its failure form with the reason, so callers show it.

#include "platform/helperlib/TbcComponente.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

struct TDocumentoEDICOM {
    QString Id;
    QDate Fecha;
    QTime Hora;
    QString Buzon; // addressee mailbox
    QString Remitente; // sender's address
    qint64 Tamanio = 0;
    QString Referencia;
};

class TbcEDICOM : public TbcComponente
{
public:
    using TbcComponente::TbcComponente;

    QList<TDocumentoEDICOM> ObtenerListaDocumentos(const QString& urlServicio,
                                                   const QString& usuario,
                                                   const QString& claveAcceso,
                                                   const QString& Dominio, const QString& esquema,
                                                   QString& msgError);
    // A text containing "Error:" reports a failure.
    QString EnviarDocumento(const QString& urlServicio, const QString& usuario,
                            const QString& claveAcceso, const QString& Dominio,
                            const QString& esquema, const QString& pathDocumento,
                            const QString& destino, const QString& Referencia,
                            const QString& nombreFichero);
    // Empty on success, else the reason.
    QString DescargarDocumento(const QString& urlServicio, const QString& usuario,
                               const QString& claveAcceso, const QString& Dominio,
                               const QString& esquema, const QString& pathDocumento,
                               const QString& Referencia);
    QString ConfirmarDocumento(const QString& urlServicio, const QString& usuario,
                               const QString& claveAcceso, const QString& Dominio,
                               const QString& Id);
    QString RechazarDocumento(const QString& urlServicio, const QString& usuario,
                              const QString& claveAcceso, const QString& Dominio, const QString& Id,
                              const QString& motivo);

    static QString MotivoNoDisponible();
};
