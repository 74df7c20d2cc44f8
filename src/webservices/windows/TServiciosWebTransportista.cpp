#include "webservices/windows/TServiciosWebTransportista.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "print/SalidasImpreso.h"
#include "webservices/TMDServiciosWeb.h"

#include <QFileInfo>

QString TServiciosWebTransportista::EnviarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                                  const QString& CfgEtiqueta, double TotalAlbaran)
{
    return m_modulo.EnviarExpedicionTransportista(NumeroAlbaran, CodigoTransporte, TotalAlbaran, CfgEtiqueta);
}

QString TServiciosWebTransportista::EliminarExpedicionTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                                    const QString& IdEnvio)
{
    return m_modulo.EliminarExpedicionTransportista(NumeroAlbaran, CodigoTransporte, IdEnvio);
}

QString TServiciosWebTransportista::ObtenerServiciosTransportista(int NumeroAlbaran, int CodigoTransporte,
                                                                  const QString& CfgEtiqueta, double TotalAlbaran)
{
    return m_modulo.ObtenerServiciosTransportista(NumeroAlbaran, CodigoTransporte, TotalAlbaran, CfgEtiqueta);
}

QString TServiciosWebTransportista::ImprimirEtiquetaPDF(const QString& Archivo, const QString& Impresora)
{
    if (!QFileInfo::exists(Archivo))
        return QStringLiteral("No existe el archivo ") + Archivo;
    if (!fGENEINIC)
        return QStringLiteral("No se puede imprimir la etiqueta: el programa no está iniciado.");
    fGENEINIC->ImprimirPDF(Archivo, Impresora);
    return {};
}

QString TServiciosWebTransportista::ImprimirEtiquetaTexto(const QString& Texto, const QString& Impresora)
{
    return ImprimirTextoCrudo(Texto.toLatin1(), Impresora);
}

QString TServiciosWebTransportista::ImprimirTextoCrudo(const QByteArray& Texto, const QString& Impresora)
{
    auto destino = TDestinoCrudo::Crear(Impresora, QStringLiteral("Etiqueta"));
    QString motivo;
    if (!destino)
        motivo = QStringLiteral("No se puede abrir la impresora ") + Impresora;
    else if (!destino->Enviar(Texto) || !destino->Terminar())
        motivo = destino->Error;
    if (!motivo.isEmpty())
        MensajeAviso(QStringLiteral("¡Error Imprimiendo!. Motivo: ") + motivo);
    return {};
}
