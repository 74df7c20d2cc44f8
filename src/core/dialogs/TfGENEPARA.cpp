/*
 * Builds the window that edits the global parameters record of dbo.PARAGENE, one tab per entry of
 * kPaginas, with the controls that kControles describes. The constructor has the pages built
 * first, and PaginaConstruida then adds what a table row cannot express: extra controls, popup
 * menu entries, event filters and signals. Every edit goes into the fields of Table1 and stays
 * there until the record is saved. ValidarAntesDeGrabar encrypts the passwords and may refuse the
 * save, and DespuesDeGrabar hands the new values to the running program. The mail and assistant
 * memos hold encrypted passwords, so they are read and written through the memo secret routines
 * and not as plain text.
 */
#include "core/dialogs/TfGENEPARA.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/dialogs/ParametrosGenerales.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/startup/RutinasMetaObjeto.h"
#include "platform/net/OpenAIClient.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/DialogosEstandar.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

using enum TTipoControlParametro;

// Valores splits this at the comma, so the texts SI and NO are exactly the items offered.
const char* const kSINO = "SI,NO";

// The window's controls, tab by tab, in the order they are shown.
const TControlParametro kControles[] = {
    {"General", "CaracterSeparadorASCII", "Carácter Separador ASCII"},
    {"General", "CaracterSeparadorCRLF", "Carácter Separador CRLF"},
    {"General", "SolicitarCamposUsuario", "Solicitar Campos de Usuario", Lista, kSINO},
    {"General", "PlantillaNumericaStd", "Formato Plantilla Numérica por Defecto", ListaEditable,
     "#,###.##,#,###.####,#.##,0.##,Ninguna"},
    {"General", "ListarRestricciones", "Listar Restricciones en Informes", Lista, kSINO},
    {"General", "ValidarEntidadSucursal", "Validar Entidad-Sucursal", Lista, kSINO},
    {"General", "CalendarioDiasFestivos", "Calendario de Días Festivos", Memo},
    {"Empresa", "PersonaContacto", "Persona de Contacto"},
    {"Empresa", "RazonSocial", "Razón Social"},
    {"Empresa", "Direccion", "Dirección"},
    {"Empresa", "CodigoPostal", "Población"},
    {"Empresa", "Poblacion", ""},
    {"Empresa", "Provincia", "Provincia "},
    {"Empresa", "Telefono", "Teléfono/FAX"},
    {"Empresa", "FAX", ""},
    {"Empresa", "CIF", "CIF"},
    {"Empresa", "CodigoPlaza", "Código Plaza"},
    {"Empresa", "CodigoProvincia", "Código Provincia"},
    {"Empresa", "DatosRegistroMercantil", "Datos Registro Mercantil"},
    {"Empresa", "DirecCorreoElectronico", "Dirección de Correo Electrónico"},
    {"Empresa", "NombreRepresentante", "Nombre Representante"},
    {"Empresa", "CIFRepresentante", "CIF Representante"},
    {"Empresa", "TituloRepresentante", "Título Representante"},
    {"Empresa", "CodigoEpigrafe", "Código Epígrafe"},
    {"Tipos IVA", "Iva1", "Tipo IVA 1"},
    {"Tipos IVA", "Iva2", "Tipo IVA 2"},
    {"Tipos IVA", "Iva3", "Tipo IVA 3"},
    {"Tipos IVA", "Iva4", "Tipo IVA 4"},
    {"Tipos IVA", "Iva5", "Tipo IVA 5"},
    {"Tipos IVA", "Recargo1", "Tipo Recargo Equivalencia 1"},
    {"Tipos IVA", "Recargo2", "Tipo Recargo Equivalencia 2"},
    {"Tipos IVA", "Recargo3", "Tipo Recargo Equivalencia 3"},
    {"Tipos IVA", "Recargo4", "Tipo Recargo Equivalencia 4"},
    {"Tipos IVA", "Recargo5", "Tipo Recargo Equivalencia 5"},
    {"Impresoras", "MargenIzquierdoImpresora", "Márgen Izquierdo (mm)"},
    {"Impresoras", "TipoCombinacionTramas", "Combinación de Tramas", Lista,
     "Standard,Basica,Combinada,Blanco y Negro"},
    {"Impresoras", "SolicitarDialogoImpresora", "Solicitar Diálogo con Impresora", Lista, kSINO},
    {"Impresoras", "FmtVisualizacionPrevia", "Formato de Visualización Previa", Lista,
     "Normal,Pagina Completa,Ancho Ajustado"},
    {"Impresoras", "PrevisualizacionSinRegla", "Visualización Previa Sin Regla", Lista, kSINO},
    {"Impresoras", "ControlImpresionGeneral",
     "Tipo de Control de Impresión (para impresión o eliminación de documentos)", Lista,
     "Ninguno,Advertencia,Bloqueo,Advertencia solo para Eliminar,Bloqueo solo para Eliminar,"
     "Por Impreso (Advertencia),Por Impreso (Bloqueo),Por Impreso (Advertencia solo para "
     "Eliminar),Por Impreso (Bloqueo solo para Eliminar)"},
    {"Impresoras", "TipoLetraListados", "Tipo de Letra en Listados", ListaEditable, "Por Defecto"},
    {"Impresoras", "ResolucionImpresosPDF", "Resolución de Impresos en PDF", ListaEditable,
     "150,300,600"},
    {"Impresoras", "FCompresionListados", "Factor de Compresión en Listados: Para el Formato"},
    {"Impresoras", "FCompresionTLetraListados", "Para el Tipo de Letra"},
    {"Ventas", "NumeroDtosLineaVenta", "Nº Descuentos de Línea ", Lista, "0,1,2,3"},
    {"Ventas", "TarifaEnMonedaOriginal", "Tarifa en Moneda Original", Lista, kSINO},
    {"Ventas", "PrioridadDtosLineaVenta", "Prioridad Descuentos de Línea", Lista, "Cliente,Articulo"},
    {"Ventas", "TipoComision", "Tipo de Comisión", Lista,
     "Porcentaje,Importe por Cantidad,Importe Fijo"},
    {"Ventas", "DtosCascadaVenta", "Descuentos en Cascada", Lista, kSINO},
    {"Ventas", "CantidadUdAltVenta", "Cantidad en Unidad Alternativa", Lista, kSINO},
    {"Ventas", "TipoPortesVenta", "Tipo Portes", Lista, "Debidos,Pagados,En Factura"},
    {"Ventas", "UdAltVentaEnPedido", "Unidad Alternativa de Venta en Pedido", Lista, kSINO},
    {"Ventas", "PortesPagadosDesdeVenta", "Portes Pagados Desde"},
    {"Ventas", "IncluirPortesEnDtosVenta", "Incluir Portes en Descuentos", Lista, kSINO},
    {"Ventas", "TipoIVAPortesVenta", "Tipo IVA Portes", Lista, "0,1,2,3,4,5"},
    {"Ventas", "IVARgoFinanciacionVenta", "IVA Recargo Financiación", Lista, kSINO},
    {"Ventas", "IncorporarDAmpliadaVenta", "Incorporar Descripción Ampliada", Lista, kSINO},
    {"Compras", "DtosCascadaCompra", "Descuentos en Cascada", Lista, kSINO},
    {"Compras", "IVARgoFinanciacionCompra", "IVA Recargo Financiación", Lista, kSINO},
    {"Compras", "TipoIVAPortesCompra", "Tipo IVA Portes", Lista, "0,1,2,3,4,5"},
    {"Compras", "PrioridadDtosLineaCompra", "Prioridad Descuentos de Línea", Lista,
     "Proveedor,Articulo"},
    {"Compras", "NumeroDtosLineaCompra", "Nº Descuentos de Línea ", Lista, "0,1,2,3"},
    {"Compras", "IncorporarDAmpliadaCompra", "Incorporar Descripción Ampliada", Lista, kSINO},
    {"Compras", "CantidadUdAltCompra", "Cantidad en Unidad Alternativa", Lista, kSINO},
    {"Internacional", "CodigoMonedaBase", "Moneda Base", Busqueda},
    {"Internacional", "CodigoMonedaEuro", "Moneda Euro", Busqueda},
    {"Internacional", "TipoCambioInvertido", "Tipo de Cambio Invertido", Lista, kSINO},
    {"Internacional", "Idiomas", "Idiomas", Memo},
    {"Intrastat", "IntrastatActivado", "Intrastat Activado", Casilla},
    {"Intrastat", "NombreTercero", "Datos del Tercero Declarante: Nombre"},
    {"Intrastat", "DireccionTercero", "Dirección"},
    {"Intrastat", "CodigoPostalTercero", "Población"},
    {"Intrastat", "PoblacionTercero", ""},
    {"Intrastat", "ProvinciaTercero", "Provincia "},
    {"Intrastat", "CIFTercero", "CIF"},
    {"Intrastat", "NombreOfIntrastat", "Datos de la Oficina de Intrastat: Nombre"},
    {"Intrastat", "DireccionOfIntrastat", "Dirección"},
    {"Intrastat", "CodigoPostalOfIntrastat", "Población"},
    {"Intrastat", "PoblacionOfIntrastat", ""},
    {"Intrastat", "ProvinciaOfIntrastat", "Provincia "},
    {"Intrastat", "CodigoOfIntrastat", "Código Oficina"},
    {"G.Análisis", "PerfilesCategoriasGA", "Perfiles de Categorías de Grupos de Análisis", Memo},
    {"Plantillas", "PlantillaNumericaExt", "Plantilla Numérica Extendida", Memo},
    {"E-Mail", "CfgCorreoElectronico", "", Memo},
    {"E-Mail", "TextoEMailEnvioDocs",
     "Texto de mensajes de correo electrónico para Envío de Documentos", Memo},
    {"Certificados", "HuellaDigitalCertificado", "Huella Digital del Certificado de Firma Electrónica"},
    {"Certificados", "TipoUbicacionCertificado", "Tipo de Ubicación del Certificado", Lista,
     "Interna,Externa"},
    {"Certificados", "PosicionCertificadoFirma", "Posición de la Imágen de Firma (x1,y1,x2,y2)"},
    {"Certificados", "ModoAplicHuellaDigital", "Modo de Aplicación de Firma Electrónica", Lista,
     "Factura,Nomina,Factura-E,TBAI,Factura|Nomina,Factura|Factura-E,Factura|TBAI,"
     "Nomina|Factura-E,Nomina|TBAI,Factura-E|TBAI,Factura|Nomina|Factura-E,"
     "Factura|Factura-E|TBAI,Factura|Nomina|TBAI,Nomina|Factura-E|TBAI,"
     "Factura|Nomina|Factura-E|TBAI"},
    {"Certificados", "HuellaDigitalCertifSII",
     "Huella Digital del Certificado para Organismo Tributario"},
    {"Certificados", "HuellaDigitalCertifTrans", "Huella Digital del Certificado para Transportes"},
    {"Web", "RangoOfertasWebDesde", "Rango de Numeración de Ofertas Web"},
    {"Web", "RangoOfertasWebHasta", ""},
    {"Web", "RangoClientesWebDesde", "Rango de Numeración de Clientes Web"},
    {"Web", "RangoClientesWebHasta", ""},
    {"Web", "RangoClientesPWebDesde", "Rango de Numeración de Clientes Potenciales Web"},
    {"Web", "RangoClientesPWebHasta", ""},
    {"Márgenes", "ModoMargenBeneficio", "Modo de uso de los Márgenes de Beneficio en Ofertas",
     Lista, ",Simple,Tabla"},
    {"Márgenes", "MargenBeneficioManoObra", "% Margen Beneficio en Mano de Obra"},
    {"Márgenes", "MargenBeneficioMaterial", "% Margen Beneficio en Materiales"},
    {"Márgenes", "MargenBeneficioExternos", "% Margen Beneficio en Trabajos externos"},
    {"IAG", "CfgIAG", "Configuración", Memo},
};

