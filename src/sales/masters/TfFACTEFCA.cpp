#include "sales/masters/TfFACTEFCA.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/RejillaRangosEspecificacion.h"

#include <QApplication>
#include <QGridLayout>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kGrupoCliente = QStringLiteral("GrupoAnalisisCliente");
const QString kGrupoArticulo = QStringLiteral("GrupoAnalisisArticulo");
const QString kDescripcionCliente = QStringLiteral("DescripcionGACliente");
const QString kDescripcionArticulo = QStringLiteral("DescripcionGAArticulo");

QVariant PrimerValor(TSqlConnection* Conexion, const QString& Sql, const QVariantList& Valores)
{
    if (!Conexion)
        return {};
    const TSqlResult r = Conexion->Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0] : QVariant();
}

void Enfocar(QWidget* Control)
{
    QTimer::singleShot(0, Control, [Control] { Control->setFocus(Qt::OtherFocusReason); });
}
} // namespace

TfFACTEFCA::TfFACTEFCA(QWidget* parent)
    : TfMaestro(QStringLiteral("TfFACTEFCA"), QStringLiteral("GACLIART"), kGrupoArticulo, TTipoClave::Texto,
                parent)
{
    IndiceMaestro.clear();
    IndiceBusqueda = 0;
    if (ModuloDatos) {
        m_categoriaCliente = ModuloDatos->CategoriaGrupoPorDefecto(QStringLiteral("Cliente"));
        m_categoriaArticulo = ModuloDatos->CategoriaGrupoPorDefecto(QStringLiteral("Articulo"));
    }
    Table1->DataSet()->AddField(kDescripcionCliente, ftString, 100, fkCalculated);
    Table1->DataSet()->AddField(kDescripcionArticulo, ftString, 100, fkCalculated);
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularDescripciones(ds); };
    Table1->DataSet()->BeforeDelete = [this](TDataSet* ds) { AntesDeEliminar(ds); };
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearCabecera();
    layout->addWidget(P1);
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    CrearPaginaGeneral();
    CrearPaginaRango();
    Iniciar();
    PageControl1->SetActivePage(General);
}

TfFACTEFCA::~TfFACTEFCA()
{
    Table1->DataSet()->BeforeDelete = nullptr;
    Table1->DataSet()->OnCalcFields = nullptr;
    EspecificacionRango->OnNewRecord = nullptr;
}

TDBEdit* TfFACTEFCA::Edit(QWidget* Padre, QGridLayout* Rejilla, const QString& Campo, const QString& Etiqueta)
{
    auto* edit = new TDBEdit(Padre);
    edit->SetDataSource(DataSource1);
    edit->SetDataField(Campo);
    const int fila = Rejilla->rowCount();
    Rejilla->addWidget(new QLabel(Etiqueta, Padre), fila, 0);
    Rejilla->addWidget(edit, fila, 1);
    return edit;
}

void TfFACTEFCA::CrearCabecera()
{
    P1 = new TPanel(Cuerpo());
    P1->SetName(QStringLiteral("P1"));
    // The panel lays out its children by alignment: the edits go on one child with a grid.
    auto* contenido = new QWidget(P1);
    FijarAlign(contenido, alClient);
    auto* rejilla = new QGridLayout(contenido);
    LabelGACliente = new TLabel(contenido);
    LabelGACliente->SetName(QStringLiteral("LabelGACliente"));
    LabelGACliente->SetCaption(m_categoriaCliente + QStringLiteral(" de Cliente"));
    LabelGAArticulo = new TLabel(contenido);
    LabelGAArticulo->SetName(QStringLiteral("LabelGAArticulo"));
    LabelGAArticulo->SetCaption(m_categoriaArticulo + QStringLiteral(" de Artículo"));
    auto enlazar = [this](QWidget* padre, const QString& campo, const QString& nombre, bool soloLectura) {
        auto* edit = new TDBEdit(padre);
        edit->SetName(nombre);
        edit->SetDataSource(DataSource1);
        edit->SetDataField(campo);
        edit->SetReadOnly(soloLectura);
        return edit;
    };
    EditGrupoAnalisisCliente = enlazar(contenido, kGrupoCliente, QStringLiteral("EditGrupoAnalisisCliente"), false);
    EditDescripcionGACliente = enlazar(contenido, kDescripcionCliente, QStringLiteral("EditDescripcionGACliente"), true);
    EditGrupoAnalisisArticulo = enlazar(contenido, kGrupoArticulo, QStringLiteral("EditGrupoAnalisisArticulo"), false);
    EditDescripcionGAArticulo = enlazar(contenido, kDescripcionArticulo, QStringLiteral("EditDescripcionGAArticulo"), true);
    rejilla->addWidget(LabelGACliente, 0, 0);
    rejilla->addWidget(EditGrupoAnalisisCliente, 0, 1);
    rejilla->addWidget(EditDescripcionGACliente, 0, 2);
    rejilla->addWidget(LabelGAArticulo, 1, 0);
    rejilla->addWidget(EditGrupoAnalisisArticulo, 1, 1);
    rejilla->addWidget(EditDescripcionGAArticulo, 1, 2);
    EditGrupoAnalisisCliente->OnExit = [this](QObject*) { SalirGrupoCliente(); };
    EditGrupoAnalisisArticulo->OnExit = [this](QObject*) { SalirGrupoArticulo(); };
    EditGrupoAnalisisCliente->OnDblClick = [this](QObject*) { BuscarGrupo(true); };
    EditGrupoAnalisisArticulo->OnDblClick = [this](QObject*) { BuscarGrupo(false); };
}

