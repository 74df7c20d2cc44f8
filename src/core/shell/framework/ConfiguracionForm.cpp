#include "core/shell/framework/ConfiguracionForm.h"

#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/ManejadoresEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/TraduccionForm.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"

#include <QAction>
#include <QMetaMethod>

namespace
{

const QString kPlantillaBase = QStringLiteral("#,###.##");

QString Traducir(const QString& texto)
{
    return ModuloDatos ? ModuloDatos->GetMsgIdioma(texto) : texto;
}

bool ModoAdministrador()
{
    return EsSI(ConfiguracionInicio().ModoAdministradorActivado);
}

// The named components of a window, parents before children.
QList<QObject*> Componentes(QObject* ventana)
{
    if (auto* form = qobject_cast<TForm*>(ventana))
        return form->Components();
    QList<QObject*> lista;
    for (QObject* hijo : ventana->findChildren<QObject*>())
        if (!hijo->objectName().isEmpty())
            lista << hijo;
    return lista;
}

// A component of the window by name, ignoring case.
QObject* Buscar(QObject* ventana, const QString& nombre)
{
    if (auto* form = qobject_cast<TForm*>(ventana))
        return form->FindComponent(nombre);
    for (QObject* hijo : ventana->findChildren<QObject*>())
        if (hijo->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return hijo;
    return nullptr;
}

template <class T> T* Buscar(QObject* ventana, const QString& nombre)
{
    return qobject_cast<T*>(Buscar(ventana, nombre));
}

// Whether the window publishes an operation of that name (a slot or Q_INVOKABLE).
bool Publica(QObject* ventana, const char* nombre)
{
    const QMetaObject* meta = ventana->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).name() == nombre)
            return true;
    return false;
}

// ---- context menu of the control panel ------------------------------------------------------

// The record whose user fields Ctrl+Num+ shows: the active grid's, else DataSource1's, when
// it is browsing.
void MostrarCamposUsuario(TForm* form)
{
    TDataSet* ds = nullptr;
    if (auto* grid = qobject_cast<TDBGrid*>(form->ActiveControl()))
        ds = grid->DataSet();
    else if (auto* fuente = Buscar<TDataSource>(form, QStringLiteral("DataSource1")))
        ds = fuente->DataSet();
    if (ds && ds->State() == dsBrowse && fGENEINIC && fGENEINIC->VisualizarCamposUsuarioRegistro)
        fGENEINIC->VisualizarCamposUsuarioRegistro(ds);
}

TMenuItem* NuevaEntrada(QObject* owner, const QString& nombre, const QString& caption,
                        const QKeySequence& atajo = {})
{
    auto* entrada = new TMenuItem(owner, caption);
    entrada->SetName(nombre);
    entrada->SetShortCut(atajo);
    return entrada;
}

