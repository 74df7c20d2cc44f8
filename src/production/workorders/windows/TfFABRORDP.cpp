#include "production/workorders/windows/TfFABRORDP.h"
#include "production/workorders/windows/RejillaUnidades.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace
{
const QString kCodigoPlantilla = QStringLiteral("CodigoPlantilla");
const QString kNoRegistrados = QStringLiteral("¡ Algunos datos no han sido registrados !. Inténtelo de nuevo.");

using unidadesot::TColumnaUnidad;

// The grid's columns of each kind of unit, in the order of TTipoUnidad.
const std::vector<std::vector<TColumnaUnidad>>& ColumnasPlantilla()
{
    static const std::vector<std::vector<TColumnaUnidad>> columnas = {
        {{"Unidad", "Unidad"}, {"CodigoArticulo", "Artículo"}, {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."}, {"FechaInicio", "F.Inicio"}, {"FechaFinal", "F.Final"},
         {"NumeroPlano", "Número Plano"}, {"CodigoProveedor", "Proveedor"}, {"Cantidad", "Cantidad"},
         {"Precio", "Precio"}, {"Descuento", "Dto"}, {"Importe", "Importe"}, {"CodigoGama", "Gama Control"}},
        {{"Unidad", "Unidad"}, {"CodigoOperacion", "Operación"}, {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."}, {"FechaInicio", "F.Inicio"}, {"FechaFinal", "F.Final"},
         {"NumeroPlano", "Número Plano"}, {"CodigoProveedor", "Proveedor"}, {"Cantidad", "Cantidad"},
         {"PrecioTrabajos", "P.Trabajos"}, {"PrecioMateriales", "P.Materiales"}, {"CodigoGama", "Gama Control"}},
        {{"Unidad", "Unidad"}, {"CodigoOperacion", "Operación"}, {"Descripcion", "Descripción"},
         {"DescripcionAmpliada", "..."}, {"FechaInicio", "F.Inicio"}, {"FechaFinal", "F.Final"},
         {"NumeroPlano", "Número Plano"}, {"CodigoProceso", "Proceso"}, {"CodigoOperario", "Operario"},
         {"Cantidad", "Cantidad"}, {"Tiempo", "T.Previsto"}, {"Tarifa", "Tarifa"},
         {"TipoOperacion", "Tipo Operación"}, {"CodigoGama", "Gama Control"}},
    };
    return columnas;
}
} // namespace

TfFABRORDP::TfFABRORDP(QWidget* parent)
    : TfDocumento(QStringLiteral("TfFABRORDP"), QStringLiteral("ORDENFP"), kCodigoPlantilla, TTipoClave::Texto, parent)
{
    TextosDocumento(QStringLiteral("Introducción de Plantillas de Ordenes de Trabajo"), QStringLiteral("fFABRORDP"));
    PrepararCuerpo();
    CrearCabecera();
    TabUnidades = new QTabBar(Cuerpo());
    TabUnidades->setObjectName(QStringLiteral("TabUnidades"));
    for (const char* t : {"Comercial", "T.Externos", "T.Internos"})
        TabUnidades->addTab(QString::fromLatin1(t));
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(TabUnidades);
    CrearRejillaLineas(Cuerpo(), TServicioPlantillasOT::TablaUnidad(TTipoUnidad::COM), {});
    Table2 = TablaLineas();
    DBGrid1 = RejillaLineas();
    ColumnasUnidades();
    SeguirCeldasLineas({"CodigoArticulo", "CodigoOperacion", "CodigoProveedor", "CodigoProceso", "CodigoOperario",
                        "TipoOperacion", "Cantidad", "Precio", "Descuento", "Tiempo", "CodigoGama"});
    connect(TabUnidades, &QTabBar::currentChanged, this, [this](int Indice) {
        if (Indice >= 0 && Indice != int(m_tipoUnidad) && !MostrarUnidades(TTipoUnidad(Indice))) {
            const QSignalBlocker bloqueo(TabUnidades);
            TabUnidades->setCurrentIndex(int(m_tipoUnidad));
        }
    });
    m_ordenes = std::make_unique<TServicioOrdenesTrabajo>(BaseDatos());
    m_plantillas = std::make_unique<TServicioPlantillasOT>(BaseDatos(), *m_ordenes);
    pbDuplicar = BotonNavegador(QStringLiteral("pbDuplicar"), QStringLiteral("Duplicar la plantilla actual en otra nueva"));
    connect(pbDuplicar, &QPushButton::clicked, this, [this] { pbDuplicarClick(); });
    AbrirDocumento([] {});
    // The window opens on the first template.
    if (Table1->Active())
        Table1->First();
}

TfFABRORDP::~TfFABRORDP() = default;

void TfFABRORDP::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    auto codigo = EditEtiquetado(rejilla, kCodigoPlantilla, QStringLiteral("C.Plantilla"), 0, 0);
    EditCodigoPlantilla = codigo.second;
    EditDescripcion = EditEtiquetado(rejilla, QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 0, 1).second;
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);

    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    f.Pagina(QStringLiteral("TabGeneral"), QStringLiteral("General"),
             {{"CodigoCliente", "Cliente"},
              {"Cantidad", "Cantidad"},
              {"PlazoEntrega", "Plazo Entrega"},
              {"PrecioVenta", "Precio de Venta"},
              {"CodigoArticulo", "Artículo"},
              {"DescripcionAmpliada", "D.Ampliada", TTipoCampoFicha::Memo},
              {"TipoOrden", "Tipo", TTipoCampoFicha::ListaAbierta},
              {"PlantillaPrincipal", "Plantilla Principal"},
              {"PrecioKilometro", "Precio Kilómetro"},
              {"OperarioDirectorProyecto", "Director Proyecto"}});
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(PageControl1);
    for (auto it = f.Controles().cbegin(); it != f.Controles().cend(); ++it) {
        QWidget* control = it.value();
        control->setObjectName(QStringLiteral("Edit") + it.key());
        if (auto* eventos = dynamic_cast<TControlEvents*>(control))
            eventos->OnExit = [this, control](QObject*) { ValidacionWinControl(control); };
    }
    FijarNumero(EditCodigoPlantilla);
    EditCodigoPlantilla->OnKeyUp = [this](QObject*, int&, Qt::KeyboardModifiers) { EditCodigoPlantillaKeyUp(); };
    // Leaving the code: empty gives the new template up, a code in use keeps the focus.
    EditCodigoPlantilla->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Insercion)
            return;
        const QString codigo = TextoValorRecortado(Table1->FieldByName(kCodigoPlantilla)->Value());
        if (codigo.isEmpty()) {
            pbCancelarClick();
            return;
        }
        if (!ValidarDatos(EditCodigoPlantilla->objectName()) || m_plantillas->Existe(codigo)) {
            if (m_plantillas->Existe(codigo))
                MensajeAviso(QStringLiteral("¡ Ya existe el registro !"));
            QTimer::singleShot(0, EditCodigoPlantilla, [this] { EditCodigoPlantilla->setFocus(); });
        }
    };
}