void TfFACTEFCA::CrearPaginaGeneral()
{
    General = new TTabSheet(PageControl1, QStringLiteral("General"));
    General->setObjectName(QStringLiteral("General"));
    auto* rejilla = new QGridLayout(General);
    EditPrecioVenta = Edit(General, rejilla, QStringLiteral("PrecioVenta"), QStringLiteral("Precio Venta"));
    EditDtoLinea = Edit(General, rejilla, QStringLiteral("DtoLinea1"), QStringLiteral("Descuentos de Línea"));
    EditDtoLinea2 = Edit(General, rejilla, QStringLiteral("DtoLinea2"), QString());
    EditDtoLinea3 = Edit(General, rejilla, QStringLiteral("DtoLinea3"), QString());
    EditComision = Edit(General, rejilla, QStringLiteral("Comision"), QStringLiteral("Comisión"));
    EditCuentaVentas = Edit(General, rejilla, QStringLiteral("CuentaVentas"), QStringLiteral("Cuenta Ventas"));
    for (auto [edit, nombre] : {std::pair{EditPrecioVenta, "EditPrecioVenta"}, {EditDtoLinea, "EditDtoLinea"},
                                {EditDtoLinea2, "EditDtoLinea2"}, {EditDtoLinea3, "EditDtoLinea3"},
                                {EditComision, "EditComision"}, {EditCuentaVentas, "EditCuentaVentas"}})
        edit->SetName(QString::fromLatin1(nombre));
    EditCuentaVentas->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Consulta && QApplication::focusWidget() != pbCancelar &&
            !ComprobarCuentaVentas())
            Enfocar(EditCuentaVentas);
    };
    EditRangosPorLoteOptimo = new TDBCheckBox(General, QStringLiteral("Rangos por lote óptimo"));
    EditRangosPorLoteOptimo->SetName(QStringLiteral("EditRangosPorLoteOptimo"));
    EditRangosPorLoteOptimo->ValueChecked = QStringLiteral("SI");
    EditRangosPorLoteOptimo->ValueUnchecked = QStringLiteral("NO");
    EditRangosPorLoteOptimo->SetDataSource(DataSource1);
    EditRangosPorLoteOptimo->SetDataField(QStringLiteral("RangosPorLoteOptimo"));
    rejilla->addWidget(EditRangosPorLoteOptimo, rejilla->rowCount(), 1);
}

void TfFACTEFCA::CrearPaginaRango()
{
    Rango = new TTabSheet(PageControl1, QStringLiteral("Rango"));
    Rango->setObjectName(QStringLiteral("Rango"));
    const TRejillaRangosEspecificacion r = CrearRejillaRangosEspecificacion(
        this, Rango, {QStringLiteral("GACLIARR"), {kGrupoCliente, kGrupoArticulo}, Table1, DataSource1, false, {}});
    EspecificacionRango = r.Tabla;
    DSEspecificacionRango = r.Fuente;
    DBGrid1 = r.Rejilla;
}

bool TfFACTEFCA::SalirRango() { return GrabarRangoEspecificacion(EspecificacionRango); }

void TfFACTEFCA::CalcularDescripciones(TDataSet* DataSet)
{
    // A group of another category shows no description.
    const QString sql = QStringLiteral("SELECT Descripcion FROM GRANALIS WHERE Codigo = ? AND CategoriaGrupo = ?");
    DataSet->FieldByName(kDescripcionCliente)
        ->SetValue(PrimerValor(Table1->Conexion(), sql,
                               {DataSet->FieldByName(kGrupoCliente)->AsString(), m_categoriaCliente}));
    DataSet->FieldByName(kDescripcionArticulo)
        ->SetValue(PrimerValor(Table1->Conexion(), sql,
                               {DataSet->FieldByName(kGrupoArticulo)->AsString(), m_categoriaArticulo}));
}

// The ranges go with their specification, in the deletion's transaction.
void TfFACTEFCA::AntesDeEliminar(TDataSet* DataSet)
{
    TSqlConnection* conexion = Table1->Conexion();
    const TSqlResult r =
        conexion ? conexion->Execute(QStringLiteral("DELETE FROM GACLIARR WHERE GrupoAnalisisCliente = ?"
                                                    " AND GrupoAnalisisArticulo = ?"),
                                     {DataSet->FieldByName(kGrupoCliente)->AsString(),
                                      DataSet->FieldByName(kGrupoArticulo)->AsString()})
                 : TSqlResult{false, {}, {}, {}, -1};
    if (!r.ok)
        throw std::runtime_error("GACLIARR");
    if (fGENEINIC)
        fGENEINIC->DataSetBeforeDeleteStandard(DataSet);
}

