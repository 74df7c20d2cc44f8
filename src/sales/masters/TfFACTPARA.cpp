/*
 * Edits the billing parameters, a row of dbo.PARAFACT, in a tabbed window whose controls come
 * mostly from the kControles table. Construction builds the controls, opens the tables and creates
 * the row if there is none, reads the masks of the accounting company and then hides the pages
 * that do not apply. User changes stay in the edit buffer of Table1 until pbGrabarClick posts
 * them; cancelling or closing drops them. Two memo columns hold INI sections, edited one at a time
 * on a double click.
 */
#include "sales/masters/TfFACTPARA.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/SesionDatos.h"
#include "sales/masters/ServiciosCliente.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/shell/framework/PieParametros.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/masters/ReglasParametrosFacturacion.h"

#include <QFormLayout>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
// Selects the branch of ConstruirPagina that creates the control. Texto has no branch of its own:
// it is the final else, so a new kind without a branch would become a plain edit.
enum TTipoControl { Texto, Lista, Casilla, ListaSerie, ListaEmpresa, ListaMascara, Fecha, Radio };

// Describes one bound control. pagina must equal the name given to ConstruirPagina, or the control
// is never created; columna is the field name and also the key in m_controles. valores is read for
// Lista and Radio.
struct TControlColumna {
    const char* pagina;
    const char* columna;
    const char* titulo;
    TTipoControl tipo = Texto;
    const char* valores = nullptr; // "|" between the items of a list
};

// Row order is the order on the page. ModalidadFacturacion, IdInstanciaQMAsync, EmpresaContable
// and ForzarNFacturaANAlbaran are also looked up by name further down and used without a null
// test, so those rows must stay.
const TControlColumna kControles[] = {
    {"PaginaGeneral", "Series", "Control de Series", Casilla},
    {"PaginaGeneral", "ForzarNFacturaANAlbaran", "Forzar Núm.Factura a Núm.Albarán", Casilla},
    {"PaginaGeneral", "NumeroMascaraComisiones", "Máscara de Asientos de Comisiones", ListaMascara},
    {"PaginaGeneral", "LineasAlternativas", "Líneas Alternativas de Albarán", Lista,
     "NO|SuPedido+FechaPedido|SuPedido|FechaPedido|SuPedido+FechaPedido+NumeroRegistro|"
     "SuPedido+FechaPedido+SinLineaSeparadora|SuPedido+FechaPedido+NumeroRegistroWeb"},
    {"PaginaGeneral", "LineasAlternativasFactura", "Líneas Alternativas de Factura", Lista,
     "NO|NumeroAlbaran+FechaAlbaran+SuPedido+FechaPedido|NumeroAlbaran+FechaAlbaran+SuPedido|"
     "NumeroAlbaran+FechaAlbaran|NumeroAlbaran|SuPedido+FechaPedido|"
     "NumeroAlbaran+FechaAlbaran+SinLineaSeparadora|"
     "NumeroAlbaran+FechaAlbaran+SuPedido+FechaPedido+NumeroRegistroWeb"},
    {"PaginaGeneral", "CfgDescripcionAlbaran", "Descripción Impreso Albarán", Lista,
     "Descripcion|DescripcionAmpliada|Descripcion+DescripcionAmpliada"},
    {"PaginaGeneral", "CfgDescripcionFactura", "Descripción Impreso Factura", Lista,
     "Descripcion|DescripcionAmpliada|Descripcion+DescripcionAmpliada"},
    {"PaginaGeneral", "SerieFacturacionAuto", "Serie para Facturación Automática", ListaSerie},
    {"PaginaGeneral", "ServirPrevistoPorCantidad",
     "Servir por Artículo-Cantidad Solo los Pedidos Previstos", Casilla},
    {"PaginaGeneral", "FacturacionPorRecibos", "Facturación Por Recibos", Casilla},
    {"PaginaGeneral", "TieneImpuestoEcologico", "Tiene Impuesto Ecológico", Casilla},
    {"PaginaGeneral", "GuardarFraPDFEmailBD", "Guardar Factura PDF enviada por e-mail en B.Datos",
     Casilla},
    {"PaginaGeneral", "SerieFacturasPorDefecto", "Serie de Facturas por Defecto", ListaSerie},
    {"PaginaGeneral", "AgregarPrecioAEspec", "Agregar Precio a Especificaciones", Lista, "SI|NO"},
    {"PaginaGeneral", "ModalidadFacturacion", "Modalidad de Facturación", Lista,
     "Normal|Provisional|Normal (Async)|Provisional (Async)"},
    {"PaginaGeneral", "IdInstanciaQMAsync", "Id.Instancia QManager (Async)"},
    {"PaginaGeneral", "EmpresaContable", "Empresa Contable", ListaEmpresa},
    {"PaginaGeneral", "ModoValidacionFacturas", "Modo de Validación de Facturas", Lista,
     "Normal|DesbloquearValidacion(CIF)"},
    {"PaginaGeneral", "AvisoPorFacturaNeg", "Aviso por facturas negativas", Casilla},
    {"PagControlRiesgos", "ControlRiesgosCliente", "Control de Riesgos", Radio, "NO|SI|P1"},
    {"PagControlRiesgos", "RiesgosDesdeFecha", "Riesgos Desde Fecha", Fecha},
    {"PagControlRiesgos", "LimiteRiesgoPorDefecto", "Límite de Riesgo por Defecto"},
    {"PagEtiquetas", "TipoEtiquetaContenedor", "Tipo Etiqueta Contenedor"},
    {"PagEtiquetas", "TipoEtiquetaEnvase", "Tipo Etiqueta Envase"},
    {"PagEtiquetas", "TipoEtiquetaArticulo", "Tipo Etiqueta Artículo"},
    {"PagSCRAP", "NombreEmpresaSCRAP", "Nombre Empresa SCRAP"},
    {"PagSCRAP", "NumeroRegistroSCRAP", "Número Registro SCRAP"},
    {"PagSCRAP", "ModalidadSCRAP", "Modalidad de SCRAP", Lista, "ListaEmpaque|Articulo|Envase"},
};