// Tab titles in display order. PaginaConstruida recognises its tabs by comparing these same texts,
// so a title changed here must change there and in kControles too. Without "General", for
// instance, EditOrganismoTributario would not be created, and the constructor uses it without a
// check.
const char* const kPaginas[] = {"General",   "Empresa",   "Tipos IVA",    "Impresoras", "Ventas",
                                "Compras",   "Internacional", "Intrastat", "G.Análisis",
                                "Plantillas", "E-Mail",   "Certificados", "Web",        "Márgenes",
                                "IAG"};

// Shared tooltip of the two configuration memos; eventFilter provides both gestures it promises.
const QString kAyudaConfiguracion =
    QStringLiteral("Haga doble click o pulse F2 para editar los valores de configuración");

// Turns the item text of a kControles row into the list offered by its combo.
// "Factura,Nomina,Factura|Nomina" gives three items, the last one being "Factura,Nomina". Empty
// parts are kept, so ",Simple,Tabla" starts with an empty item, which lets the user choose no mode
// at all.
QStringList Valores(const char* valores)
{
    // Items holding "," (the combinations of documents) are written with "|" in the table.
    QStringList items = QString::fromUtf8(valores).split(QLatin1Char(','));
    // The replacement has to follow the split; done earlier, it would break each combination into
    // separate items.
    for (QString& item : items)
        item.replace(QLatin1Char('|'), QLatin1Char(','));
    return items;
}

} // namespace