void InsertarCamposUsuario(TForm* form, TMenuItem* ficha)
{
    TMenuItem* campos = NuevaEntrada(form, {}, Traducir(QStringLiteral("Campos de Usuario")),
                                     QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QPointer<TForm> destino(form);
    campos->OnClick = [destino](QObject*) {
        if (destino)
            MostrarCamposUsuario(destino);
    };
    ficha->Insert(0, campos);
    ficha->Insert(1, NuevaEntrada(form, {}, QStringLiteral("-")));
}

void CopiarEntradas(TMenuItem* ficha, TPopupMenu* popup)
{
    for (int i = 0; i < ficha->Count(); ++i) {
        TMenuItem* origen = ficha->Items(i);
        TMenuItem* copia = NuevaEntrada(popup, {}, Traducir(origen->Caption()), origen->ShortCut());
        copia->OnClick = origen->OnClick;
        popup->Items()->Add(copia);
    }
}

void CrearBotonMenu(TForm* form, QWidget* panelControl, TMenuItem* ficha, TPopupMenu* popup)
{
    auto* panel = new TPanel(form);
    panel->SetName(QStringLiteral("PanelPopupMainMenu1"));
    panel->SetBevelOuter(bvNone);
    panel->setFrameShape(QFrame::NoFrame);
    QWidget* contenedor = panelControl->parentWidget() ? panelControl->parentWidget() : form;
    panel->setGeometry(contenedor->contentsRect().width() / 2 - 8, 1, 17, 9);
    auto* boton = new TSpeedButton(panel);
    boton->SetName(QStringLiteral("pbContextMenuPanelControl"));
    boton->setAutoRaise(true);
    boton->setGeometry(0, -1, 17, 9);
    boton->setToolTip(QStringLiteral("Pulse para ver las opciones disponibles"));
    QPointer<TMenuItem> pficha(ficha);
    boton->OnClick = [pficha, popup, boton](QObject*) {
        if (!pficha)
            return;
        TMenuItem* raiz = popup->Items();
        for (int i = 0; i < pficha->Count() && i < raiz->Count(); ++i) {
            raiz->Items(i)->SetVisible(pficha->Items(i)->Visible());
            raiz->Items(i)->SetEnabled(pficha->Items(i)->Enabled());
        }
        popup->Popup(boton->mapToGlobal(QPoint(-148, boton->height() + 1)));
    };
}

void CrearMenuContextual(TForm* form)
{
    auto* ficha = Buscar<TMenuItem>(form, QStringLiteral("Ficha1"));
    auto* panelControl = qobject_cast<QWidget*>(Buscar(form, QStringLiteral("PanelControl")));
    QObject* owner = form->parent() ? form->parent() : form;
    if (!ficha || !panelControl || Buscar(owner, QStringLiteral("PopupMainMenu1")))
        return;
    auto* popup = new TPopupMenu(form);
    popup->setObjectName(QStringLiteral("PopupMainMenu1"));
    if (form->objectName() != QLatin1String("fGENEUSER"))
        InsertarCamposUsuario(form, ficha);
    CopiarEntradas(ficha, popup);
    CrearBotonMenu(form, panelControl, ficha, popup);
}

// ---- "contains" filter entry ----------------------------------------------------------------

TPopupMenu* PopupDe(QObject* ventana, TMenuItem* entrada)
{
    TMenuItem* raiz = entrada;
    while (raiz->Parent())
        raiz = raiz->Parent();
    for (TPopupMenu* popup : ventana->findChildren<TPopupMenu*>())
        if (popup->Items() == raiz)
            return popup;
    return nullptr;
}

void InsertarFiltroContiene(QWidget* ventana)
{
    auto* encontrada = Buscar<TMenuItem>(ventana, QStringLiteral("FiltrarRegistros1"));
    if (!encontrada)
        encontrada = Buscar<TMenuItem>(ventana, QStringLiteral("FiltrarRegistrosporValorIgualA"));
    TPopupMenu* popup = encontrada ? PopupDe(ventana, encontrada) : nullptr;
    if (!popup)
        return;
    TMenuItem* raiz = popup->Items();
    for (int i = 0; i < raiz->Count(); ++i) {
        if (raiz->Items(i)->Caption().compare(encontrada->Caption(), Qt::CaseInsensitive) != 0)
            continue;
        TMenuItem* contiene = NuevaEntrada(
            popup, QStringLiteral("FiltrarRegistrosporContieneA"),
            Traducir(QStringLiteral("Filtrar Registros por Valor Contiene a...")),
            QKeySequence(Qt::CTRL | Qt::Key_N));
        QPointer<QObject> propietario(popup->parent());
        contiene->OnClick = [propietario, contiene](QObject*) {
            if (propietario)
                InvocarOperacion(propietario, "FiltrarRegistrosporValorClick", contiene);
        };
        raiz->Insert(i, contiene);
        return;
    }
}

// ---- tables, rights and handlers ------------------------------------------------------------

void AsignarNombresReales(QObject* ventana)
{
    TCursorEspera espera;
    for (TXOQTable* tabla : ventana->findChildren<TXOQTable*>())
        if (!tabla->TableName().isEmpty())
            tabla->SetTableName(NombreTablaReal(tabla->TableName()));
}

// The user's rights on the window (by its caption): false when the window was closed.
bool AplicarDerechosAcceso(QWidget* ventana)
{
    if (!ModuloDatos)
        return true;
    const QString tipo = ModuloDatos->TipoAccesoPrograma(
        CodigoUsuarioActivo, ventana->windowTitle(), QStringLiteral("Silenciosa"));
    if (tipo == QLatin1String("Solo Lectura"))
        ReasignaSoloLectura(ventana);
    if (tipo != QLatin1String("Ninguno"))
        return true;
    // Nothing of the window may be written even if its own close query kept it open.
    ReasignaSoloLectura(ventana);
    if (auto* form = qobject_cast<TForm*>(ventana))
        form->Close();
    else
        ventana->close();
    return false;
}

void AsignarManejadoresDataSets(QObject* ventana)
{
    for (TXOQTable* tabla : ventana->findChildren<TXOQTable*>()) {
        if (tabla->TableName().isEmpty())
            continue;
        TDataSet* ds = tabla->DataSet();
        if (!ds->BeforePost)
            ds->BeforePost = [](TDataSet* d) { DataSetBeforePostStandard(d); };
        if (!ds->AfterPost)
            ds->AfterPost = [](TDataSet* d) {
                if (fGENEINIC)
                    fGENEINIC->DataSetAfterPostStandard(d);
            };
        if (!ds->BeforeDelete)
            ds->BeforeDelete = [](TDataSet* d) {
                if (fGENEINIC)
                    fGENEINIC->DataSetBeforeDeleteStandard(d);
            };
    }
}

void AsignarManejadoresForm(TForm* form)
{
    if (!form->OnCloseQuery)
        form->OnCloseQuery = [](QObject* s, bool& puede) { FormCloseQueryStandard(s, puede); };
    if (!form->OnKeyUp)
        form->OnKeyUp = [](QObject*, int&, Qt::KeyboardModifiers) { RegistrarActividad(); };
    // A window's own resize handler stands for its published "FormResize".
    if (!form->OnResize)
        form->OnResize = [](QObject* s) { OnFormResize(s); };
}

void AsignarVisualizacionPrevia(QObject* ventana)
{
    QObject* componente = Buscar(ventana, QStringLiteral("VisualizacionPrevia"));
    if (!componente)
        return;
    const bool marcado = EsSI(ConfiguracionInicio().VisualizacionPreviaActivada);
    if (auto* entrada = qobject_cast<TMenuItem*>(componente)) {
        entrada->SetChecked(marcado);
    } else if (componente->metaObject()->indexOfProperty("checked") >= 0) {
        componente->setProperty("checkable", true);
        componente->setProperty("checked", marcado);
    }
}

// Plain edits offer the look-up of the table associated with them on a double click, unless
// the window handles the double click itself.
void AsignarDobleClicEdiciones(QObject* ventana)
{
    for (TEdit* edicion : ventana->findChildren<TEdit*>())
        if (!edicion->OnDblClick)
            edicion->OnDblClick = [](QObject* s) { OnDblClick(s); };
}

// Windows with electronic documents: Table1 follows the documents window and checks its
// deletes, unless the window handles those events itself.
void AsignarDocumentacionElectronica(QObject* ventana)
{
    auto* tabla = Buscar<TXOQTable>(ventana, QStringLiteral("Table1"));
    if (!tabla || !Buscar(ventana, QStringLiteral("DocumentacionElectronica1")))
        return;
    TDataSet* ds = tabla->DataSet();
    if (!Publica(ventana, "Table1AfterScroll") && !ds->AfterScroll)
        ds->AfterScroll = [](TDataSet* d) { TablaAfterScroll(d); };
    if (!Publica(ventana, "Table1BeforeDelete") && !ds->BeforeDelete)
        ds->BeforeDelete = [](TDataSet* d) {
            if (fGENEINIC)
                fGENEINIC->DataSetBeforeDeleteStandard(d);
        };
}

// ---- visibility -----------------------------------------------------------------------------

bool Listado(const QStringList& lista, const QString& entrada)
{
    return lista.contains(entrada, Qt::CaseInsensitive);
}

void OcultarControl(QObject* control)
{
    if (auto* hoja = qobject_cast<TTabSheet*>(control))
        hoja->SetTabVisible(false);
    else if (auto* entrada = qobject_cast<TMenuItem*>(control))
        entrada->SetVisible(false);
    else if (auto* accion = qobject_cast<QAction*>(control))
        accion->setVisible(false);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setVisible(false);
}

bool OcultarColumna(TDBGrid* grid, const QString& campo)
{
    for (int i = 0; i < grid->Columns.Count(); ++i) {
        TColumn* columna = grid->Columns[i];
        if (columna->FieldName.compare(campo, Qt::CaseInsensitive) == 0) {
            columna->Visible = false;
            return true;
        }
    }
    return false;
}

// The name of a dataset as its field components were named (the keyed table's name).
QString NombreDataSet(TDataSet* ds)
{
    TXOQTable* tabla = TablaDeDataSet(ds);
    return tabla ? tabla->objectName() : ds->objectName();
}

void OcultarColumnasGrid(TDBGrid* grid, const QString& entradaGrid, const QStringList& lista)
{
    bool cambio = false;
    if (TDataSet* ds = grid->DataSet()) {
        const QString prefijo = entradaGrid + QLatin1Char('.') + NombreDataSet(ds);
        for (int i = 0; i < ds->FieldCount(); ++i) {
            const QString campo = ds->Fields(i)->FieldName();
            if (Listado(lista, prefijo + campo))
                cambio = OcultarColumna(grid, campo) || cambio;
        }
    } else {
        for (int i = 0; i < grid->Columns.Count(); ++i) {
            TColumn* columna = grid->Columns[i];
            for (const QString& entrada : lista) {
                if (entrada.startsWith(entradaGrid + QLatin1Char('.'), Qt::CaseInsensitive) &&
                    entrada.endsWith(columna->FieldName, Qt::CaseInsensitive)) {
                    columna->Visible = false;
                    cambio = true;
                    break;
                }
            }
        }
    }
    if (cambio)
        grid->LayoutChanged();
}

QStringList ListaDeTexto(const QString& texto)
{
    QStringList lista = texto.split(QLatin1Char(','), Qt::SkipEmptyParts);
    lista.sort(Qt::CaseInsensitive);
    lista.removeDuplicates();
    return lista;
}

} // namespace

