// The quote window's lines: their editing in the grid through the quote line service (the
// checks and price of a cell being left, the post with what follows it, the insertion before a
// line, the deletion), the header post's rewrite of the lines, and the denial of open lines.
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/grid/DBGrid.h"
#include "sales/orders/windows/MaestroEspecificacionLinea.h"
#include "sales/quotes/LineasOferta.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"



void TfOCLIOFER::ConectarEdicionLineas()
{
    const QStringList tipos = {kPrecioTarifa, kPrecioProveedor, kPrecioUltimaCompra, kPrecioMedio, kPrecioCosto,
                               kPrecioStandard};
    const QStringList estados = {kOfertaSolicitada, kOfertaOfertada, kOfertaAceptada, kOfertaDenegada,
                                 kOfertaSustituida};
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        TColumn* c = DBGrid1->Columns[i];
        if (c->FieldName == QLatin1String("TipoPrecio"))
            c->PickList = tipos;
        else if (c->FieldName == QLatin1String("Estado"))
            c->PickList = estados;
    }
    // The supplier whose specification prices a line is chosen among the article's.
    m_lineas->ElegirProveedor = [this](const QString& Articulo) {
        const QVariant elegido =
            m_almacen->BuscarRegistro(QStringLiteral("PROVARTI"), QStringLiteral("CodigoArticulo = ") + EntreComillas(Articulo));
        return elegido.toList().value(0).toInt();
    };
    const auto teclas = DBGrid1->OnKeyDown;
    DBGrid1->OnKeyDown = [this, teclas](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_Insert && Shift == Qt::NoModifier) {
            InsertarLineaAntes();
            Key = 0;
            return;
        }
        if (teclas)
            teclas(Sender, Key, Shift);
    };
    // Leaving a cell checks and prices the line; the fields it looks at are followed.
    SeguirCeldasLineas({"CodigoArticulo", "Cantidad", "TipoPrecio", "PrecioCosto", "PorcentajeBeneficio", "Precio",
                        "Dto1", "Dto2", "Dto3"});
}

// Inside the save's transaction: every line takes the header's customer and dates, and a
// failure there undoes the header too.
void TfOCLIOFER::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    QString error;
    if (m_lineas->ActualizarLineasCabecera(DataSet->FieldByName(QStringLiteral("NumeroOferta"))->AsInteger(), error))
        return;
    MensajeAviso(QStringLiteral("¡Los datos de cabecera no han sido reasignados!"));
    throw EDatabaseError(error);
}

