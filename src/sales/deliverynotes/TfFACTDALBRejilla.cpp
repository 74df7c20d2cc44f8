// The grid of the delivery-note line query and the commands around it: the saved layout, the
// drawing of invoiced and eco-tax lines and of quantities with their units, the pop-up menu
// with the filters, the programmable listing, the analysis groups and the access to the note.
#include "sales/deliverynotes/TfFACTDALB.h"

#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "core/dialogs/DatosConsulta.h"
#include "stock/TMDAlmacen.h"

#include <QBoxLayout>

namespace
{
// Invoiced lines in red, eco-tax lines on money green, quantities with the article's unit.
class TDelegadoDetalle : public TDelegadoRejilla
{
public:
    TDelegadoDetalle(TfFACTDALB* Ventana, TDBGrid* Grid) : TDelegadoRejilla(Grid), m_ventana(Ventana) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TDelegadoRejilla::initStyleOption(option, index);
        const QColor texto = m_ventana->ColorTexto(index);
        if (texto.isValid())
            option->palette.setColor(QPalette::Text, texto);
        const QColor fondo = m_ventana->ColorFondo(index);
        if (fondo.isValid())
            option->backgroundBrush = fondo;
        const QString cantidad = m_ventana->TextoCelda(index);
        if (!cantidad.isEmpty()) {
            option->text = cantidad;
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }

private:
    TfFACTDALB* m_ventana;
};
} // namespace

void TfFACTDALB::CrearRejilla(QBoxLayout* Layout)
{
    ClientDataSet1 = new TDatosConsulta(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    ClientDataSet1->OnFilterRecord = [this](TDataSet* ds, bool& Accept) {
        const bool facturada = ds->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger() > 0;
        Accept = (Facturados->Checked() && facturada) || (Pendientes->Checked() && !facturada);
    };
    ClientDataSet1->SetFiltered(true);
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(ClientDataSet1);
    DataSource1->OnDataChange = [this](TDataSource*, TField*) { MostrarFilaActual(); };
    ClientDataSet1->Cargar(DefinicionCampos(), {});
    QVector<TColumnaRejilla> columnas;
    for (const QString& campo : kColumnas)
        if (!TituloColumna(campo).isNull())
            columnas.append({campo, TituloColumna(campo)});
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, columnas);
    if (const int descripcion = ColumnaCampo(QStringLiteral("DescripcionAmpliada")); descripcion >= 0)
        DBGrid1->Columns[descripcion]->ButtonStyle = cbsEllipsis;
    DBGrid1->setItemDelegate(new TDelegadoDetalle(this, DBGrid1));
    DBGrid1->OnTitleClick = [this](TColumn* Columna) { DBGrid1TitleClick(Columna->Index()); };
    DBGrid1->OnEditButtonClick = [this](QObject*) { DBGrid1EditButtonClick(); };
    CrearMenuRejilla();
    Layout->addWidget(DBGrid1, 1);
}

void TfFACTDALB::CrearMenuRejilla()
{
    TOpcionesFiltroRejilla opciones;
    opciones.TeclasPorValor = true;
    opciones.TextoRestaurar = "&Restaurar Configuración Original Rejilla";
    RestaurarConfiguracionRejilla1 = ::CrearMenuRejilla(this, DBGrid1, EntradasFiltroRejilla(this, opciones)).last();
}

int TfFACTDALB::ColumnaCampo(const QString& Campo) const
{
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (DBGrid1->Columns[i]->FieldName == Campo)
            return i;
    return -1;
}

QVariant TfFACTDALB::ValorCelda(const QModelIndex& Celda, const QString& Campo) const
{
    const int fila = Celda.isValid() ? DBGrid1->FilaDataSet(Celda.row()) : -1;
    return fila < 0 ? QVariant() : ClientDataSet1->RowValue(fila, kColumnas.indexOf(Campo));
}

QColor TfFACTDALB::ColorTexto(const QModelIndex& Celda) const
{
    if (ValorCelda(Celda, QStringLiteral("NumeroFactura")).toInt() == 0)
        return {};
    return QColorDeTColor(TemaAplicacion().GetBetterColor(TColor(0x0000FF)));
}

// The lines the program generates for the eco tax are numbered from 9000.
QColor TfFACTDALB::ColorFondo(const QModelIndex& Celda) const
{
    if (ValorCelda(Celda, QStringLiteral("Linea")).toInt() <= 8999)
        return {};
    return QColorDeTColor(TemaAplicacion().GetStyleSystemColor(TColor(0xC0DCC0)));
}