// ---- public operations ----------------------------------------------------------------------

void ConfigurarForm(TfGENEINIC& marco, QObject* Sender, const QString& Opciones)
{
    Q_UNUSED(Opciones);
    auto* ventana = qobject_cast<QWidget*>(Sender);
    if (!ventana)
        return; // data modules are not configured
    auto* form = qobject_cast<TForm*>(ventana);
    if (form)
        CrearMenuContextual(form);
    InsertarFiltroContiene(ventana);
    if (Buscar(ventana, QStringLiteral("PanelControl")))
        if (auto* navegador = Buscar<TPanel>(ventana, QStringLiteral("PanelNavegador")))
            navegador->SetBevelOuter(bvNone);
    AsignarNombresReales(ventana);
    ReasignaPlantillaComponentes(ventana);
    if (ModoAdministrador())
        ReasignaHint(marco, ventana);
    if (!AplicarDerechosAcceso(ventana))
        return;
    AsignarManejadoresDataSets(ventana);
    if (form)
        AsignarManejadoresForm(form);
    AsignarVisualizacionPrevia(ventana);
    AsignarDocumentacionElectronica(ventana);
    AsignarDobleClicEdiciones(ventana);
    ConfigurarFormFinal(marco, ventana);
}

void ConfigurarFormFinal(TfGENEINIC& marco, QObject* Sender)
{
    if (!Sender)
        return;
    if (EsSI(ConfiguracionInicio().ModoControlesNoVisiblesActivado) && !ModoAdministrador())
        ReasignaVisible(marco, Sender);
    SetInternacionalizacion(Sender, ConfiguracionInicio().IdiomaInicio);
}