// Paired by position with the values NO, SI and P1 of ControlRiesgosCliente: choosing the third
// title stores P1. Both lists need the same length and order.
const QStringList kTitulosRiesgo = {
    QStringLiteral("Control de Riesgos Desactivado"), QStringLiteral("Control de Riesgos Activado"),
    QStringLiteral("Control de Riesgos Parcial Activado (Excluyendo Pedidos)")};

// A list that shows its stored values under their display names, closed and open.
class TListaConTextos : public TDBComboBox
{
public:
    // The delegate receives the same function as the box, so the open list and the closed box show
    // the same text. It is a child of the combo, which deletes it.
    TListaConTextos(QWidget* Parent, QString (*Texto)(const QString&))
        : TDBComboBox(Parent)
        , m_texto(Texto)
    {
        setItemDelegate(new TDelegado(this, Texto));
    }

protected:
    // Replaces the text in the style option only. currentText() still returns the stored value,
    // which is what the rest of the code reads.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter pintor(this);
        QStyleOptionComboBox opcion;
        initStyleOption(&opcion);
        opcion.currentText = m_texto(currentText());
        pintor.drawComplexControl(QStyle::CC_ComboBox, opcion);
        pintor.drawControl(QStyle::CE_ComboBoxLabel, opcion);
    }

private:
    class TDelegado : public QStyledItemDelegate
    {
    public:
        TDelegado(QObject* Parent, QString (*Texto)(const QString&))
            : QStyledItemDelegate(Parent)
            , m_texto(Texto)
        {
        }
        // Translates at display time, so the items of the model keep their stored values.
        QString displayText(const QVariant& Valor, const QLocale&) const override
        {
            return m_texto(Valor.toString());
        }

    private:
        QString (*m_texto)(const QString&);
    };
    QString (*m_texto)(const QString&);
};

// False without a data module and for anything but exactly SI; the comparison is case-sensitive,
// so si counts as off.
bool ParametroSI(const char* Nombre)
{
    return ModuloDatos &&
           ModuloDatos->ParamGeneralTexto(QString::fromLatin1(Nombre)) == QLatin1String("SI");
}
} // namespace