TXOQDatabase* TfFABRORDP::BaseDatos()
{
    TXOQDatabase* db = BaseDatosPrograma();
    return db ? db : SesionDatos()->Database;
}

QVariantMap TfFABRORDP::Cabecera() const
{
    return ValoresRegistro(Table1->DataSet());
}

QString TfFABRORDP::CodigoMostrado() const
{
    return Table1->Active() && !Table1->IsEmpty() ? TextoValorRecortado(Table1->FieldByName(kCodigoPlantilla)->Value())
                                                   : QString();
}

QString TfFABRORDP::ColumnaActual() const
{
    const int columna = DBGrid1->SelectedIndex();
    return columna >= 0 && columna < DBGrid1->Columns.Count() ? DBGrid1->Columns[columna]->FieldName : QString();
}

QVariantMap TfFABRORDP::ValoresNuevaFila() const
{
    return m_plantillas->NuevaPlantilla();
}

void TfFABRORDP::EditCodigoPlantillaKeyUp()
{
    if (Estado() != TEstadoMaestro::Insercion)
        return;
    const QString codigo = EditCodigoPlantilla->Text();
    Table1->FieldByName(QStringLiteral("Descripcion"))->SetValue(TServicioPlantillasOT::DescripcionNueva(codigo));
}

// ---- checks ----

