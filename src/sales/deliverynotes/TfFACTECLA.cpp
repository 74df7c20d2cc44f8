#include "sales/deliverynotes/TfFACTECLA.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "sales/masters/RejillaRangosEspecificacion.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace
{

const QString kCodigoCliente = QStringLiteral("CodigoCliente");
const QString kCodigoArticulo = QStringLiteral("CodigoArticulo");
const QString kNombreCliente = QStringLiteral("NombreCliente");
const QString kDescripcionArticulo = QStringLiteral("DescripcionArticulo");

void Enfocar(QWidget* Control)
{
    QTimer::singleShot(0, Control, [Control] { Control->setFocus(Qt::OtherFocusReason); });
}

} // namespace

TfFACTECLA::TfFACTECLA(QWidget* parent)
    : TfMaestro(QStringLiteral("TfFACTECLA"), QStringLiteral("CLIEARTI"), kCodigoArticulo, TTipoClave::Texto, parent)
{
    Textos = {QStringLiteral("Maestro de Especificaciones Cliente-Artículo"),
              QStringLiteral("¡Imposible modificar el registro!. Es posible que esté siendo modificado por otro usuario."),
              QStringLiteral("¡ Este registro ya existe !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¿ Está seguro de querer eliminar el registro ?"),
              QStringLiteral("¡ Este registro no puede eliminarse !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro.clear();
    PedirValor = [](const QString& Texto, const QString& Defecto) -> QVariant {
        QString respuesta = Defecto;
        MensajePeticion(Texto, respuesta);
        return respuesta;
    };
    Table1->DataSet()->AddField(kNombreCliente, ftString, 40, fkCalculated);
    Table1->DataSet()->AddField(kDescripcionArticulo, ftString, 40, fkCalculated);
    Table1->DataSet()->OnCalcFields = [this](TDataSet* ds) { CalcularNombres(ds); };
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearCabecera();
    CrearPaginas();
    CrearRangos();
    CrearMenu();
    Iniciar();
    PageControl1->SetActivePage(General);
}

TfFACTECLA::~TfFACTECLA()
{
    Table1->DataSet()->OnCalcFields = nullptr;
    EspecificacionRango->OnNewRecord = nullptr;
}

QVariant TfFACTECLA::Primero(const QString& Sql, const QVariantList& Valores)
{
    TSqlConnection* c = Table1->Conexion();
    if (!c)
        return {};
    const TSqlResult r = c->Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0] : QVariant();
}

void TfFACTECLA::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("P1"));
    auto* rejilla = new QGridLayout(panel);
    const auto edit = [&](const QString& campo, bool soloLectura) {
        auto* e = new TDBEdit(panel);
        e->SetName(QStringLiteral("Edit") + campo);
        e->SetDataSource(DataSource1);
        e->SetDataField(campo);
        e->SetReadOnly(soloLectura);
        return e;
    };
    EditCodigoCliente = edit(kCodigoCliente, false);
    EditNombreCliente = edit(kNombreCliente, true);
    EditCodigoArticulo = edit(kCodigoArticulo, false);
    EditDescripcionArticulo = edit(kDescripcionArticulo, true);
    rejilla->addWidget(new QLabel(QStringLiteral("Código Cliente"), panel), 0, 0);
    rejilla->addWidget(EditCodigoCliente, 0, 1);
    rejilla->addWidget(EditNombreCliente, 0, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Código Artículo"), panel), 1, 0);
    rejilla->addWidget(EditCodigoArticulo, 1, 1);
    rejilla->addWidget(EditDescripcionArticulo, 1, 2);
    EditCodigoCliente->OnExit = [this](QObject*) { SalirCliente(); };
    EditCodigoArticulo->OnExit = [this](QObject*) { SalirArticulo(); };
    EditCodigoCliente->OnDblClick = [this](QObject*) {
        const QVariant elegido = BuscarRegistroConFiltro(QStringLiteral("CLIENTE"), 0, {});
        if (Estado() == TEstadoMaestro::Insercion && !elegido.isNull() && !elegido.toList().isEmpty())
            Table1->FieldByName(kCodigoCliente)->SetValue(elegido.toList().value(0));
    };
    EditCodigoArticulo->OnDblClick = [this](QObject*) {
        const QVariant elegido = BuscarRegistroConFiltro(QStringLiteral("ARTICULO"), 0, {});
        if (Estado() == TEstadoMaestro::Insercion && !elegido.isNull() && !elegido.toList().isEmpty())
            Table1->FieldByName(kCodigoArticulo)->SetValue(elegido.toList().value(0));
    };
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

void TfFACTECLA::CrearPaginas()
{
    PageControl1 = new TPageControl(Cuerpo());
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TConstructorFicha f(PageControl1, DataSource1);
    General = f.Pagina(QStringLiteral("General"), QStringLiteral("General"),
                       {{"CodigoAlternativo", "Código Alternativo"},
                        {"Descripcion", "Descripción"},
                        {"DescripcionAmpliada", "Descripción Ampliada", TTipoCampoFicha::Memo},
                        {"PrecioVenta", "Precio Venta"},
                        {"DtoLinea1", "Descuentos de Línea"},
                        {"DtoLinea2", ""},
                        {"DtoLinea3", ""},
                        {"CuentaVentas", "Cuenta Ventas"},
                        {"NumeroPlano", "Número Plano"},
                        {"Version", "Versión Actual"},
                        {"VersionAlternativa", "Versión Alternativa"},
                        {"Comision", "Comisión"},
                        {"EmitirCertificadoCalidad", "Emitir Certificado de Calidad", TTipoCampoFicha::Lista, "SI|NO"}});
    for (const auto& [campo, titulo] : {std::pair{"RangosPorLoteOptimo", "Rangos por lote óptimo"},
                                        std::pair{"EsPrecioNeto", "Es Precio Neto"}}) {
        auto* check = new TDBCheckBox(General, QString::fromUtf8(titulo));
        check->SetName(QStringLiteral("Edit") + QString::fromLatin1(campo));
        check->ValueChecked = QStringLiteral("SI");
        check->ValueUnchecked = QStringLiteral("NO");
        check->SetDataSource(DataSource1);
        check->SetDataField(QString::fromLatin1(campo));
        f.Agregar(General, {}, check);
    }
    Rango = new TTabSheet(PageControl1, QStringLiteral("Rango"));
    Rango->setObjectName(QStringLiteral("Rango"));
    Empaque = f.Pagina(QStringLiteral("Empaque"), QStringLiteral("Empaque"),
                       {{"CodigoEnvase", "Envase Habitual"},
                        {"CodigoEnvaseContenedor", "Envase Contenedor"},
                        {"CantidadPorEnvase", "Cantidad por Envase"},
                        {"CantidadEnvasesContenedor", "Envases por Contenedor"},
                        {"InstruccionesEmbalaje", "Instrucciones Empaque", TTipoCampoFicha::Memo},
                        {"ConfiguracionEDI", "Configuración EDI", TTipoCampoFicha::Memo}});
    EditCuentaVentas = qobject_cast<TDBEdit*>(f.Controles().value(QStringLiteral("CuentaVentas")));
    EditConfiguracionEDI = qobject_cast<TDBMemo*>(f.Controles().value(QStringLiteral("ConfiguracionEDI")));
    EditConfiguracionEDI->setToolTip(QStringLiteral("Haga doble click o pulse F2 para cambiar la Configuración EDI"));
    EditConfiguracionEDI->OnDblClick = [this](QObject*) {
        try {
            if (Table1->State() == dsBrowse)
                Table1->Edit();
        } catch (const std::exception&) {
            return;
        }
        const QString r = EditarRegistroINI(QStringLiteral("NumeroLote=Sin Simbolo"),
                                            Table1->FieldByName(QStringLiteral("ConfiguracionEDI"))->AsString(),
                                            QStringLiteral("Instrucciones"), QStringLiteral("Campo;Valor"),
                                            QStringLiteral("NumeroLote=Sin Simbolo"));
        if (!r.isNull())
            Table1->FieldByName(QStringLiteral("ConfiguracionEDI"))->SetValue(r);
    };
    EditCuentaVentas->OnExit = [this](QObject*) {
        if (Estado() != TEstadoMaestro::Consulta && QApplication::focusWidget() != pbCancelar &&
            !ComprobarCuentaVentas())
            Enfocar(EditCuentaVentas);
    };
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(PageControl1, 1);
}

void TfFACTECLA::CrearRangos()
{
    const TRejillaRangosEspecificacion r = CrearRejillaRangosEspecificacion(
        this, Rango, {QStringLiteral("CLIEARTR"), kCodigoCliente, kCodigoArticulo, Table1, DataSource1, true});
    EspecificacionRango = r.Tabla;
    DSEspecificacionRango = r.Fuente;
    DBGrid1 = r.Rejilla;
}

void TfFACTECLA::CrearMenu()
{
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const std::pair<const char*, const char*> entradas[] = {
        {"&Filtrar Registros...", "FiltrarRegistros1Click"},
        {"&Cancelar Filtros", "CancelarFiltrosClick"},
        {"I&nicializar el Valor del Precio de Venta", "InicializarPrecioVentaClick"},
        {"Asignar &Valor al Precio de Venta", "AsignarPrecioVentaClick"},
        {"Incremento &Porcentual del Precio de Venta", "IncrementoPorcentualPrecioVentaClick"},
        {"Inicializar el Valor de los &Descuentos", "InicializarDescuentosClick"},
        {"Asignar Valor a los De&scuentos", "AsignarDescuentosClick"}};
    for (const auto& [titulo, operacion] : entradas) {
        auto* item = new TMenuItem(this, QString::fromUtf8(titulo));
        const char* op = operacion;
        item->OnClick = [this, op](QObject*) { QMetaObject::invokeMethod(this, op, Q_ARG(QObject*, nullptr)); };
        PopupMenu1->Items()->Add(item);
    }
    PopupMenu1->AsignarA(Cuerpo());
}

bool TfFACTECLA::SalirRango() { return GrabarRangoEspecificacion(EspecificacionRango); }

void TfFACTECLA::CalcularNombres(TDataSet* DataSet)
{
    const int cliente = DataSet->FieldByName(kCodigoCliente)->AsInteger();
    const QString articulo = DataSet->FieldByName(kCodigoArticulo)->AsString();
    DataSet->FieldByName(kNombreCliente)
        ->SetValue(cliente == 0 ? QVariant() : Primero(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {cliente}));
    DataSet->FieldByName(kDescripcionArticulo)
        ->SetValue(articulo.isEmpty() ? QVariant()
                                      : Primero(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {articulo}));
}

// The ranges go with their specification, in the deletion's transaction: when one cannot go,
// the specification stays.
bool TfFACTECLA::EliminarDependientes()
{
    TSqlConnection* conexion = Table1->Conexion();
    return conexion &&
           conexion
               ->Execute(QStringLiteral("DELETE FROM CLIEARTR WHERE CodigoCliente = ? AND CodigoArticulo = ?"),
                         {Table1->FieldByName(kCodigoCliente)->Value(), Table1->FieldByName(kCodigoArticulo)->Value()})
               .ok;
}

QVariantMap TfFACTECLA::ValoresNuevaFila() const
{
    QVariantMap valores = {{"EmitirCertificadoCalidad", QStringLiteral("NO")},
                           {"RangosPorLoteOptimo", QStringLiteral("NO")},
                           {"EsPrecioNeto", QStringLiteral("NO")}};
    if (m_ultimoCliente != 0)
        valores.insert(kCodigoCliente, m_ultimoCliente);
    return valores;
}

bool TfFACTECLA::ComprobarCliente()
{
    bool ok = false;
    const int cliente = Table1->FieldByName(kCodigoCliente)->AsString().trimmed().toInt(&ok);
    if (ok && Primero(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = ?"), {cliente}).toInt() > 0)
        return true;
    MensajeAviso(QStringLiteral("No existe el Cliente"));
    return false;
}

bool TfFACTECLA::ComprobarArticulo()
{
    QString codigo;
    TMDAlmacen* almacen = MDAlmacen();
    const QString tecleado = Table1->FieldByName(kCodigoArticulo)->AsString().trimmed();
    if (almacen ? almacen->ExisteCodigoArticulo(tecleado, codigo)
                : Primero(QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"), {tecleado}).isValid()) {
        if (almacen && codigo != Table1->FieldByName(kCodigoArticulo)->AsString())
            Table1->FieldByName(kCodigoArticulo)->SetValue(codigo);
        return true;
    }
    MensajeAviso(QStringLiteral("No existe el Articulo"));
    return false;
}

bool TfFACTECLA::ComprobarCuentaVentas()
{
    const QString cuenta = Table1->FieldByName(QStringLiteral("CuentaVentas"))->AsString();
    if (cuenta.isEmpty())
        return true;
    const QVariant digitos = Primero(QStringLiteral("SELECT DigitosCuentas FROM PARACONT"), {});
    if (digitos.isNull() || cuenta.size() == digitos.toInt())
        return true;
    MensajeAviso(QStringLiteral("El número de dígitos de la Cuenta de Ventas es incorrecto"));
    return false;
}

bool TfFACTECLA::ComprobarFila()
{
    if (QApplication::focusWidget() == pbCancelar)
        return true;
    if (!ComprobarCliente() || !ComprobarArticulo() || !ComprobarCuentaVentas())
        return false;
    // The next specification starts with this one's customer.
    m_ultimoCliente = Table1->FieldByName(kCodigoCliente)->AsInteger();
    return true;
}

bool TfFACTECLA::SalirCliente()
{
    if (Estado() == TEstadoMaestro::Consulta)
        return true;
    const QString texto = Table1->FieldByName(kCodigoCliente)->AsString().trimmed();
    if (QApplication::focusWidget() == pbCancelar || texto.isEmpty()) {
        Table1->Cancel();
        return false;
    }
    bool ok = false;
    const qlonglong codigo = texto.toLongLong(&ok);
    if (!ok || codigo < 1) {
        MensajeAviso(QStringLiteral("¡ El valor debe estar entre 1 y 9999999999 !"));
        Enfocar(EditCodigoCliente);
        return false;
    }
    if (ComprobarCliente())
        return true;
    Enfocar(EditCodigoCliente);
    return false;
}

bool TfFACTECLA::SalirArticulo()
{
    if (Estado() == TEstadoMaestro::Consulta)
        return true;
    if (QApplication::focusWidget() == pbCancelar ||
        Table1->FieldByName(kCodigoArticulo)->AsString().trimmed().isEmpty()) {
        Table1->Cancel();
        return false;
    }
    const bool correcto = ComprobarCliente() && ComprobarArticulo() &&
                          (Estado() != TEstadoMaestro::Insercion ||
                           SalirClave(Table1->FieldByName(kCodigoArticulo)->Value()));
    if (!correcto && Estado() != TEstadoMaestro::Consulta)
        Enfocar(EditCodigoArticulo);
    return correcto;
}

bool TfFACTECLA::ExisteClave(const QVariant& Valor)
{
    return Primero(QStringLiteral("SELECT COUNT(*) FROM CLIEARTI WHERE CodigoCliente = ? AND CodigoArticulo = ?"),
                   {Table1->FieldByName(kCodigoCliente)->Value(), Valor})
               .toLongLong() > 0;
}

void TfFACTECLA::EnfocarClave()
{
    EditCodigoCliente->setFocus(Qt::OtherFocusReason);
}

void TfFACTECLA::AplicarEstadoClave(bool Editable)
{
    for (TDBEdit* edit : {EditCodigoCliente, EditCodigoArticulo}) {
        edit->SetReadOnly(!Editable);
        QPalette paleta = edit->palette();
        paleta.setColor(QPalette::Base, Editable ? QColor(Qt::white) : paleta.color(QPalette::Button));
        edit->setPalette(paleta);
    }
}

// ---------------------------------------------------------------------------------------------
// Bulk changes

bool TfFACTECLA::Confirmar(const QString& Pregunta)
{
    QString respuesta;
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

bool TfFACTECLA::PedirNumero(const QString& Texto, const QString& Defecto, const QString& Titulo, bool Entero,
                             double& Valor)
{
    const QVariant r = PedirValor(Texto, Defecto);
    const QString texto = r.toString().trimmed();
    if (r.isNull() || texto.isEmpty())
        return false;
    if (Entero ? !EsEnteroValido(texto, Titulo) : !EsNumeroValido(texto, Titulo))
        return false;
    Valor = TextoANumero(QString(texto).remove(QLatin1Char('.')));
    return true;
}

int TfFACTECLA::CambioMasivo(const QString& Titulo, const std::function<void(TDataSet*)>& Cambio)
{
    if (Estado() != TEstadoMaestro::Consulta || !Table1->Active())
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString clave = Table1->IsEmpty() ? QString()
                                            : Table1->FieldByName(kCodigoCliente)->AsString() + QLatin1Char(';') +
                                                  Table1->FieldByName(kCodigoArticulo)->AsString();
    Table1->DataSet()->DisableControls();
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), Titulo, QStringLiteral("Procesando..."));
    // The keys first: a post may move the table's window, the walk must not skip or repeat.
    QList<QVariantList> claves;
    for (Table1->First(); !Table1->Eof(); Table1->Next())
        claves << QVariantList{Table1->FieldByName(kCodigoCliente)->Value(),
                               Table1->FieldByName(kCodigoArticulo)->Value()};
    int cambiadas = 0;
    for (const QVariantList& c : claves) {
        if (ModuloDatos)
            ModuloDatos->MensajeProgreso(QString(), Titulo, c[0].toString() + QLatin1Char(';') + c[1].toString());
        // A specification that cannot be changed (locked, refused) is left as it is.
        try {
            if (!Table1->Locate(kCodigoCliente + QLatin1Char(';') + kCodigoArticulo, c))
                continue;
            Table1->Edit();
            Cambio(Table1->DataSet());
            Table1->Post();
            ++cambiadas;
        } catch (const std::exception&) {
            if (Table1->State() != dsBrowse)
                Table1->Cancel();
        }
    }
    Table1->Refresh();
    Table1->DataSet()->EnableControls();
    if (!clave.isEmpty())
        Table1->Locate(kCodigoCliente + QLatin1Char(';') + kCodigoArticulo,
                       QVariantList{clave.section(QLatin1Char(';'), 0, 0).toInt(), clave.section(QLatin1Char(';'), 1)});
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), Titulo, {});
    QApplication::restoreOverrideCursor();
    return cambiadas;
}

void TfFACTECLA::InicializarPrecioVentaClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de inicializar el valor del precio de venta?")))
        return;
    CambioMasivo(QStringLiteral("Inicializando el Precio de Venta"),
                 [](TDataSet* ds) { ds->FieldByName(QStringLiteral("PrecioVenta"))->SetValue(0.0); });
}