// Takes the connection from the caller, which lets AbrirRegistro run it inside a transaction on
// the same database.
void TfFACTPARA::CrearRegistroSiVacio(TSqlConnection& Conexion)
{
    CrearRegistroInicialSiVacio(Conexion, QStringLiteral("PARAFACT"),
                                ValoresParametrosFacturacionPorDefecto());
}

TfFACTPARA::TfFACTPARA(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fFACTPARA"));
    SetCaption(QStringLiteral("Parámetros de Facturación"));
    // The section choice and the INI editor are assignable members, so other handlers can replace
    // these dialogs without a change in EditarSeccionMemo.
    ElegirSeccion = [](const QStringList& secciones) {
        return SeleccionOpciones(
            QStringLiteral("Titulo=Selección de la sección del Servicio\r\nFormato=0,0,300,0"),
            secciones.join(QStringLiteral("\r\n")));
    };
    EditorINI = [](const QString& d, const QString& l, const QString& t, const QString& c,
                   const QString& o, const QString& p) {
        return EditarRegistroINI(d, l, t, c, o, p);
    };
    // The order of these four calls matters: the tables are created first, the masks need the
    // company from the open row, and AplicarPaginas may modify that row.
    ConstruirControles();
    AbrirRegistro();
    LeerMascaras();
    AplicarPaginas();
    // A pending edit is dropped before the sales module is told to refresh its parameters. The
    // form is freed on closing, so callers must not keep its pointer.
    OnClose = [this](QObject*, TCloseAction& Action) {
        Releer();
        // What was saved takes effect at once in the running sales module.
        if (IServiciosFacturacionCliente* servicios = ServiciosFacturacionCliente())
            servicios->RefrescarParametrosFacturacion();
        Action = TCloseAction::caFree;
    };
    // Sets the initial state of the instance field; the signal alone would not do so if loading
    // the row left the combo text unchanged.
    EditModalidadFacturacionChange();
    // Page 0 may have been hidden by AplicarPaginas, so the loop moves to the first visible page.
    // If none is visible, index 0 stays.
    PageControl1->SetActivePageIndex(0);
    for (int i = 0; i < PageControl1->PageCount(); ++i)
        if (PageControl1->Pages(i)->TabVisible()) {
            PageControl1->SetActivePageIndex(i);
            break;
        }
    pbGrabar->setFocus();
    DoCreate();
}

TfFACTPARA::~TfFACTPARA()
{
    // The base destructor deletes the child controls after this class's own members are gone.
    // Cutting the signal here keeps a late text change from running the handler on a
    // half-destroyed form.
    if (EditModalidadFacturacion)
        disconnect(EditModalidadFacturacion, nullptr, this, nullptr);
    DataSource1->SetDataSet(nullptr);
    DataSourceSeries->SetDataSet(nullptr);
    DataSourceEmpresa->SetDataSet(nullptr);
}

