/*
 * Carries the run shared by the message listings. A callback from the subclass gathers the
 * messages, their headers and lines go into two temporary tables of the general database, and the
 * print step ties those tables together by message number. A gathering that fails, an empty result
 * or a failed write ends the run with a notice before anything is printed.
 */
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

#include <vector>

TfODETListadoMensajes::TfODETListadoMensajes(QWidget* parent, const QString& Nombre, const QString& Titulo,
                                             const QString& TipoImpreso)
    : TfListadoSeleccion(parent, Nombre, Titulo)
{
    CrearFormatoImpreso();
    Rango()(DesdeNumeroMensaje, "DesdeNumeroMensaje", QStringLiteral("Desde Nº Mensaje"), QString(), 30);
    // Message numbers are text, so the upper limit is a text that sorts high and not a large
    // number.
    Rango()(HastaNumeroMensaje, "HastaNumeroMensaje", QStringLiteral("Hasta"), QString(20, QLatin1Char('z')), 30);
    CargarFormatos(&Odette().Conexion(), TipoImpreso);
}

TMDOdette& TfODETListadoMensajes::Odette()
{
    return ModuloOdetteVentana(this, m_propio);
}

void TfODETListadoMensajes::Estado(const QString& Texto)
{
    // The status bar is tested because progress can be reported without one. User input is held
    // back while events are processed, so a second click cannot start another run inside this one,
    // yet the window can still repaint.
    if (StatusBar1)
        StatusBar1->SetSimpleText(Texto);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TfODETListadoMensajes::TTablas TfODETListadoMensajes::TablasMensajes(const char* Entero,
                                                                    std::initializer_list<TColumnaTablaListado> Finales)
{
    const std::vector<TColumnaTablaListado> cabecera{
        {"NumeroMensaje", "ftString", 35}, {"NumeroCopias", Entero, 0},       {"FechaMensaje", "ftDateTime", 0},
        {"CodigoCliente", "ftInteger", 0}, {"Nombre", "ftString", 40},        {"RazonSocial", "ftString", 100},
        {"Direccion", "ftString", 40},     {"CodigoPostal", "ftString", 20},  {"Poblacion", "ftString", 40},
        {"Provincia", "ftString", 40},     {"Pais", "ftString", 40},          {"Membrete", "ftMemo", 10},
        {"CIF", "ftString", 30}};
    // Not const, because the columns particular to one listing are added at the end before the
    // declaration is made. A line carries its message number as well as its own, since line
    // numbers can repeat from one message to another.
    std::vector<TColumnaTablaListado> lineas{
        {"NumeroMensaje", "ftString", 35},       {"Linea", Entero, 0},
        {"SuPedido", "ftString", 30},            {"CodigoAlternativo", "ftString", 30},
        {"CodigoArticulo", "ftString", 30},      {"Descripcion", "ftString", 40},
        {"Cantidad", "ftFloat", 0},              {"FechaEntrega", "ftDateTime", 0},
        {"UltimoAlbaran", "ftInteger", 0},       {"FechaUltimoAlbaran", "ftDateTime", 0},
        {"CantidadUltimoAlbaran", "ftFloat", 0}, {"TipoEntrega", "ftString", 30},
        {"SituacionPrograma", "ftString", 30},   {"CantidadAtraso", "ftFloat", 0},
        {"CodigoDireccionEnvio", "ftString", 10}};
    lineas.insert(lineas.end(), Finales.begin(), Finales.end());
    // Declarations and column lists come from the same arrays, so a column added above reaches
    // both the table and the rows written into it.
    return {DeclaracionTablaListado("Tabla Temporal", cabecera.data(), cabecera.size(), 1, "NumeroMensaje"),
            DeclaracionTablaListado("Tabla Temporal 1", lineas.data(), lineas.size(), 2, "NumeroMensaje;Linea"),
            ColumnasListaTabla(cabecera.data(), cabecera.size()), ColumnasListaTabla(lineas.data(), lineas.size())};
}

void TfODETListadoMensajes::ListarMensajes(const TTablas& Tablas, const TReunir& Reunir)
{
    QList<TMensajeListadoEDI> mensajes;
    TListadosMensajesEDI listados(Odette().Conexion());
    listados.Estado = [this](const QString& t) { Estado(t); };
    // The range asked for is the one looked at: none of its messages, nothing to list.
    if (!Reunir(listados, DesdeNumeroMensaje->Text(), HastaNumeroMensaje->Text(), mensajes)) {
        MensajeAviso(listados.Error());
        return;
    }
    if (mensajes.isEmpty()) {
        MensajeInformacion(QStringLiteral("No existen datos para listar."));
        return;
    }
    // The temporary tables are created in the general database; without it the run ends here with
    // no notice.
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido());
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // This object stays in scope until the method returns, so writing and printing both happen
    // during its life. The flag decides whether the tables outlast the run.
    TTablasListado tablas(ConservarTemporales);
    // The physical names go into members so that TablaCabecera() and TablaLineas() can still give
    // them after the run. An empty name stands for a table that could not be created.
    m_cabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), Tablas.Cabecera);
    m_lineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), Tablas.Lineas);
    if (m_cabecera.isEmpty() || m_lineas.isEmpty())
        return;
    QString error;
    QList<QVariantMap> cabeceras, lineas;
    // The lines of the messages end up in one flat list. Two messages with 3 and 2 lines give 2
    // headers and 5 lines, and only the message number tells which lines belong to which header.
    for (const TMensajeListadoEDI& m : std::as_const(mensajes)) {
        cabeceras << m.Cabecera;
        lineas << m.Lineas;
    }
    // The lines are written only once the headers went in, so error holds the text of whichever
    // write failed.
    if (!GrabarTablaListado(general, m_cabecera, Tablas.ColumnasCabecera, cabeceras, error) ||
        !GrabarTablaListado(general, m_lineas, Tablas.ColumnasLineas, lineas, error)) {
        MensajeAviso(error);
        return;
    }
    ImprimirListado(ImpresoraIncondicional,
                    {m_cabecera, m_lineas, QStringLiteral("NumeroMensaje;Linea"), QStringLiteral("NumeroMensaje")});
}