// The order of the steps matters. The currency source must exist before the pages are built,
// because ConfigurarBusqueda gives it to the look-up controls, and the controls must exist before
// the steps below that fill or enable them.
TfGENEPARA::TfGENEPARA(QWidget* parent)
    : TVentanaParametros(parent, QStringLiteral("fGENEPARA"), QStringLiteral("Parámetros Globales"),
                         QStringLiteral("dbo.PARAGENE"))
{
    DataSourceMonedas = CrearTablaBusqueda(QStringLiteral("Monedas"), QStringLiteral("dbo.MONEDA"), Monedas);
    QStringList paginas;
    for (const char* pagina : kPaginas)
        paginas << QString::fromUtf8(pagina);
    ConstruirPaginas(kControles, int(std::size(kControles)), paginas);
    resize(744, 397);
    AbrirRegistro();
    // This combo is filled by hand because it has no row in kControles: it shows the value held by
    // the data module and, being disabled, cannot be changed here. Without a data module it is
    // left empty.
    EditOrganismoTributario->SetText(
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("OrganismoTributario")) : QString());
    // Called explicitly because the combo signals only a change of text. A record whose mode is
    // empty may leave the text as it was, and the three margin fields would then stay enabled.
    EditModoMargenBeneficioClick();
    TerminarCreacion();
}