void TfFACTPARA::ConstruirControles()
{
    // Creates a table with its data source, both owned by the form, and returns them through the
    // reference parameters, which are the member pointers.
    auto tabla = [this](const QString& nombre, const QString& real, TXOQTable*& t,
                        TXOQDataSource*& ds) {
        t = new TXOQTable(this);
        t->SetName(nombre);
        t->SetTableName(real);
        ds = new TXOQDataSource(this);
        ds->setObjectName(QStringLiteral("DataSource") + nombre);
        ds->SetTabla(t);
    };
    tabla(QStringLiteral("Table1"), QStringLiteral("dbo.PARAFACT"), Table1, DataSource1);
    // The helper has just named it DataSourceTable1, so the name is set again.
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    tabla(QStringLiteral("Series"), QStringLiteral("dbo.SERIE"), Series, DataSourceSeries);
    tabla(QStringLiteral("Empresa"), QStringLiteral("dbo.EMPRESA"), Empresa, DataSourceEmpresa);
    // Series and companies only feed lookup lists here, so this form must not change them.
    Series->SetReadOnly(true);
    Empresa->SetReadOnly(true);
    Mascara = new TXOQQuery(this);
    Mascara->setObjectName(QStringLiteral("Mascara"));
    DataSourceMascara = new TXOQDataSource(this);
    DataSourceMascara->setObjectName(QStringLiteral("DataSourceMascara"));
    DataSourceMascara->SetDataSet(Mascara);

    PageControl1 = new TPageControl(this);
    PageControl1->SetName(QStringLiteral("PageControl1"));
    // The data sources above have to exist by now, because ConstruirPagina binds its controls to
    // them.
    PaginaGeneral = ConstruirPagina(QStringLiteral("PaginaGeneral"), QStringLiteral("General"));
    PagControlRiesgos =
        ConstruirPagina(QStringLiteral("PagControlRiesgos"), QStringLiteral("Control de Riesgos"));
    PagEtiquetas = ConstruirPagina(QStringLiteral("PagEtiquetas"), QStringLiteral("Etiquetas"));
    PagCFGOrganismoTributario = ConstruirPagina(QStringLiteral("PagCFGOrganismoTributario"),
                                                QStringLiteral("Organismo Tributario"));
    EditCfgOrganismoTributario =
        Memo(PagCFGOrganismoTributario, QStringLiteral("CfgOrganismoTributario"));
    PagSCRAP = ConstruirPagina(QStringLiteral("PagSCRAP"), QStringLiteral("SCRAP"));
    PagCFGTransporte =
        ConstruirPagina(QStringLiteral("PagCFGTransporte"), QStringLiteral("Transporte"));
    EditCfgTransporte = Memo(PagCFGTransporte, QStringLiteral("CfgTransporte"));

    // The lambdas capture this rather than the buttons, so both button pointers are read at the
    // click and not at this call.
    ColocarPaginasParametros(
        this, PageControl1, pbGrabar, pbCancelar, [this] { pbGrabarClick(pbGrabar); },
        [this] { pbCancelarClick(pbCancelar); });
    // The cast is unchecked and relies on the ModalidadFacturacion row having the kind Lista;
    // changing the kind in kControles means changing this line too.
    EditModalidadFacturacion =
        static_cast<TDBComboBox*>(Control(QStringLiteral("ModalidadFacturacion")));
    connect(EditModalidadFacturacion, &QComboBox::currentTextChanged, this,
            [this] { EditModalidadFacturacionChange(); });
    // The masks offered are those of the accounting company chosen.
    connect(static_cast<QComboBox*>(Control(QStringLiteral("EmpresaContable"))), &QComboBox::activated,
            this, [this] {
                // LeerMascaras takes the company from the record, not from the control, so the
                // choice is written to the field first. Otherwise the masks of the previous
                // company would be listed. The activated signal comes from a user's choice, not
                // from loading the row.
                if (auto* empresa = dynamic_cast<TDataControl*>(Control(QStringLiteral("EmpresaContable"))))
                    empresa->EscribirCampo();
                LeerMascaras();
            });
}

