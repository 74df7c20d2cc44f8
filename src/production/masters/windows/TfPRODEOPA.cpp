#include "production/masters/windows/TfPRODEOPA.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "production/masters/EspecificacionesOperacion.h"
#include "core/shell/framework/RegistroClases.h"
#include "purchasing/orders/EspecificacionesOfertaP.h"
#include "stock/TMDAlmacen.h"

#include <utility>

#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
const QStringList kCamposClave = {QStringLiteral("CodigoProveedor"), QStringLiteral("CodigoArticulo"),
                                  QStringLiteral("CodigoRuta"), QStringLiteral("NumeroOperacion")};
}

TfPRODEOPA::TfPRODEOPA(QWidget* parent)
    : TfMaestro(QStringLiteral("TfPRODEOPA"), QStringLiteral("PROVOPE"), QStringLiteral("NumeroOperacion"),
                TTipoClave::Entero16, parent)
{
    Textos = {QStringLiteral("Maestro de Especificaciones Proveedor-Operación"),
              QStringLiteral("¡ Imposible modificar el registro. Es posible que esté siendo modificado por otro "
                             "usuario. !"),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    CamposClaveCompuesta = kCamposClave;
    TXOQDatabase* db = SesionDatos() ? SesionDatos()->Database : nullptr;
    m_especificaciones = std::make_unique<TEspecificacionesOperacion>(db);
    // The program's stock module finds an article by any of its codes; without it the code as
    // typed must exist.
    if (MDAlmacen())
        m_especificaciones->ExisteArticulo = [](const QString& Tecleado, QString& Codigo) {
            TMDAlmacen* almacen = MDAlmacen();
            return almacen && almacen->ExisteCodigoArticulo(Tecleado, Codigo);
        };
    m_soloLectura = ModuloDatos && ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Caption(),
                                                                   QStringLiteral("Silenciosa")) ==
                                       QLatin1String("Solo Lectura");
    CrearCabecera();
    CrearPaginas();
    CrearMenuPrecios();
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { RegistroCambiado(); };
    // A posted specification's price goes into the routing operation bought from its supplier.
    const auto despuesGrabar = Table1->DataSet()->AfterPost;
    Table1->DataSet()->AfterPost = [this, despuesGrabar](TDataSet* ds) {
        if (despuesGrabar)
            despuesGrabar(ds);
        m_ultimoProveedor = Table1->FieldByName(kCamposClave[0])->Value();
        QString error;
        const QList<QVariantMap> rangos = std::exchange(m_rangosPendientes, {});
        if (!m_especificaciones->EscribirRangos(ClaveEspecificacion(), rangos, error) ||
            !m_especificaciones->CopiarPrecioRuta(ClaveEspecificacion(), error))
            MensajeAviso(error);
        if (!rangos.isEmpty() && EspecificacionRango->Active())
            EspecificacionRango->Refresh();
    };
    Iniciar();
}

TfPRODEOPA::~TfPRODEOPA()
{
    Table1->DataSet()->AfterScroll = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
}