QVariantMap TfFACTEFCA::ValoresNuevaFila() const
{
    if (m_ultimoGrupoCliente.isEmpty())
        return {};
    return {{kGrupoCliente, m_ultimoGrupoCliente}};
}

bool TfFACTEFCA::ComprobarGrupoCliente()
{
    if (ModuloDatos &&
        ModuloDatos->ExisteRegistroSinTabla(QStringLiteral("GRANALIS"), EditGrupoAnalisisCliente->Text()))
        return true;
    MensajeAviso(QStringLiteral("No existe el Grupo de Análisis del Cliente"));
    return false;
}

bool TfFACTEFCA::ComprobarGrupoArticulo()
{
    if (ModuloDatos &&
        ModuloDatos->ExisteRegistroSinTabla(QStringLiteral("GRANALIS"), EditGrupoAnalisisArticulo->Text()))
        return true;
    MensajeAviso(QStringLiteral("No existe el Grupo de Análisis del Artículo"));
    return false;
}

bool TfFACTEFCA::ComprobarCuentaVentas()
{
    const QString cuenta = EditCuentaVentas->Text();
    if (cuenta.isEmpty())
        return true;
    const QVariant digitos = PrimerValor(Table1->Conexion(),
                                         QStringLiteral("SELECT TOP 1 DigitosCuentas FROM PARACONT"), {});
    if (digitos.isNull() || cuenta.size() == digitos.toInt())
        return true;
    MensajeAviso(QStringLiteral("El número de dígitos de la Cuenta de Ventas es incorrecto"));
    return false;
}

bool TfFACTEFCA::ComprobarFila()
{
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    if (!ComprobarGrupoCliente() || !ComprobarGrupoArticulo() || !ComprobarCuentaVentas())
        return false;
    // The next specification starts with this one's customer group.
    m_ultimoGrupoCliente = EditGrupoAnalisisCliente->Text();
    return true;
}

bool TfFACTEFCA::SalirGrupoCliente()
{
    if (Estado() == TEstadoMaestro::Consulta)
        return true;
    if (QApplication::focusWidget() == pbCancelar || EditGrupoAnalisisCliente->Text().isEmpty()) {
        Table1->Cancel();
        return false;
    }
    if (ComprobarGrupoCliente())
        return true;
    Enfocar(EditGrupoAnalisisCliente);
    return false;
}

bool TfFACTEFCA::SalirGrupoArticulo()
{
    if (Estado() == TEstadoMaestro::Consulta)
        return true;
    if (QApplication::focusWidget() == pbCancelar || EditGrupoAnalisisArticulo->Text().isEmpty()) {
        Table1->Cancel();
        return false;
    }
    const bool correcto = ComprobarGrupoArticulo() &&
                          (Estado() != TEstadoMaestro::Insercion || SalirClave(EditGrupoAnalisisArticulo->Text()));
    if (!correcto && Estado() != TEstadoMaestro::Consulta)
        Enfocar(EditGrupoAnalisisArticulo);
    return correcto;
}

bool TfFACTEFCA::ExisteClave(const QVariant& Valor)
{
    return PrimerValor(Table1->Conexion(),
                       QStringLiteral("SELECT COUNT(*) FROM GACLIART WHERE GrupoAnalisisCliente = ?"
                                      " AND GrupoAnalisisArticulo = ?"),
                       {EditGrupoAnalisisCliente->Text(), Valor})
               .toLongLong() > 0;
}

void TfFACTEFCA::BuscarGrupo(bool DeCliente)
{
    if (Estado() != TEstadoMaestro::Insercion)
        return; // the pair of a saved specification is not changed
    const QVariant elegido = BuscarRegistroConFiltro(
        QStringLiteral("GRANALIS"), 0,
        QStringLiteral("CategoriaGrupo = ") + EntreComillas(DeCliente ? m_categoriaCliente : m_categoriaArticulo));
    if (elegido.isNull() || elegido.toList().isEmpty())
        return;
    Table1->FieldByName(DeCliente ? kGrupoCliente : kGrupoArticulo)->SetValue(elegido.toList().value(0));
}

void TfFACTEFCA::EnfocarClave()
{
    EditGrupoAnalisisCliente->setFocus(Qt::OtherFocusReason);
}

void TfFACTEFCA::AplicarEstadoClave(bool Editable)
{
    for (TDBEdit* edit : {EditGrupoAnalisisCliente, EditGrupoAnalisisArticulo}) {
        edit->SetReadOnly(!Editable);
        QPalette paleta = edit->palette();
        paleta.setColor(QPalette::Base, Editable ? QColor(Qt::white) : paleta.color(QPalette::Button));
        edit->setPalette(paleta);
    }
}