// Goes through the whole of kControles and builds the rows that name this page. A page with no
// rows there, such as PagCFGTransporte, still gets its empty form layout, which Memo then fills.
TTabSheet* TfFACTPARA::ConstruirPagina(const QString& Nombre, const QString& Titulo)
{
    auto* hoja = new TTabSheet(PageControl1, Titulo);
    hoja->SetName(Nombre);
    auto* filas = new QFormLayout(hoja);
    for (const TControlColumna& c : kControles) {
        if (Nombre != QString::fromLatin1(c.pagina))
            continue;
        const QString columna = QString::fromLatin1(c.columna);
        const QString titulo = QString::fromUtf8(c.titulo);
        QWidget* control = nullptr;
        TDataControl* datos = nullptr;
        if (c.tipo == Lista) {
            // Two lists show their stored values under other texts and need the translating combo;
            // the others display what they store.
            const QString nombre = QString::fromLatin1(c.columna);
            auto* combo = nombre == QLatin1String("ModoValidacionFacturas")
                              ? new TListaConTextos(hoja, TextoModoValidacionFacturas)
                          : nombre == QLatin1String("ModalidadSCRAP")
                              ? new TListaConTextos(hoja, TextoModalidadSCRAP)
                              : new TDBComboBox(hoja);
            combo->SetStyle(csDropDownList);
            // The items are the values to be stored: SI|NO becomes the two entries SI and NO.
            combo->SetItems(QString::fromUtf8(c.valores).split(QLatin1Char('|')));
            datos = combo;
            control = combo;
        } else if (c.tipo == ListaSerie || c.tipo == ListaEmpresa || c.tipo == ListaMascara) {
            auto* lista = new TDBLookupComboBox(hoja);
            // A lookup stores the key and shows the text: a mask stores Numero and shows
            // Descripcion, a company stores Codigo and shows Nombre, a series stores Codigo and
            // shows Descripcion.
            lista->SetListSource(c.tipo == ListaSerie     ? DataSourceSeries
                                 : c.tipo == ListaEmpresa ? DataSourceEmpresa
                                                          : DataSourceMascara);
            lista->KeyField =
                c.tipo == ListaMascara ? QStringLiteral("Numero") : QStringLiteral("Codigo");
            lista->ListField =
                c.tipo == ListaEmpresa ? QStringLiteral("Nombre") : QStringLiteral("Descripcion");
            datos = lista;
            control = lista;
        } else if (c.tipo == Casilla) {
            auto* casilla = new TDBCheckBox(hoja, titulo);
            // The column holds the words SI and NO, the same values that AplicarPaginas compares
            // and writes.
            casilla->ValueChecked = QStringLiteral("SI");
            casilla->ValueUnchecked = QStringLiteral("NO");
            datos = casilla;
            control = casilla;
        } else if (c.tipo == Radio) {
            auto* grupo = new TDBRadioGroup(hoja, titulo);
            grupo->SetItems(kTitulosRiesgo);
            grupo->Values = QString::fromLatin1(c.valores).split(QLatin1Char('|'));
            datos = grupo;
            control = grupo;
        } else if (c.tipo == Fecha) {
            auto* fecha = new TDBDateEdit(hoja);
            datos = fecha;
            control = fecha;
        } else {
            auto* edit = new TDBEdit(hoja);
            datos = edit;
            control = edit;
        }
        // The object name carries the Edit prefix while the map key is the bare column name, so
        // Control is asked for EmpresaContable, not EditEmpresaContable.
        control->setObjectName(QStringLiteral("Edit") + columna);
        datos->SetDataSource(DataSource1);
        datos->SetDataField(columna);
        m_controles.insert(columna, control);
        // Check boxes and radio groups already carry their title, so a label beside them would
        // repeat it.
        if (c.tipo == Casilla || c.tipo == Radio)
            filas->addRow(control);
        else
            filas->addRow(titulo, control);
    }
    return hoja;
}

// Needs a page made by ConstruirPagina, since the layout is cast to a form layout without a check.
// Adding the memo to m_controles makes pbGrabarClick write it together with the other controls.
TDBMemo* TfFACTPARA::Memo(TTabSheet* Pagina, const QString& Columna)
{
    auto* memo = new TDBMemo(Pagina);
    memo->setObjectName(QStringLiteral("Edit") + Columna);
    memo->SetDataSource(DataSource1);
    memo->SetDataField(Columna);
    memo->OnDblClick = [this](QObject* Sender) { EditarSeccionMemo(Sender); };
    static_cast<QFormLayout*>(Pagina->layout())->addRow(memo);
    m_controles.insert(Columna, memo);
    return memo;
}

void TfFACTPARA::AbrirRegistro()
{
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    // Without an open table the form stays without a record; the methods that read or edit the row
    // test for that themselves.
    if (!Table1->Active())
        return;
    if (TModuloDatos::EsTablaVacia(Table1->DataSet())) {
        try {
            EnTransaccion(fGENEINIC->Database, [] {
                CrearRegistroSiVacio(fGENEINIC->Database->Conexion());
                return true;
            });
        } catch (const std::exception& e) {
            MensajeAviso(QString::fromUtf8(e.what()));
        }
        // The row is inserted through the connection and not through Table1, so the table must be
        // reopened to see it. After a failure the reopened table may still be empty, and the form
        // continues without a record.
        Table1->Close();
        Table1->Open();
    }
}