TfGENEPARA::~TfGENEPARA()
{
    // Child widgets are deleted by the QWidget destructor, after this class's own part is gone but
    // while the connection still exists. A text change during that stage would run
    // EditModoMargenBeneficioClick on a half-destroyed window.
    if (EditModoMargenBeneficio)
        disconnect(EditModoMargenBeneficio, nullptr, this, nullptr);
    // Detached here, while both the source and its table still exist, so that neither depends on
    // the other during the rest of the destruction.
    DataSourceMonedas->SetDataSet(nullptr);
}

// Gives the page builder the same item rules as Valores, including "|" for a comma inside an item.
QStringList TfGENEPARA::ValoresLista(const char* valores) const
{
    return Valores(valores);
}

// The column name is ignored because both Busqueda rows of kControles, CodigoMonedaBase and
// CodigoMonedaEuro, look up a currency. A look-up on another table would need a choice by column
// here. The field stores Codigo while the list shows Descripcion.
void TfGENEPARA::ConfigurarBusqueda(const QString&, TDBLookupComboBox* Control)
{
    Control->SetListSource(DataSourceMonedas);
    Control->KeyField = QStringLiteral("Codigo");
    Control->ListField = QStringLiteral("Descripcion");
}

// Completes a tab once its controls from kControles exist, fetching them by column name. The casts
// rely on the control kind declared in that table: Memo for TDBMemo and Lista for TDBComboBox.
// Changing the kind of a row there without adapting its branch here makes the cast invalid. Tabs
// without a branch stay as built.
void TfGENEPARA::PaginaConstruida(const QString& Titulo, QWidget* Contenido, QFormLayout* Filas)
{
    if (Titulo == QLatin1String("General")) {
        EditOrganismoTributario = new TComboBox(Contenido);
        EditOrganismoTributario->SetName(QStringLiteral("EditOrganismoTributario"));
        EditOrganismoTributario->SetItems({"Araba", "Bizkaia-240", "Bizkaia-240 (T)", "Bizkaia-140",
                                           "Bizkaia-140 (T)", "Gipuzkoa", "AEAT", "SDH", ""});
        EditOrganismoTributario->setEnabled(false);
        Filas->addRow(QStringLiteral("Organismo Tributario"), EditOrganismoTributario);
    } else if (Titulo == QLatin1String("Impresoras")) {
        Control(QStringLiteral("TipoLetraListados"))
            ->setToolTip(QStringLiteral(
                "Haga doble clic para acceder al diálogo de tipos de letra disponibles"));
        Control(QStringLiteral("TipoLetraListados"))->installEventFilter(this);
    } else if (Titulo == QLatin1String("Empresa")) {
        static_cast<TDBEdit*>(Control(QStringLiteral("PersonaContacto")))->SetMaxLength(34);
    } else if (Titulo == QLatin1String("Plantillas")) {
        EditPlantillaNumericaExt = static_cast<TDBMemo*>(Control(QStringLiteral("PlantillaNumericaExt")));
        EditPlantillaNumericaExt->setToolTip(
            QStringLiteral("Pulse el botón derecho para modificar las plantillas"));
        PopupPlantillas = new TPopupMenu(this);
        PopupPlantillas->setObjectName(QStringLiteral("PopupPlantillas"));
        const char* const nombres[] = {"Cantidades", "Precios", "Importes", "Porcentajes",
                                       "Coeficientes"};
        // The number n is the one in the key PlantillaNumericaN, so it starts at 1 while the names
        // array starts at 0: n = 3 takes nombres[2] and reads "Configurar Plantilla Numérica 3
        // (Importes)".
        for (int n = 1; n <= 5; ++n) {
            auto* item = new TMenuItem(PopupPlantillas,
                                       QStringLiteral("Configurar Plantilla Numérica %1 (%2)")
                                           .arg(n)
                                           .arg(QString::fromLatin1(nombres[n - 1])));
            item->SetName(QStringLiteral("ConfigurarPlantillaNumrica%11").arg(n));
            // The number is captured by value because the entry is clicked long after the loop has
            // ended.
            item->OnClick = [this, n](QObject*) { ConfigurarPlantilla(n); };
            PopupPlantillas->Items()->Add(item);
        }
        PopupPlantillas->Items()->Add(new TMenuItem(PopupPlantillas, QStringLiteral("-")));
        auto* defecto =
            new TMenuItem(PopupPlantillas, QStringLiteral("Asignar las Plantillas por Defecto"));
        defecto->SetName(QStringLiteral("AsignarlasPlantillasporDefecto1"));
        defecto->OnClick = [this](QObject*) { AsignarlasPlantillasporDefecto1Click(); };
        PopupPlantillas->Items()->Add(defecto);
        PopupPlantillas->AsignarA(EditPlantillaNumericaExt);
    } else if (Titulo == QLatin1String("E-Mail")) {
        EditCfgCorreoElectronico = static_cast<TDBMemo*>(Control(QStringLiteral("CfgCorreoElectronico")));
        EditCfgCorreoElectronico->setToolTip(kAyudaConfiguracion);
        EditCfgCorreoElectronico->installEventFilter(this);
        // Both objects need the filter: in a scrolling text control the mouse events arrive at the
        // viewport, while the F2 key arrives at the memo itself.
        EditCfgCorreoElectronico->viewport()->installEventFilter(this);
    } else if (Titulo == QStringLiteral("Márgenes")) {
        EditModoMargenBeneficio = static_cast<TDBComboBox*>(Control(QStringLiteral("ModoMargenBeneficio")));
        // Follows the text and not the user's click, so the margin fields are also updated when
        // the record itself changes the combo.
        connect(EditModoMargenBeneficio, &QComboBox::currentTextChanged, this,
                [this] { EditModoMargenBeneficioClick(); });
    } else if (Titulo == QLatin1String("IAG")) {
        pbLimpiar_Contexto = new TBitBtn(Contenido, QStringLiteral("&Limpiar Contexto de Conversaciones"));
        pbLimpiar_Contexto->SetName(QStringLiteral("pbLimpiar_Contexto"));
        connect(pbLimpiar_Contexto, &QPushButton::clicked, this,
                [this] { pbLimpiar_ContextoClick(pbLimpiar_Contexto); });
        // Inserted at row 0 because the memo's row already exists; addRow would put the button
        // below it.
        Filas->insertRow(0, pbLimpiar_Contexto);
        EditCfgIAG = static_cast<TDBMemo*>(Control(QStringLiteral("CfgIAG")));
        EditCfgIAG->setToolTip(kAyudaConfiguracion);
        EditCfgIAG->installEventFilter(this);
        EditCfgIAG->viewport()->installEventFilter(this);
    }
}

