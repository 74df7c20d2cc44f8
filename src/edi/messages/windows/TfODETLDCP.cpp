#include "edi/messages/windows/TfODETLDCP.h"

#include "edi/messages/ListadosMensajesEDI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/ui/Controles.h"
#include "stock/TablasListado.h"

namespace
{
const TColumnaTablaListado kCabeceraComparativo[] = {
    {"NumeroMensaje", "ftString", 35}, {"NumeroCopias", "ftInteger", 0}, {"FechaMensaje", "ftDateTime", 0},
    {"CodigoCliente", "ftInteger", 0}, {"Nombre", "ftString", 40},       {"RazonSocial", "ftString", 100},
    {"Direccion", "ftString", 40},     {"CodigoPostal", "ftString", 20}, {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},     {"Pais", "ftString", 40},         {"Membrete", "ftMemo", 10},
    {"CIF", "ftString", 30}};
const TColumnaTablaListado kLineasComparativo[] = {
    {"NumeroMensaje", "ftString", 35},       {"Linea", "ftInteger", 0},
    {"SuPedido", "ftString", 30},            {"CodigoAlternativo", "ftString", 30},
    {"CodigoArticulo", "ftString", 30},      {"Descripcion", "ftString", 40},
    {"Cantidad", "ftFloat", 0},              {"FechaEntrega", "ftDateTime", 0},
    {"UltimoAlbaran", "ftInteger", 0},       {"FechaUltimoAlbaran", "ftDateTime", 0},
    {"CantidadUltimoAlbaran", "ftFloat", 0}, {"TipoEntrega", "ftString", 30},
    {"SituacionPrograma", "ftString", 30},   {"CantidadAtraso", "ftFloat", 0},
    {"CodigoDireccionEnvio", "ftString", 10}, {"CantidadPedido", "ftFloat", 0}};

QString TextoFechaComparativo(const QDate& Fecha)
{
    return Fecha.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

QString& TfODETLDCP::MensajeDesdeComparativo()
{
    static QString v;
    return v;
}

QString& TfODETLDCP::MensajeHastaComparativo()
{
    static QString v;
    return v;
}

QDateTime& TfODETLDCP::FechaMensajeComparativo()
{
    static QDateTime v;
    return v;
}

TfODETLDCP::TfODETLDCP(QWidget* parent)
    : TfODETListadoMensajes(parent, QStringLiteral("fODETLDCP"), Titulo(), QStringLiteral("Mensaje DELINS C"))
{
    Rango()(DesdeFechaEntrega, "DesdeFechaEntrega", QStringLiteral("Desde F.Entrega"), QString(), 10);
    Rango()(HastaFechaEntrega, "HastaFechaEntrega", QStringLiteral("Hasta"), QString(), 10);
    Opcion(pbArticulosQueNoVienen, "pbArticulosQueNoVienen", QStringLiteral("Incluir artículos que no vienen en el mensaje"),
           false);
    ProponerEntregas(QDate::currentDate());
    if (!MensajeDesdeComparativo().isEmpty() || !MensajeHastaComparativo().isEmpty()) {
        DesdeNumeroMensaje->SetText(MensajeDesdeComparativo());
        HastaNumeroMensaje->SetText(MensajeHastaComparativo());
        ProponerEntregas(FechaMensajeComparativo().date());
        MensajeDesdeComparativo().clear();
        MensajeHastaComparativo().clear();
    }
    Completar(true);
}

void TfODETLDCP::ProponerEntregas(const QDate& Fecha)
{
    QDate desde, hasta;
    TListadosMensajesEDI::RangoEntrega(Fecha, desde, hasta);
    DesdeFechaEntrega->SetText(TextoFechaComparativo(desde));
    HastaFechaEntrega->SetText(TextoFechaComparativo(hasta));
}

bool TfODETLDCP::DatosCorrectos()
{
    return RangosCorrectos({}, DesdeFechaEntrega, QStringLiteral("Desde Fecha Entrega"), HastaFechaEntrega,
                           QStringLiteral("Hasta Fecha Entrega"));
}

void TfODETLDCP::Listar()
{
    const QDate desde = Fecha(DesdeFechaEntrega), hasta = Fecha(HastaFechaEntrega);
    const bool otros = pbArticulosQueNoVienen->isChecked();
    ListarMensajes({DeclaracionTablaListado("Tabla Temporal", kCabeceraComparativo, 1, "NumeroMensaje"),
                    DeclaracionTablaListado("Tabla Temporal 1", kLineasComparativo, 2, "NumeroMensaje;Linea"),
                    ColumnasListaTabla(kCabeceraComparativo), ColumnasListaTabla(kLineasComparativo)},
                   [&](const QString& Desde, const QString& Hasta, QList<TMensajeListadoEDI>& Mensajes, QString& Error) {
                       TListadosMensajesEDI listados(Odette().Conexion());
                       listados.Estado = [this](const QString& t) { Estado(t); };
                       const bool ok = listados.Comparativo(Desde, Hasta, desde, hasta, otros, Mensajes);
                       Error = listados.Error();
                       return ok;
                   });
}