void TfFACTPARA::AplicarPaginas()
{
    // Any one of the three parameters is enough to show the tax page and, further down, to block
    // the forced invoice number.
    const bool tributario = ParametroSI("TieneTicketBAI") || ParametroSI("TieneBATUZEnFacturacion") ||
                            ParametroSI("TieneSDH");
    PagCFGOrganismoTributario->SetTabVisible(tributario);
    PagCFGTransporte->SetTabVisible(ParametroSI("TieneDuZU"));
    // Under this executable name the three common pages are hidden. The SCRAP page is not touched,
    // and the other two depend on their parameters.
    const bool obras = EsNombreEjecutable(QStringLiteral("KELDAWIN.EXE"));
    for (TTabSheet* p : {PaginaGeneral, PagControlRiesgos, PagEtiquetas})
        p->SetTabVisible(!obras);
    if (!tributario || !Table1->Active() || Table1->DataSet()->IsEmpty())
        return;
    // The tax-authority services number invoices themselves: the delivery note's number can
    // no longer be forced on them.
    Control(QStringLiteral("ForzarNFacturaANAlbaran"))->setEnabled(false);
    TField* forzar = Table1->FieldByName(QStringLiteral("ForzarNFacturaANAlbaran"));
    // A row that does not hold SI is left alone, so opening the window does not write to the
    // database each time.
    if (forzar->AsString() != QLatin1String("SI"))
        return;
    try {
        // Posted at once, while the window is being built, so pressing the cancel button later
        // does not bring the old value back.
        EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr, [this, forzar] {
            Table1->Edit();
            forzar->SetAsString(QStringLiteral("NO"));
            Table1->Post();
            return true;
        });
    } catch (const std::exception& e) {
        // A failed post can leave the table in edit state. It goes back to browsing before the
        // message, so that the rejected change is not saved later by pbGrabarClick.
        if (Table1->DataSet()->State() != dsBrowse)
            Table1->Cancel();
        MensajeAviso(QString::fromUtf8(e.what()));
    }
}

void TfFACTPARA::LeerMascaras()
{
    // Closing first means that each early return below leaves an empty list, not the masks of the
    // company chosen before.
    Mascara->Close();
    if (!Table1->Active() || Table1->DataSet()->IsEmpty())
        return;
    const int empresa = Table1->FieldByName(QStringLiteral("EmpresaContable"))->AsInteger();
    // The table depends on the company, so the text is built here and used twice. First it runs
    // with a condition that is never true, which returns no rows but fails if the table or a
    // column is missing; then it runs ordered by number to fill the list.
    const QString consulta = QStringLiteral("SELECT Numero, Descripcion FROM ") +
                             TablaEmpresaContable(empresa, QStringLiteral("MASCARA"));
    // Masks belong to the accounting: a company without them offers none, without a message.
    if (!fGENEINIC ||
        !fGENEINIC->Database->Conexion().Execute(consulta + QStringLiteral(" WHERE 1 = 0")).ok)
        return;
    // The query can still fail after the trial run; the list is then closed and stays empty, again
    // without a message.
    try {
        Mascara->SetDatabaseName(QString());
        Mascara->SQL().SetText(consulta + QStringLiteral(" ORDER BY Numero"));
        Mascara->Open();
    } catch (const std::exception&) {
        Mascara->Close();
    }
}

void TfFACTPARA::EditModalidadFacturacionChange(QObject*)
{
    // Matches part of the stored text, with case: Normal (Async) and Provisional (Async) enable
    // the instance field, Normal and Provisional disable it.
    Control(QStringLiteral("IdInstanciaQMAsync"))
        ->setEnabled(EditModalidadFacturacion->currentText().contains(QLatin1String("Async")));
}

// Returns true with the table in edit or insert state and false when there is no row to edit. An
// edit already in progress is kept, so earlier changes are not lost.
bool TfFACTPARA::PonerEnEdicion()
{
    if (!Table1->Active() || Table1->DataSet()->IsEmpty())
        return false;
    const TDataSetState estado = Table1->DataSet()->State();
    if (estado != dsEdit && estado != dsInsert)
        Table1->Edit();
    return true;
}