void TfFACTECLA::AsignarPrecioVentaClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de asignar valor al precio de venta?")))
        return;
    double precio = 0;
    if (!PedirNumero(QStringLiteral("Introduzca el valor del precio de venta"), {}, QStringLiteral("Precio"), false, precio))
        return;
    CambioMasivo(QStringLiteral("Asignando valor al Precio de Venta"),
                 [precio](TDataSet* ds) { ds->FieldByName(QStringLiteral("PrecioVenta"))->SetValue(precio); });
}

void TfFACTECLA::IncrementoPorcentualPrecioVentaClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de incrementar el valor del precio de venta?")))
        return;
    double porcentaje = 0, decimales = 0;
    if (!PedirNumero(QStringLiteral("Introduzca el porcentaje a incrementar el precio de venta"), {},
                     QStringLiteral("Porcentaje"), false, porcentaje) ||
        !PedirNumero(QStringLiteral("Introduzca el número de decimales de precisión: "), QStringLiteral("0"),
                     QStringLiteral("Número de Decimales de Precisión"), true, decimales))
        return;
    CambioMasivo(QStringLiteral("Incrementando el Precio de Venta"), [porcentaje, decimales](TDataSet* ds) {
        TField* precio = ds->FieldByName(QStringLiteral("PrecioVenta"));
        precio->SetValue(Redondear(int(decimales), precio->AsFloat() * (1 + porcentaje / 100)));
    });
}