bool TfFABRORDP::ValidarDatos(const QString& Control)
{
    if (EstaDuplicando || QApplication::focusWidget() == pbCancelar || !Table1->Active())
        return true;
    bool ok = true;
    if (Table1->State() == dsEdit || Table1->State() == dsInsert) {
        QVariantMap fila = Cabecera();
        ok = m_plantillas->ValidarCabecera(fila, m_anterior, Control);
        for (const char* campo : {"CodigoArticulo", "PrecioVenta"})
            if (TField* f = Table1->FindField(QLatin1String(campo));
                f && f->Value() != fila.value(QLatin1String(campo)))
                f->SetValue(fila.value(QLatin1String(campo)));
    }
    if (EditandoLinea()) {
        QVariantMap linea = ValoresRegistro(Table2->DataSet());
        ok = m_plantillas->ValidarUnidad(m_tipoUnidad, linea, m_anteriorUnidad, ColumnaActual()) && ok;
        EscribirLinea(linea);
    }
    return ok;
}

void TfFABRORDP::ValidacionWinControl(QWidget* Control)
{
    if (!ValidarDatos(Control->objectName()))
        QTimer::singleShot(0, Control, [Control] { Control->setFocus(); });
}

bool TfFABRORDP::ComprobarFila()
{
    if (EstaDuplicando)
        return true;
    if (EditandoLinea() && !GrabarLinea()) {
        MensajeAviso(kNoRegistrados);
        return false;
    }
    QVariantMap fila = Cabecera();
    if (!m_plantillas->ValidarCabecera(fila, Table1->State() == dsInsert ? QVariantMap() : m_anterior, {}))
        return false;
    // A sub-template without a director of its own takes its main template's.
    const QString principal = TextoValorRecortado(fila.value(QStringLiteral("PlantillaPrincipal")));
    if (!principal.isEmpty() && NumeroValor(fila.value(QStringLiteral("OperarioDirectorProyecto"))) == 0) {
        const TSqlResult r = BaseDatos()->Conexion().Execute(
            QStringLiteral("SELECT OperarioDirectorProyecto FROM ORDENFP WHERE CodigoPlantilla = ?"), {principal});
        if (r.ok && !r.rows.isEmpty() && !r.rows[0][0].isNull())
            Table1->FieldByName(QStringLiteral("OperarioDirectorProyecto"))->SetValue(r.rows[0][0]);
    }
    return true;
}

void TfFABRORDP::AntesDeEditarCabecera(TDataSet* DataSet)
{
    m_anterior = ValoresRegistro(DataSet);
}

void TfFABRORDP::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const QVariantMap fila = ValoresRegistro(DataSet);
    if (!m_anterior.isEmpty())
        m_ordenes->ReescalarUnidades(QStringLiteral("P"), kCodigoPlantilla, fila.value(kCodigoPlantilla),
                                     NumeroValor(m_anterior.value(QStringLiteral("Cantidad"))),
                                     NumeroValor(fila.value(QStringLiteral("Cantidad"))));
    m_anterior = fila;
}

// ---- deleting and cancelling ----

bool TfFABRORDP::EliminarDependientes()
{
    return m_plantillas->EliminarUnidades(CodigoMostrado()).Ok;
}

void TfFABRORDP::AntesDeCancelar()
{
    // A new template given up: the units it wrote meanwhile go with it.
    if (Estado() == TEstadoMaestro::Insercion && QApplication::focusWidget() != EditCodigoPlantilla) {
        const QString codigo = TextoValorRecortado(Table1->FieldByName(kCodigoPlantilla)->Value());
        if (!codigo.isEmpty() && !m_plantillas->Existe(codigo))
            m_plantillas->EliminarUnidades(codigo);
    }
    m_anterior.clear();
}