// Passes on the default numeric template currently in force, the same static value that
// DespuesDeGrabar renews after a save.
void TfGENEPARA::CrearRegistroPorDefecto(TSqlConnection& Conexion)
{
    TParametrosGenerales::CrearRegistroSiVacio(Conexion, TModuloDatos::PlantillaNumericaStd);
}

// The three fixed percentages can be edited only in "Simple" mode; both "Tabla" and the empty mode
// disable them. Their stored values are not cleared, so they reappear when the mode returns to
// "Simple".
void TfGENEPARA::EditModoMargenBeneficioClick(QObject*)
{
    const bool simple = EditModoMargenBeneficio->currentText() == QLatin1String("Simple");
    for (const char* columna : {"MargenBeneficioManoObra", "MargenBeneficioMaterial", "MargenBeneficioExternos"})
        Control(QString::fromLatin1(columna))->setEnabled(simple);
}

// Returning false stops the save. The memos are handled before the resolution is checked, so a
// save refused because of the resolution can leave the memo fields already rewritten with their
// encrypted passwords.
bool TfGENEPARA::ValidarAntesDeGrabar()
{
    // A password typed into the memo itself, or kept in clear or scrambled by an earlier
    // version, is encrypted at this save.
    for (const char* columna : {"CfgCorreoElectronico", "CfgIAG"}) {
        TField* campo = Table1->FieldByName(QString::fromLatin1(columna));
        QString protegido;
        if (!ProtegerSecretosMemo(campo->AsString(), ClavesSecretasParametrosGenerales(), protegido))
            return false;
        // The field is assigned only when encryption really changed the text, so a memo that was
        // already protected is not marked as modified.
        if (EnEdicion() && protegido != campo->AsString())
            campo->SetAsString(protegido);
    }
    // A resolution of 0 is accepted and means that no check is made. The limit is decided by
    // ResolucionPDFValida and only repeated in the warning text, so the two must be changed
    // together.
    const int resolucion = Table1->FieldByName(QStringLiteral("ResolucionImpresosPDF"))->AsInteger();
    if (resolucion > 0 && !TParametrosGenerales::ResolucionPDFValida(resolucion)) {
        MensajeAviso(QStringLiteral("¡La Resolución de Impresos en PDF no puede ser menor que 72!"));
        return false;
    }
    return true;
}