QString ReasignaPlantilla(const QString& NombreCampo)
{
    auto contiene = [&](const QString& palabra) {
        return !palabra.isEmpty() && NombreCampo.contains(palabra, Qt::CaseInsensitive);
    };
    if (contiene(QStringLiteral("Precio")))
        return TModuloDatos::PlantillasNumericas[2];
    if (contiene(QStringLiteral("Importe")))
        return TModuloDatos::PlantillasNumericas[3];
    for (int n = 1; n <= 5; ++n)
        for (const QString& palabra : TModuloDatos::CamposPlantillaNumerica[n])
            if (contiene(palabra.trimmed()))
                return TModuloDatos::PlantillasNumericas[n];
    if (contiene(QStringLiteral("Total")))
        return TModuloDatos::PlantillasNumericas[3];
    return TModuloDatos::PlantillaNumericaStd;
}

void ReasignaPlantillaComponente(QObject* Componente)
{
    if (!Componente)
        return;
    QString nombre;
    for (const char* propiedad : {"FieldName", "Expression", "DataField"}) {
        nombre = Componente->property(propiedad).toString();
        if (!nombre.isEmpty())
            break;
    }
    for (const char* propiedad : {"DisplayFormat", "Mask"}) {
        const QVariant valor = Componente->property(propiedad);
        if (valor.isValid() && valor.toString() == kPlantillaBase)
            Componente->setProperty(propiedad, ReasignaPlantilla(nombre));
    }
}