// ---- units ----

void TfFABRORDP::ColumnasUnidades()
{
    unidadesot::FijarColumnas(DBGrid1, ColumnasPlantilla()[size_t(m_tipoUnidad)]);
}

bool TfFABRORDP::MostrarUnidades(TTipoUnidad Tipo)
{
    if (EditandoLinea() && !GrabarLinea())
        return false;
    if (Tipo != m_tipoUnidad) {
        m_tipoUnidad = Tipo;
        unidadesot::CambiarTabla(Table2, DBGrid1, TServicioPlantillasOT::TablaUnidad(Tipo), ColumnasPlantilla()[size_t(Tipo)]);
    }
    const QSignalBlocker bloqueo(TabUnidades);
    TabUnidades->setCurrentIndex(int(Tipo));
    return true;
}

void TfFABRORDP::NuevaLinea(TDataSet*)
{
    EscribirLinea(TServicioPlantillasOT::NuevaUnidad(m_tipoUnidad, Cabecera()));
    m_anteriorUnidad.clear();
}

void TfFABRORDP::AntesDeEditarLinea(TDataSet* DataSet)
{
    m_anteriorUnidad = ValoresRegistro(DataSet);
}

bool TfFABRORDP::ComprobarCelda(const QString& Campo)
{
    if (Campo.isEmpty() || !EditandoLinea() || QApplication::focusWidget() == pbCancelar || EstaDuplicando)
        return true;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    const bool ok = m_plantillas->ValidarUnidad(m_tipoUnidad, linea, m_anteriorUnidad, Campo);
    EscribirLinea(linea);
    return ok;
}

bool TfFABRORDP::GrabarLinea()
{
    if (!EditandoLinea())
        return false;
    TUnidadPlantilla u{m_tipoUnidad, ValoresRegistro(Table2->DataSet()), Table2->State() == dsInsert};
    if (!m_plantillas->ValidarUnidad(m_tipoUnidad, u.Fila, m_anteriorUnidad, ColumnaActual()))
        return false;
    u.Fila.insert(kCodigoPlantilla, Table1->FieldByName(kCodigoPlantilla)->Value());
    const QString unidad = TextoValorRecortado(u.Fila.value(QStringLiteral("Unidad")));
    if (unidad.isEmpty() || !m_plantillas->GrabarUnidad(u).Ok) {
        MensajeAviso(kNoRegistrados);
        return false;
    }
    CancelarLinea();
    Table2->Refresh();
    Table2->Locate(QStringLiteral("Unidad"), unidad);
    return true;
}

bool TfFABRORDP::EliminarLineaActual()
{
    if (!ConfirmarEliminarLinea())
        return false;
    const TResultadoOrdenTrabajo r = m_plantillas->EliminarUnidad(
        m_tipoUnidad, CodigoMostrado(), Table2->FieldByName(QStringLiteral("Unidad"))->AsString());
    if (!r.Ok)
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea!"));
    Table2->Refresh();
    return r.Ok;
}

// ---- duplication ----

void TfFABRORDP::pbDuplicarClick(QObject*)
{
    DuplicarPlantilla(CodigoMostrado());
}

bool TfFABRORDP::DuplicarPlantilla(const QString& Codigo)
{
    if (Codigo.isEmpty() || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return false;
    EstaDuplicando = true;
    QString nuevo = Codigo;
    MensajePeticion(QStringLiteral("Introduzca el nuevo Código de Plantilla: "), nuevo);
    const TResultadoOrdenTrabajo r = m_plantillas->Duplicar(Codigo, nuevo);
    EstaDuplicando = false;
    if (!r.Ok) {
        if (!nuevo.trimmed().isEmpty() && r.Error != QLatin1String("Cancelada"))
            MensajeAviso(QStringLiteral("Error: ") + r.Error);
        return false;
    }
    Table1->Refresh();
    Table1->Locate(kCodigoPlantilla, nuevo.trimmed());
    Table2->Refresh();
    return true;
}