void TfFACTECLA::InicializarDescuentosClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de inicializar el valor de los tres descuentos de linea?")))
        return;
    CambioMasivo(QStringLiteral("Inicializando los Descuentos"), [](TDataSet* ds) {
        for (const char* d : {"DtoLinea1", "DtoLinea2", "DtoLinea3"})
            ds->FieldByName(QString::fromLatin1(d))->SetValue(0.0);
    });
}

void TfFACTECLA::AsignarDescuentosClick(QObject*)
{
    if (!Confirmar(QStringLiteral("¿ Está seguro de asignar valor a los tres descuentos de linea?")))
        return;
    double d[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!PedirNumero(QStringLiteral("Introduzca el valor del Dto Linea %1").arg(i + 1), QStringLiteral("0"),
                         QStringLiteral("Descuento Linea %1").arg(i + 1), false, d[i]))
            return;
    CambioMasivo(QStringLiteral("Asignando valor a los Descuentos"), [d](TDataSet* ds) {
        for (int i = 0; i < 3; ++i)
            ds->FieldByName(QStringLiteral("DtoLinea%1").arg(i + 1))->SetValue(d[i]);
    });
}

void TfFACTECLA::CancelarFiltrosClick(QObject*)
{
    Table1->SetFiltroUsuario({});
    Table1->SetFilter({});
    Table1->SetFiltered(false);
    Table1->Refresh();
}