void ReasignaPlantillaComponentes(QObject* Sender)
{
    if (!Sender)
        return;
    for (QObject* componente : Componentes(Sender))
        ReasignaPlantillaComponente(componente);
}

void ReasignaHint(TfGENEINIC& marco, QObject* Componente)
{
    if (!Componente)
        return;
    {
        TCursorEspera espera;
        for (QObject* c : Componentes(Componente))
            if (auto* control = qobject_cast<QWidget*>(c))
                control->setToolTip(Componente->objectName() + QLatin1Char('.') +
                                    control->objectName());
    }
    if (marco.ListaControlesNoVisibles.isEmpty())
        CargarListaControlesNoVisibles(marco);
}

void CargarListaControlesNoVisibles(TfGENEINIC& marco)
{
    if (!ModuloDatos)
        return;
    marco.ListaControlesNoVisibles = ListaDeTexto(ModuloDatos->LeerConfiguracionUsuario(
        CodigoUsuarioActivo, QStringLiteral("ControlesNoVisibles")));
}

void ReasignaVisible(TfGENEINIC& marco, QObject* Componente)
{
    if (!ModuloDatos || !Componente)
        return;
    CargarListaControlesNoVisibles(marco);
    const QStringList& lista = marco.ListaControlesNoVisibles;
    if (lista.isEmpty())
        return;
    const QString prefijo = Componente->objectName() + QLatin1Char('.');
    for (QObject* control : Componentes(Componente)) {
        try {
            const QString entrada = prefijo + control->objectName();
            if (Listado(lista, entrada))
                OcultarControl(control);
            if (auto* grid = qobject_cast<TDBGrid*>(control))
                OcultarColumnasGrid(grid, entrada, lista);
        } catch (const std::exception&) {
            // a control that cannot be changed is left as it is
        }
    }
}

void ReasignaSoloLectura(QObject* Componente)
{
    if (!ModuloDatos || !Componente)
        return;
    TCursorEspera espera;
    for (TXOQTable* tabla : Componente->findChildren<TXOQTable*>())
        tabla->SetReadOnly(true);
    for (TXOQQuery* query : Componente->findChildren<TXOQQuery*>())
        query->SetReadOnly(true);
}

void GrabarListaControlesNoVisibles(TfGENEINIC& marco)
{
    if (!ModuloDatos || !ModoAdministrador() || marco.ListaControlesNoVisibles.isEmpty())
        return;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Desea ver la Lista de Controles No Visibles?"),
                        QStringLiteral("NO"), respuesta);
    if (EsSI(respuesta))
        MensajeInformacion(QStringLiteral("Controles No Visibles\r\n") +
                           marco.ListaControlesNoVisibles.join(QStringLiteral("\r\n")));
    QString codigos;
    MensajePeticion(QStringLiteral("Introduzca los Códigos de Usuario (separados por coma) a los "
                                   "que desea asignar la lista de Controles No Visibles: "),
                    codigos);
    const QString lista = marco.ListaControlesNoVisibles.join(QLatin1Char(',')) + QLatin1Char(',');
    for (const QString& codigo : codigos.split(QLatin1Char(','))) {
        if (codigo.isEmpty())
            break;
        QString previo = ModuloDatos->LeerConfiguracionUsuario(codigo,
                                                               QStringLiteral("ControlesNoVisibles"));
        // A previous list without its final comma would merge its last entry with the first new.
        if (!previo.isEmpty() && !previo.endsWith(QLatin1Char(',')))
            previo += QLatin1Char(',');
        ModuloDatos->GrabarConfiguracionUsuario(codigo, QStringLiteral("ControlesNoVisibles"),
                                                previo + lista);
    }
}
