#include "edi/messages/windows/TfODETLDEL.h"

#include "edi/messages/ListadosMensajesEDI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/ui/Controles.h"
#include "stock/TablasListado.h"

namespace
{
const TColumnaTablaListado kCabeceraDocumento[] = {
    {"NumeroMensaje", "ftString", 35}, {"NumeroCopias", "ftSmallint", 0}, {"FechaMensaje", "ftDateTime", 0},
    {"CodigoCliente", "ftInteger", 0}, {"Nombre", "ftString", 40},        {"RazonSocial", "ftString", 100},
    {"Direccion", "ftString", 40},     {"CodigoPostal", "ftString", 20},  {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},     {"Pais", "ftString", 40},          {"Membrete", "ftMemo", 10},
    {"CIF", "ftString", 30}};
const TColumnaTablaListado kLineasDocumento[] = {
    {"NumeroMensaje", "ftString", 35},       {"Linea", "ftSmallint", 0},
    {"SuPedido", "ftString", 30},            {"CodigoAlternativo", "ftString", 30},
    {"CodigoArticulo", "ftString", 30},      {"Descripcion", "ftString", 40},
    {"Cantidad", "ftFloat", 0},              {"FechaEntrega", "ftDateTime", 0},
    {"UltimoAlbaran", "ftInteger", 0},       {"FechaUltimoAlbaran", "ftDateTime", 0},
    {"CantidadUltimoAlbaran", "ftFloat", 0}, {"TipoEntrega", "ftString", 30},
    {"SituacionPrograma", "ftString", 30},   {"CantidadAtraso", "ftFloat", 0},
    {"CodigoDireccionEnvio", "ftString", 10}, {"Precio", "ftFloat", 0},
    {"Dto1", "ftFloat", 0},                  {"Dto2", "ftFloat", 0},
    {"Dto3", "ftFloat", 0}};
} // namespace

QString& TfODETLDEL::MensajeDesdeListado()
{
    static QString v;
    return v;
}

QString& TfODETLDEL::MensajeHastaListado()
{
    static QString v;
    return v;
}

TfODETLDEL::TfODETLDEL(QWidget* parent)
    : TfODETListadoMensajes(parent, QStringLiteral("fODETLDEL"), Titulo(), QStringLiteral("Mensaje DELINS"))
{
    Opcion(cbSoloAtrasos, "cbSoloAtrasos", QStringLiteral("Solo Atrasos y Urgentes"), false);
    if (!MensajeDesdeListado().isEmpty() || !MensajeHastaListado().isEmpty()) {
        DesdeNumeroMensaje->SetText(MensajeDesdeListado());
        HastaNumeroMensaje->SetText(MensajeHastaListado());
        MensajeDesdeListado().clear();
        MensajeHastaListado().clear();
    }
    Completar(true);
}

void TfODETLDEL::Listar()
{
    const bool soloAtrasos = cbSoloAtrasos->isChecked();
    ListarMensajes({DeclaracionTablaListado("Tabla Temporal", kCabeceraDocumento, 1, "NumeroMensaje"),
                    DeclaracionTablaListado("Tabla Temporal 1", kLineasDocumento, 2, "NumeroMensaje;Linea"),
                    ColumnasListaTabla(kCabeceraDocumento), ColumnasListaTabla(kLineasDocumento)},
                   [&](const QString& Desde, const QString& Hasta, QList<TMensajeListadoEDI>& Mensajes, QString& Error) {
                       TListadosMensajesEDI listados(Odette().Conexion());
                       listados.Estado = [this](const QString& t) { Estado(t); };
                       const bool ok = listados.Documento(Desde, Hasta, soloAtrasos, Mensajes);
                       Error = listados.Error();
                       return ok;
                   });
}