void TfOCLIOFER::pbRechazar_DenegarLineasClick(QObject*)
{
    const int numero = OfertaActual();
    if (numero == 0 || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    QString error;
    if (!m_lineas->DenegarLineas(numero, error)) {
        if (!error.isEmpty())
            MensajeAviso(error);
        return;
    }
    Table1->Refresh();
    ReabrirLineas(LineaActual());
}

void TfOCLIOFER::MostrarMensajes(const QStringList& Errores, const QStringList& Avisos)
{
    for (const QString& e : Errores)
        if (!e.isEmpty())
            MensajeAviso(e);
    for (const QString& a : Avisos)
        MensajeAviso(a);
}

void TfOCLIOFER::NuevaLinea(TDataSet* DataSet)
{
    m_lineaAnterior.clear();
    CamposModificados.clear();
    const QVariantMap nueva = m_lineas->LineaNueva(OfertaActual());
    for (auto it = nueva.cbegin(); it != nueva.cend(); ++it)
        if (TField* campo = DataSet->FindField(it.key()))
            campo->SetValue(it.value());
    if (nueva.isEmpty())
        DataSet->FieldByName(QStringLiteral("NumeroOferta"))->SetValue(OfertaActual());
    MostrarStocksLinea();
}

void TfOCLIOFER::AntesDeEditarLinea(TDataSet* DataSet)
{
    m_lineaAnterior = ValoresRegistro(DataSet);
    CamposModificados.clear();
}

void TfOCLIOFER::LineaTerminada()
{
    m_lineaAnterior.clear();
    CamposModificados.clear();
}

bool TfOCLIOFER::ComprobarCelda(const QString& Campo)
{
    if (Campo.isEmpty() || !EditandoLinea())
        return true;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    TEstadoLineaOferta estado;
    estado.CamposModificados = CamposModificados;
    estado.CampoSeleccionado = Campo;
    const TComprobacionLineaOferta c = m_lineas->ComprobarLinea(ValoresRegistro(Table1->DataSet()), linea, estado);
    if (!c.TextoAviso.isEmpty() && ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Oferta:"), c.TextoAviso);
    MostrarMensajes(c.Errores, c.Avisos);
    if (!c.Errores.isEmpty())
        return false;
    // What the calculation set stands in the line; the fields it handled are no longer pending.
    EscribirLinea(linea);
    CamposModificados = estado.CamposModificados;
    CamposModificados.removeAll(Campo);
    if (Campo == QLatin1String("CodigoArticulo")) {
        MostrarStocksLinea();
        CargarVersionesArticulo();
    }
    if (Campo == QLatin1String("Estado"))
        AplicarEstadoLinea();
    return true;
}

bool TfOCLIOFER::GrabarLinea()
{
    if (Table2->State() != dsEdit && Table2->State() != dsInsert)
        return false;
    const int numero = OfertaActual();
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    const QVariantMap anterior = Table2->State() == dsInsert ? QVariantMap() : m_lineaAnterior;
    TEstadoLineaOferta estado;
    estado.CamposModificados = CamposModificados;
    TResultadoLineaOferta resultado;
    if (!m_lineas->GrabarLinea(numero, linea, anterior, estado, resultado)) {
        MostrarMensajes({resultado.Error}, {});
        return false;
    }
    MostrarMensajes({}, resultado.Avisos);
    // A new price may go to the order and delivery-note lines made from this line.
    if (!resultado.LineasPedido.isEmpty()) {
        TResultadoLineaOferta propagacion;
        if (!m_lineas->PropagarPrecio(resultado.LineasPedido, linea.value(QStringLiteral("Precio")).toDouble(),
                                      propagacion))
            MostrarMensajes({propagacion.Error}, {});
        MostrarMensajes({}, propagacion.Avisos);
    }
    const int grabada = resultado.Linea != 0 ? resultado.Linea : linea.value(QStringLiteral("Linea")).toInt();
    m_costesRuta.remove(grabada);
    ReabrirLineas(grabada);
    Table1->Refresh();
    OfrecerEspecificacion(grabada);
    return true;
}

// After a line is saved, its conditions may become the customer's specification of the
// article, which is then shown in its master window when the program has it.
void TfOCLIOFER::OfrecerEspecificacion(int Linea)
{
    TResultadoLineaOferta resultado;
    const bool mostrar = m_lineas->OfrecerEspecificacion(OfertaActual(), Linea, resultado);
    const QVariantMap linea = mostrar ? m_lineas->LeerLinea(OfertaActual(), Linea) : QVariantMap();
    MostrarEspecificacionLinea(mostrar, resultado.Error, linea.value(QStringLiteral("CodigoCliente")),
                               linea.value(QStringLiteral("CodigoArticulo")).toString());
}

bool TfOCLIOFER::EliminarLineaActual()
{
    if (!Table2->Active() || Table2->IsEmpty() || Table2->State() != dsBrowse)
        return false;
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("¿ Está seguro de querer eliminar la linea ?"), QStringLiteral("NO"),
                            respuesta) != QLatin1String("SI"))
        return false;
    const int linea = LineaActual();
    TResultadoLineaOferta resultado;
    if (!m_lineas->EliminarLinea(OfertaActual(), linea, resultado)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea!") +
                     (resultado.Error.isEmpty() ? QString() : QStringLiteral(" Motivo: ") + resultado.Error));
        return false;
    }
    MostrarMensajes({}, resultado.Avisos);
    m_costesRuta.remove(linea);
    Table1->Refresh();
    ReabrirLineas(linea);
    return true;
}

bool TfOCLIOFER::InsertarLineaAntes()
{
    const int numero = OfertaActual();
    if (numero == 0 || !Table2->Active() || Table2->IsEmpty())
        return false;
    if (EditandoLinea())
        CancelarLinea();
    const int linea = LineaActual();
    TResultadoLineaOferta resultado;
    if (!m_lineas->InsertarLineaAntes(numero, linea, resultado)) {
        MostrarMensajes({resultado.Error}, {});
        return false;
    }
    // The routing costs worked out belonged to the lines' old numbers.
    m_costesRuta.clear();
    ReabrirLineas(linea);
    // The new line takes the freed number.
    Table2->Insert();
    Table2->FieldByName(QStringLiteral("Linea"))->SetValue(linea);
    return true;
}