void TfGENEPARA::DespuesDeGrabar()
{
    // The running program takes the new default template, then the whole record.
    const QString plantilla = Table1->FieldByName(QStringLiteral("PlantillaNumericaStd"))->AsString();
    // An empty field and "Ninguna" are different cases: the first falls back to "#,###.##", the
    // second gives an empty template. Any other text, such as "#.##", is taken as it stands.
    TModuloDatos::PlantillaNumericaStd =
        plantilla.isEmpty() ? QStringLiteral("#,###.##")
                            : (plantilla == QLatin1String("Ninguna") ? QString() : plantilla);
    if (ModuloDatos)
        ModuloDatos->ParamGeneralesAfterPost();
    // The menu entries that depend on the parameters (tax-authority sending...).
    for (QWidget* ventana : QApplication::topLevelWidgets())
        if (ventana != this && ExisteMetodo(ventana, QStringLiteral("SetOpcionesMenu")))
            EjecutarMetodo(ventana, QStringLiteral("SetOpcionesMenu"), nullptr);
}

// Unsaved edits never reach the program: it reads the record from the database again.
void TfGENEPARA::ReleerParametros()
{
    if (ModuloDatos)
        ModuloDatos->ParamGeneralesAfterPost();
}

// Handles the gestures that open an editor. A handled event returns true, which keeps the control
// from also acting on it, for example by selecting the word under a double click; the rest goes on
// to TForm.
bool TfGENEPARA::eventFilter(QObject* objeto, QEvent* evento)
{
    QObject* control = objeto;
    // Viewport events are mapped to their memo, so the tests below compare one object per memo.
    // The null checks are needed because filters are installed while the tabs are being built: the
    // mail memo can already receive events when EditCfgIAG does not exist yet.
    if (EditCfgCorreoElectronico && objeto == EditCfgCorreoElectronico->viewport())
        control = EditCfgCorreoElectronico;
    if (EditCfgIAG && objeto == EditCfgIAG->viewport())
        control = EditCfgIAG;
    const bool doble = evento->type() == QEvent::MouseButtonDblClick;
    const bool f2 = evento->type() == QEvent::KeyPress &&
                    static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2;
    if ((doble || f2) && (control == EditCfgCorreoElectronico || control == EditCfgIAG)) {
        BuscarDatosDBEdit(control);
        return true;
    }
    // The test for a double click comes first, so the control is looked up by name only then and
    // not for every event that passes through.
    if (doble && control == Control(QStringLiteral("TipoLetraListados"))) {
        EditTipoLetraListadosDblClick(control);
        return true;
    }
    return TForm::eventFilter(objeto, evento);
}

