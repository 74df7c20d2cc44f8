/*
 * Answers each EDICOM operation at once with one fixed failure text, ignoring the connection and
 * document parameters. The text comes from a single function and reaches the caller as the return
 * value or, for the list, through the message argument.
 */
#include "platform/helperlib/TbcEDICOM.h"

QString TbcEDICOM::MotivoNoDisponible()
{
    // Keep "Error:" in this text if it is reworded: EnviarDocumento's callers recognise a failure
    // by it.
    return QStringLiteral("Error: el intercambio con EDICOM no está disponible en esta "
                          "instalación.");
}

QList<TDocumentoEDICOM> TbcEDICOM::ObtenerListaDocumentos(const QString&, const QString&,
                                                          const QString&, const QString&,
                                                          const QString&, QString& msgError)
{
    // The empty list alone would look like a mailbox without documents; the message tells them
    // apart.
    msgError = MotivoNoDisponible();
    return {};
}

QString TbcEDICOM::EnviarDocumento(const QString&, const QString&, const QString&, const QString&,
                                   const QString&, const QString&, const QString&, const QString&,
                                   const QString&)
{
    return MotivoNoDisponible();
}

QString TbcEDICOM::DescargarDocumento(const QString&, const QString&, const QString&,
                                      const QString&, const QString&, const QString&,
                                      const QString&)
{
    return MotivoNoDisponible();
}

QString TbcEDICOM::ConfirmarDocumento(const QString&, const QString&, const QString&,
                                      const QString&, const QString&)
{
    return MotivoNoDisponible();
}

QString TbcEDICOM::RechazarDocumento(const QString&, const QString&, const QString&, const QString&,
                                     const QString&, const QString&)
{
    return MotivoNoDisponible();
}
