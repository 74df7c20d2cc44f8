#include "edi/messages/windows/TfODETListadoMensajes.h"
#include "edi/messages/windows/VentanasEDI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/data/components/TXOQDatabase.h"
#include "edi/messages/ListadosMensajesEDI.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "stock/TablasListado.h"

#include <QApplication>

TfODETListadoMensajes::TfODETListadoMensajes(QWidget* parent, const QString& Nombre, const QString& Titulo,
                                             const QString& TipoImpreso)
    : TfListadoSeleccion(parent, Nombre, Titulo)
{
    CrearFormatoImpreso();
    Rango()(DesdeNumeroMensaje, "DesdeNumeroMensaje", QStringLiteral("Desde Nº Mensaje"), QString(), 30);
    Rango()(HastaNumeroMensaje, "HastaNumeroMensaje", QStringLiteral("Hasta"), QString(20, QLatin1Char('z')), 30);
    CargarFormatos(&Odette().Conexion(), TipoImpreso);
}

TMDOdette& TfODETListadoMensajes::Odette()
{
    return ModuloOdetteVentana(this, m_propio);
}

void TfODETListadoMensajes::Estado(const QString& Texto)
{
    if (StatusBar1)
        StatusBar1->SetSimpleText(Texto);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfODETListadoMensajes::ListarMensajes(const TTablas& Tablas, const TReunir& Reunir)
{
    QList<TMensajeListadoEDI> mensajes;
    QString error;
    // The range asked for is the one looked at: none of its messages, nothing to list.
    if (!Reunir(DesdeNumeroMensaje->Text(), HastaNumeroMensaje->Text(), mensajes, error)) {
        MensajeAviso(error);
        return;
    }
    if (mensajes.isEmpty()) {
        MensajeInformacion(QStringLiteral("No existen datos para listar."));
        return;
    }
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido());
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablasListado tablas(ConservarTemporales);
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), Tablas.Cabecera);
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), Tablas.Lineas);
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    QList<QVariantMap> cabeceras, lineas;
    for (const TMensajeListadoEDI& m : std::as_const(mensajes)) {
        cabeceras << m.Cabecera;
        lineas << m.Lineas;
    }
    if (!GrabarTablaListado(general, m_cabecera, Tablas.ColumnasCabecera, cabeceras, error) ||
        !GrabarTablaListado(general, m_lineas, Tablas.ColumnasLineas, lineas, error)) {
        MensajeAviso(error);
        return;
    }
    ImprimirListado(ImpresoraIncondicional,
                    {m_cabecera, m_lineas, QStringLiteral("NumeroMensaje;Linea"), QStringLiteral("NumeroMensaje")});
}