void TfPRODEOPA::CrearCabecera()
{
    auto* layout = new QVBoxLayout(Cuerpo());
    auto* cabecera = new QFormLayout;
    layout->addLayout(cabecera);
    const auto edit = [&](const QString& Campo, const QString& Etiqueta) {
        auto* e = new TDBEdit(Cuerpo());
        e->SetName(QStringLiteral("Edit") + Campo);
        e->SetDataSource(DataSource1);
        e->SetDataField(Campo);
        e->OnExit = [this, e](QObject*) {
            if (!SalirClave(e))
                e->setFocus(Qt::OtherFocusReason);
        };
        cabecera->addRow(Etiqueta, e);
        return e;
    };
    EditCodigoProveedor = edit(kCamposClave[0], QStringLiteral("Código Proveedor"));
    EditCodigoArticulo = edit(kCamposClave[1], QStringLiteral("Código Artículo"));
    EditCodigoRuta = edit(kCamposClave[2], QStringLiteral("Código Ruta"));
    EditNumeroOperacion = edit(kCamposClave[3], QStringLiteral("Número Operación"));
    PageControl1 = new QTabWidget(Cuerpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
}

void TfPRODEOPA::CrearPaginas()
{
    auto* general = new QWidget(PageControl1);
    general->setObjectName(QStringLiteral("General"));
    auto* form = new QFormLayout(general);
    for (const auto& [campo, etiqueta] :
         {std::pair{"Descripcion", "Descripción"}, std::pair{"Precio", "Precio"}, std::pair{"UnidadMedida", "Ud.Medida"},
          std::pair{"TiempoPreparacionPrev", "T.Preparación"}, std::pair{"TiempoEjecucionPrev", "T.Ejecución"}}) {
        auto* e = new TDBEdit(general);
        e->SetName(QStringLiteral("Edit") + QLatin1String(campo));
        e->SetDataSource(DataSource1);
        e->SetDataField(QLatin1String(campo));
        form->addRow(QString::fromUtf8(etiqueta), e);
    }
    auto* memo = new TDBMemo(general);
    memo->SetName(QStringLiteral("EditDescripcionAmpliada"));
    memo->SetDataSource(DataSource1);
    memo->SetDataField(QStringLiteral("DescripcionAmpliada"));
    form->addRow(QStringLiteral("D.Ampliada"), memo);
    PageControl1->addTab(general, QStringLiteral("General"));

    auto* rango = new QWidget(PageControl1);
    rango->setObjectName(QStringLiteral("Rango"));
    auto* capa = new QVBoxLayout(rango);
    EspecificacionRango = new TXOQTable(this);
    EspecificacionRango->SetName(QStringLiteral("EspecificacionRango"));
    EspecificacionRango->SetTableName(NombreTablaReal(QStringLiteral("PROVOPER")));
    EspecificacionRango->DataSet()->BeforeInsert = [this](TDataSet*) {
        // The specification is held while its range is written.
        try {
            if (Table1->State() == dsBrowse)
                Table1->Edit();
        } catch (const std::exception&) {
            MensajeAviso(QStringLiteral("¡El registro está siendo utilizado por otro usuario!"));
            throw;
        }
    };
    EspecificacionRango->OnNewRecord = [this](TDataSet* ds) {
        DBGrid1->SetSelectedIndex(0);
        const QVariantMap v = m_especificaciones->ValoresNuevoRango(ClaveEspecificacion());
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            ds->FieldByName(it.key())->SetValue(it.value());
    };
    DSEspecificacionRango = new TXOQDataSource(this);
    DSEspecificacionRango->setObjectName(QStringLiteral("DSEspecificacionRango"));
    DSEspecificacionRango->SetTabla(EspecificacionRango);
    DSEspecificacionRango->AutoEdit = true;
    DBGrid1 = new TXOQDBGrid(rango);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    for (const auto& [campo, titulo] :
         {std::pair{"DesdeFecha", "Desde Fecha"}, std::pair{"HastaFecha", "Hasta Fecha"},
          std::pair{"DesdeCantidad", "Desde Cantidad"}, std::pair{"HastaCantidad", "Hasta Cantidad"},
          std::pair{"Precio", "Precio"}, std::pair{"TiempoPreparacionPrev", "T.Preparación"},
          std::pair{"TiempoEjecucionPrev", "T.Ejecución"}}) {
        TColumn* c = DBGrid1->Columns.Add();
        c->FieldName = QLatin1String(campo);
        c->Title.Caption = QString::fromUtf8(titulo);
    }
    DBGrid1->SetDataSource(DSEspecificacionRango);
    capa->addWidget(DBGrid1);
    PageControl1->addTab(rango, QStringLiteral("Rango"));
    PageControl1->setCurrentIndex(0);
}

void TfPRODEOPA::CrearMenuPrecios()
{
    auto* menu = new TPopupMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [&](const char* Nombre, const char* Texto, const std::function<void(QObject*)>& Click) {
        auto* i = new TMenuItem(this, QString::fromUtf8(Texto));
        i->SetName(QString::fromLatin1(Nombre));
        i->OnClick = Click;
        i->SetEnabled(!m_soloLectura);
        menu->Items()->Add(i);
    };
    item("InicializarPrecio1", "I&nicializar el Valor del Precio de Compra",
         [this](QObject* s) { InicializarPrecioClick(s); });
    item("AsignarPrecio1", "Asignar &Valor al Precio de Compra", [this](QObject* s) { AsignarPrecioClick(s); });
    item("IncrementoPorcentualPrecio1", "Incremento &Porcentual del Precio de Compra",
         [this](QObject* s) { IncrementoPorcentualPrecioClick(s); });
    menu->AsignarA(Cuerpo());
}

TClaveEspecificacionOperacion TfPRODEOPA::ClaveEspecificacion() const
{
    if (!Table1->Active())
        return {};
    return {Table1->FieldByName(kCamposClave[0])->Value().toLongLong(), Table1->FieldByName(kCamposClave[1])->AsString(),
            Table1->FieldByName(kCamposClave[2])->AsString(), Table1->FieldByName(kCamposClave[3])->AsInteger()};
}

QVariantMap TfPRODEOPA::ClaveFila() const
{
    QVariantMap fila;
    for (const QString& c : kCamposClave)
        fila.insert(c, Table1->FieldByName(c)->Value());
    return fila;
}

void TfPRODEOPA::RegistroCambiado()
{
    if (!Table1->Active() || !EspecificacionRango->Active())
        return;
    const QVariantList clave = ClaveEspecificacion().Valores();
    EspecificacionRango->SetRange(clave, clave);
}

QVariantMap TfPRODEOPA::ValoresNuevaFila() const
{
    if (m_ultimoProveedor.isNull())
        return {};
    return {{kCamposClave[0], m_ultimoProveedor}};
}

void TfPRODEOPA::EnfocarClave()
{
    EditCodigoProveedor->setFocus(Qt::OtherFocusReason);
}

void TfPRODEOPA::AplicarEstadoClave(bool Editable)
{
    for (TDBEdit* e : {EditCodigoProveedor, EditCodigoArticulo, EditCodigoRuta, EditNumeroOperacion})
        e->SetReadOnly(!Editable);
}

bool TfPRODEOPA::SalirClave(TDBEdit* Edit)
{
    if (Estado() != TEstadoMaestro::Insercion)
        return true;
    const QString campo = kCamposClave.value(QList<TDBEdit*>{EditCodigoProveedor, EditCodigoArticulo, EditCodigoRuta,
                                                              EditNumeroOperacion}
                                                 .indexOf(Edit));
    const QVariant valor = Table1->FieldByName(campo)->Value();
    if (campo != kCamposClave[2] && ClaveVacia(valor)) {
        Table1->Cancel();
        return false;
    }
    if (campo == kCamposClave[0] || campo == kCamposClave[3]) {
        const QString limite =
            ComprobarLimiteClave(campo == kCamposClave[0] ? TTipoClave::Entero32 : TTipoClave::Entero16, valor);
        if (!limite.isEmpty()) {
            MensajeAviso(limite);
            return false;
        }
    }
    QVariantMap fila = ClaveFila();
    const QString aviso = m_especificaciones->ComprobarClave(campo, fila);
    if (!aviso.isEmpty()) {
        MensajeAviso(aviso);
        return false;
    }
    if (fila.value(campo) != valor)
        Table1->FieldByName(campo)->SetValue(fila.value(campo));
    if (campo == kCamposClave[3] && m_especificaciones->Existe(ClaveEspecificacion())) {
        MensajeAviso(QStringLiteral("¡ Ya existe el registro !"));
        return false;
    }
    return true;
}

bool TfPRODEOPA::ComprobarFila()
{
    QVariantMap fila = ClaveFila();
    for (const QString& campo : kCamposClave) {
        const QString aviso = m_especificaciones->ComprobarClave(campo, fila);
        if (!aviso.isEmpty()) {
            MensajeAviso(aviso);
            return false;
        }
    }
    Table1->FieldByName(kCamposClave[1])->SetValue(fila.value(kCamposClave[1]));
    return true;
}

bool TfPRODEOPA::EliminarDependientes()
{
    // The ranges go with their specification, in the deletion's transaction.
    const TSqlResult r = Table1->Conexion()->Execute(
        QStringLiteral("DELETE FROM PROVOPER WHERE CodigoProveedor = ? AND CodigoArticulo = ? AND CodigoRuta = ? AND "
                       "NumeroOperacion = ?"),
        ClaveEspecificacion().Valores());
    return r.ok;
}

// ---------------------------------------------------------------------------------------------
// Price tools

bool TfPRODEOPA::PedirNumero(const QString& Texto, const QString& Defecto, const QString& Titulo, bool Entero,
                             double& Valor)
{
    QString respuesta = Defecto;
    MensajePeticion(Texto, respuesta);
    const QString texto = respuesta.trimmed();
    if (texto.isEmpty() || (Entero ? !EsEnteroValido(texto, Titulo) : !EsNumeroValido(texto, Titulo)))
        return false;
    Valor = TextoANumero(texto);
    return true;
}

void TfPRODEOPA::CambioPrecios(const std::function<int(const QString& Condicion, QString& Error)>& Cambio)
{
    if (m_soloLectura || Estado() != TEstadoMaestro::Consulta || !Table1->Active())
        return;
    const QVariantList actual = ClaveEspecificacion().Valores();
    QString error;
    if (Cambio(Table1->CalculaRangoFiltro(), error) < 0)
        MensajeAviso(QStringLiteral("¡No se ha cambiado el precio de compra!\r\n") + error);
    Table1->Refresh();
    if (!Table1->IsEmpty())
        Table1->FindKey(actual);
}

void TfPRODEOPA::InicializarPrecioClick(QObject*)
{
    if (!Confirmado(QStringLiteral("¿ Está seguro de inicializar el valor del precio de compra?")))
        return;
    CambioPrecios([this](const QString& c, QString& e) { return m_especificaciones->InicializarPrecio(c, e); });
}

void TfPRODEOPA::AsignarPrecioClick(QObject*)
{
    double precio = 0;
    if (!Confirmado(QStringLiteral("¿ Está seguro de asignar valor al precio de compra?")) ||
        !PedirNumero(QStringLiteral("Introduzca el valor del precio de compra"), {}, QStringLiteral("Precio"), false,
                     precio))
        return;
    CambioPrecios([this, precio](const QString& c, QString& e) { return m_especificaciones->AsignarPrecio(c, precio, e); });
}

void TfPRODEOPA::IncrementoPorcentualPrecioClick(QObject*)
{
    double porcentaje = 0, decimales = 0;
    if (!Confirmado(QStringLiteral("¿ Está seguro de incrementar el valor del precio de compra?")) ||
        !PedirNumero(QStringLiteral("Introduzca el porcentaje a incrementar el precio de compra"), {},
                     QStringLiteral("Porcentaje"), false, porcentaje) ||
        !PedirNumero(QStringLiteral("Introduzca el número de decimales de precisión: "), QStringLiteral("0"),
                     QStringLiteral("Número de Decimales de Precisión"), true, decimales))
        return;
    const TImporte incremento = TImporte::DeDouble(porcentaje);
    CambioPrecios([this, incremento, decimales](const QString& c, QString& e) {
        return m_especificaciones->IncrementarPrecio(c, incremento, int(decimales), e);
    });
}

// ---------------------------------------------------------------------------------------------
// From a supplier quote

void TfPRODEOPA::MostrarPropuesta(const TPropuestaEspecificacionOfP& Propuesta)
{
    auto* ventana = qobject_cast<TfPRODEOPA*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODEOPA"), nullptr));
    if (!ventana)
        return;
    ventana->show();
    const TClaveEspecificacionOperacion clave{Propuesta.CodigoProveedor, Propuesta.CodigoArticulo, Propuesta.CodigoRuta,
                                              Propuesta.NumeroOperacion};
    if (ventana->Table1->Active() && ventana->Table1->FindKey(clave.Valores()))
        return;
    MensajeInformacion(QStringLiteral("No existe el registro en el Maestro de Especificaciones Proveedor-Operación. "
                                      "Pulse aceptar para darlo de alta."));
    ventana->AgregarClick();
    if (ventana->Estado() != TEstadoMaestro::Insercion)
        return;
    const QVariantList valores = clave.Valores();
    for (int i = 0; i < kCamposClave.size(); ++i)
        ventana->Table1->FieldByName(kCamposClave[i])->SetValue(valores[i]);
    ventana->Table1->FieldByName(QStringLiteral("Precio"))->SetValue(Propuesta.Precio);
    for (const TRangoEspecificacionOfP& r : Propuesta.Rangos)
        ventana->m_rangosPendientes.append({{QStringLiteral("Linea"), r.Linea},
                                            {QStringLiteral("DesdeFecha"), TEspecificacionesOfertaP::DesdeFecha()},
                                            {QStringLiteral("HastaFecha"), TEspecificacionesOfertaP::HastaFecha()},
                                            {QStringLiteral("DesdeCantidad"), r.DesdeCantidad},
                                            {QStringLiteral("HastaCantidad"), r.HastaCantidad},
                                            {QStringLiteral("Precio"), r.Precio}});
}