// Opens the key and value editor for one of the two configuration memos. A null Sender means the
// focused widget, and anything other than these two memos is ignored.
void TfGENEPARA::BuscarDatosDBEdit(QObject* Sender)
{
    QObject* memo = Sender ? Sender : focusWidget();
    if (memo != EditCfgCorreoElectronico && memo != EditCfgIAG)
        return;
    // Text still being typed in a control must reach its field first; otherwise the editor would
    // open with the older content and its result would overwrite what was typed.
    TomarEdiciones();
    if (!PonerEnEdicion())
        return;
    // This flag selects everything that differs between the two memos: the column, the default
    // lines, the options and the extra Descripcion line, which only the assistant's editor
    // receives.
    const bool correo = memo == EditCfgCorreoElectronico;
    const QString columna = correo ? QStringLiteral("CfgCorreoElectronico") : QStringLiteral("CfgIAG");
    TField* campo = Table1->FieldByName(columna);
    // The editor shows the passwords (masked) in clear; they go back encrypted. Cancelling gives
    // the text back as it was, so nothing changes then.
    const QString enClaro = RevelarSecretosMemo(campo->AsString(), ClavesSecretasParametrosGenerales());
    const QString texto = EditarRegistroINI(
        correo ? TParametrosGenerales::LineasCorreoPorDefecto()
               : TParametrosGenerales::LineasAsistentePorDefecto(),
        enClaro, QStringLiteral("Instrucciones"), QStringLiteral("Campo;Valor"),
        correo ? TParametrosGenerales::OpcionesCorreo() : TParametrosGenerales::OpcionesAsistente(),
        QStringLiteral("Formato=0,0,450,0") +
            (correo ? QString() : kCRLF + QStringLiteral("Descripcion=") + TParametrosGenerales::AvisoAsistente()));
    QString protegido;
    // Clear text is compared with clear text, so only a real edit counts as a change. Protection
    // runs only after that test, and if it fails the field keeps its former content.
    if (texto != enClaro && ProtegerSecretosMemo(texto, ClavesSecretasParametrosGenerales(), protegido))
        campo->SetAsString(protegido);
}

// Only the family name is stored; the size and style chosen in the dialog are dropped. The record
// enters edit state before the dialog opens, so cancelling leaves it in that state with the field
// unchanged.
void TfGENEPARA::EditTipoLetraListadosDblClick(QObject*)
{
    if (!PonerEnEdicion())
        return;
    TFontDialog dialogo(this);
    if (dialogo.Execute())
        Table1->FieldByName(QStringLiteral("TipoLetraListados"))->SetAsString(dialogo.Font.family());
}