void TfFACTPARA::EditarSeccionMemo(QObject* Memo)
{
    // The sender decides which column is edited. Anything but the two memos is turned away before
    // PonerEnEdicion runs, so it does not put the record in edit state.
    const bool tributario = Memo == EditCfgOrganismoTributario;
    if ((!tributario && Memo != EditCfgTransporte) || !PonerEnEdicion())
        return;
    TField* campo = Table1->FieldByName(tributario ? QStringLiteral("CfgOrganismoTributario")
                                                   : QStringLiteral("CfgTransporte"));
    QString memo = campo->AsString();
    QString seccion;
    // When there are sections to offer, the user picks one, and an empty answer ends the method
    // below. When there are none, the parameters decide the section and its heading is added to
    // the local copy of the text; the field itself is still unchanged.
    const QStringList ofrecidas = SeccionesOfrecidas(memo, tributario);
    if (!ofrecidas.isEmpty()) {
        seccion = ElegirSeccion(ofrecidas).trimmed();
    } else {
        seccion = SeccionSinEncabezados(tributario, ParametroSI("TieneSDH"), ParametroSI("TieneDuZU"));
        if (!seccion.isEmpty())
            memo = ConEncabezado(memo, seccion);
    }
    if (seccion.isEmpty())
        return;
    const TPlantillaSeccion plantilla = PlantillaSeccion(seccion);
    // Only a section with a valid template goes to the editor. Without one, its trimmed lines go
    // straight to ReemplazarSeccion.
    QString lineas = ExtraerSeccionINI(seccion, memo).trimmed();
    if (plantilla.Valida()) {
        const QString editadas =
            EditorINI(plantilla.Lineas, lineas, plantilla.Titulo, QStringLiteral("Campo;Valor"),
                      plantilla.Opciones,
                      QStringLiteral("Formato=0,0,450,0\r\nAccion=CancelacionEfectiva"));
        // Leaving the editor without accepting changes nothing.
        if (editadas == QLatin1String("Cancelada"))
            return;
        lineas = editadas;
    }
    const QString nuevo = ReemplazarSeccion(memo, seccion, lineas);
    // Compares with the field and not with the local copy, so a heading added above counts as a
    // change. Equal text is not written, which avoids marking the field as modified.
    if (nuevo != campo->AsString())
        campo->SetAsString(nuevo);
}

void TfFACTPARA::pbGrabarClick(QObject*)
{
    // A control may hold text that has not reached its field yet, for example when it still has
    // the focus, so each one is written before the post. Entries of the map that are not data
    // controls are skipped.
    for (QWidget* control : std::as_const(m_controles))
        if (auto* datos = dynamic_cast<TDataControl*>(control))
            datos->EscribirCampo();
    // Read after the controls have been written, so that the state includes any edit they started.
    // With nothing pending the post is skipped.
    const TDataSetState estado = Table1->DataSet()->State();
    if (estado == dsEdit || estado == dsInsert) {
        try {
            EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr, [this] {
                Table1->Post();
                return true;
            });
        } catch (const std::exception& e) {
            // After a failed post the method returns without closing, so the user keeps the typed
            // values and can correct them or cancel.
            MensajeAviso(QString::fromUtf8(e.what()));
            return;
        }
    }
    ParametrosFormClose(this);
}

void TfFACTPARA::pbCancelarClick(QObject*)
{
    // The state can only be asked of an open table. The edit is cancelled before Close, so the
    // window goes away with nothing pending.
    if (Table1->Active()) {
        const TDataSetState estado = Table1->DataSet()->State();
        if (estado == dsEdit || estado == dsInsert)
            Table1->Cancel();
    }
    Close();
}

// Rereads nothing: it cancels an edit that is still pending when the window closes. After a
// successful save or a press of the cancel button the table is already browsing and this does
// nothing, so it matters when the window is closed some other way.
void TfFACTPARA::Releer()
{
    if (Table1->Active()) {
        const TDataSetState estado = Table1->DataSet()->State();
        if (estado == dsEdit || estado == dsInsert)
            Table1->Cancel();
    }
}