QString TfFACTDALB::TextoCelda(const QModelIndex& Celda)
{
    if (!Celda.isValid() || Celda.column() >= DBGrid1->Columns.Count() || !m_almacen)
        return {};
    const QString campo = DBGrid1->Columns[Celda.column()]->FieldName;
    if (campo != QLatin1String("Cantidad") && campo != QLatin1String("Cantidad2"))
        return {};
    const QString articulo = ValorCelda(Celda, QStringLiteral("CodigoArticulo")).toString();
    if (articulo.isEmpty())
        return {};
    QString modo = QStringLiteral("Venta");
    if (campo == QLatin1String("Cantidad2")) {
        auto alternativa = m_unidadAlternativa.find(articulo);
        if (alternativa == m_unidadAlternativa.end())
            alternativa = m_unidadAlternativa.insert(articulo, m_almacen->TieneUnidadAlternativa(articulo, modo));
        if (!*alternativa)
            return {};
        modo = QStringLiteral("Medida");
    }
    // Painting asks again and again: each text is asked of the stock module once.
    const double cantidad = ValorCelda(Celda, campo).toDouble();
    const QString clave = articulo + QLatin1Char('|') + modo + QLatin1Char('|') + QString::number(cantidad, 'g', 17);
    auto texto = m_textosCantidad.find(clave);
    if (texto == m_textosCantidad.end())
        texto = m_textosCantidad.insert(clave, m_almacen->TextoCantidad(articulo, cantidad, modo));
    return *texto;
}

void TfFACTDALB::MostrarFilaActual()
{
    if (!LabelNombre) // still building the window
        return;
    const bool hay = ClientDataSet1->Active() && !ClientDataSet1->IsEmpty();
    const auto valor = [&](const char* campo) {
        return hay ? ClientDataSet1->FieldByName(QLatin1String(campo))->AsString() : QString();
    };
    LabelNombre->SetCaption(valor("Nombre"));
    LabelSuPedido->SetCaption(valor("SuPedido"));
    const QString almacen = valor("CodigoAlmacenSalida");
    LabelAlmacen->SetCaption(almacen.isEmpty() ? QString() : almacen + QStringLiteral(" - ") + valor("NombreAlmacenSalida"));
}

void TfFACTDALB::pbRangoGruposAnalisisClick(QObject*)
{
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo,Cliente"), GruposAnalisisSeleccionados);
}

TForm* TfFACTDALB::pbAccederA_IntroduccionAlbaranesClick(QObject*)
{
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty())
        return nullptr;
    return AbrirVentanaEnRegistro(QStringLiteral("TfFACTALBA"), QStringLiteral("Introducción de Albaranes"),
                                  {ClientDataSet1->FieldByName(QStringLiteral("NumeroAlbaran"))->AsInteger()},
                                  parentWidget());
}

void TfFACTDALB::pbImprimirClick(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->ListadoProgramableDataSet(ClientDataSet1, QStringLiteral("C.D.Albaranes"), Titulo());
}

void TfFACTDALB::DBGrid1EditButtonClick(QObject*)
{
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty())
        return;
    TfGENEVMEM::Instancia()->VisualizarCampoTexto(
        ClientDataSet1,
        QStringLiteral("Artículo ") + ClientDataSet1->FieldByName(QStringLiteral("CodigoArticulo"))->AsString() +
            QStringLiteral(" - Descripción Ampliada"),
        QStringLiteral("DescripcionAmpliada"));
}

void TfFACTDALB::FiltrarRegistros1Click(QObject*)
{
    FiltrarRegistros(static_cast<TDataSet*>(ClientDataSet1));
    MostrarTotales();
}

void TfFACTDALB::FiltrarRegistrosporValorClick(QObject* Sender)
{
    if (::FiltrarRegistrosporValorClick(Sender, DBGrid1))
        CargarConsulta();
}

void TfFACTDALB::CancelarFiltros1Click(QObject*)
{
    ClientDataSet1->SetFilter(QString());
    CargarConsulta();
}

void TfFACTDALB::RestaurarConfiguracionRejilla1Click(QObject*)
{
    if (ModuloDatos)
        ModuloDatos->EliminarConfiguracionGrid(Name(), DBGrid1);
}

// The key chosen in the record search replaces the bound's text.
void TfFACTDALB::BuscarEnEdit(TEdit* Edit, const QString& Tabla)
{
    if (!m_almacen)
        return;
    const QVariant r = m_almacen->BuscarRegistro(Tabla, {});
    if (!r.isNull())
        Edit->SetText(ValorATexto(r.toList().value(0)));
}