// Clears the assistant's conversation context with the settings now in the window, so a key or
// model can be used here before it is saved. The action does not wait for the record's save, which
// is why it asks first.
void TfGENEPARA::pbLimpiar_ContextoClick(QObject*)
{
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("Esta acción limpiará todo el contexto de conversaciones de "
                                       "la IA. ¿Desea continuar?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("NO"))
        return;
    TomarEdiciones();
    // Unsaved edits of the settings count.
    const QString cfg = Table1->FieldByName(QStringLiteral("CfgIAG"))->AsString();
    TCursorEspera espera;
    // Failures raised as std::exception while preparing or calling the service end as a warning,
    // because an exception must not leave a handler called by Qt's event loop.
    try {
        // The address is set on the class and not on this client, so it stays in force after this
        // method ends. It must be set before the client is used. An empty setting keeps whatever
        // address was already in force.
        const QString direccion = ValorClave(QStringLiteral("DireccionServicioIA"), cfg).trimmed();
        if (!direccion.isEmpty())
            TOpenAIClient::SetBaseAddress(direccion);
        // The key needs LeerSecretoMemo because the memo may hold it encrypted; the model name is
        // stored in clear and is read directly.
        TOpenAIClient cliente(LeerSecretoMemo(cfg, QString(), QStringLiteral("ChatGPTAPIKey")),
                              ValorClave(QStringLiteral("LangModel"), cfg));
        cliente.ResetAllContext();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
}

// Edits one template line of the memo, of the form key=format names. With
// "PlantillaNumerica2=#,###.## Precio,Coste" the first prompt offers "#,###.##" and the second
// "Precio,Coste". The text is split at the first blank; without a blank it is all format and the
// names start empty.
void TfGENEPARA::ConfigurarPlantilla(int NumeroPlantilla)
{
    TomarEdiciones();
    const QString clave = QStringLiteral("PlantillaNumerica%1").arg(NumeroPlantilla);
    TField* campo = Table1->FieldByName(QStringLiteral("PlantillaNumericaExt"));
    QStringList lineas = LineasTexto(campo->AsString());
    const QString actual = ValorClave(clave, UnirLineas(lineas));
    const qsizetype blanco = actual.indexOf(QLatin1Char(' '));
    QString formato = blanco < 0 ? actual : actual.left(blanco);
    QString nombres = blanco < 0 ? QString() : actual.mid(blanco + 1);
    MensajePeticion(QStringLiteral("Introduzca el formato de la plantilla número %1").arg(NumeroPlantilla),
                    formato);
    MensajePeticion(QStringLiteral("Introduzca los nombres de los campos para la plantilla número "
                                   "%1 separados por comas")
                        .arg(NumeroPlantilla),
                    nombres);
    // Edit state is requested after both prompts, so when it is refused the answers are discarded
    // and the memo stays as it was.
    if (!PonerEnEdicion())
        return;
    // The first blank separates the format from the names, so neither part may contain one:
    // "Precio, Coste" is stored as "Precio,Coste". A blank left inside the format would turn its
    // tail into field names at the next reading.
    formato.remove(QLatin1Char(' '));
    nombres.remove(QLatin1Char(' '));
    // The separating blank is written even when there are no names; the next reading then still
    // finds the whole format before it and an empty list after it.
    const QString linea = clave + QLatin1Char('=') + formato + QLatin1Char(' ') + nombres;
    bool sustituida = false;
    // The line is replaced in its place, so the other lines keep their order and content. The
    // search stops at the first line with this key, and a key not found is appended at the end.
    for (QString& l : lineas) {
        if (NombreLinea(l) == clave) {
            l = linea;
            sustituida = true;
            break;
        }
    }
    if (!sustituida)
        lineas << linea;
    campo->SetAsString(UnirLineas(lineas));
}

// Replaces the whole memo, so lines added or adapted by hand are lost, not only the five numbered
// templates. Like the other edits, it remains pending in the record until it is saved.
void TfGENEPARA::AsignarlasPlantillasporDefecto1Click(QObject*)
{
    TomarEdiciones();
    if (!PonerEnEdicion())
        return;
    Table1->FieldByName(QStringLiteral("PlantillaNumericaExt"))
        ->SetAsString(TParametrosGenerales::PlantillasNumericasPorDefecto());
}
