/*
 * Edits the EDI parameter record on pages built from a static list of controls. Folder buttons, a
 * password box and the mailbox editor button are added as the pages are built, and blank ZOVE NET
 * values get defaults once the record is open. Mailbox connections are bracketed sections of one
 * memo, edited one at a time, with their access keys protected before they reach the field. The
 * ZOVE NET key takes another path: it waits in its own box until the record is saved and is then
 * written to its column separately.
 */
#include "edi/messages/windows/TfODETPARA.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/DialogosRegistro.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "edi/messages/TMDOdette.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>

#include <iterator>

namespace
{
using enum TTipoControlParametro;

// These titles also identify the pages: PaginaConstruida() compares against them to know where its
// extra controls go, so the list, the constructor and that method must share the constants.
const char* const kPaginaGeneralEDI = "General";
const char* const kPaginaOdette = "ODETTE";
const char* const kPaginaZoveNet = "ZOVE NET";
const char* const kPaginaBuzonesEDI = "EDI";

// A row gives the page, the column and the caption, then the kind of control where it is not the
// default one, and for a list its choices separated by "|". The column name is also the key for
// Control(), on which the folder buttons and the mailbox memo depend.
const TControlParametro kControlesOdette[] = {
    {kPaginaGeneralEDI, "UbicacionDELINS", "Carpeta Mensajes Recibidos"},
    {kPaginaGeneralEDI, "UbicacionDELINSProcesado", "Carpeta Mensajes Procesados"},
    {kPaginaGeneralEDI, "UbicacionAVIEXP", "Carpeta Mensajes Expediciones"},
    {kPaginaGeneralEDI, "UbicacionAVIEXPEnviados", "Carpeta Mensajes Expediciones Enviados"},
    {kPaginaGeneralEDI, "UbicacionINVOIC", "Carpeta Mensajes Facturas"},
    {kPaginaGeneralEDI, "UbicacionINVOICEnviados", "Carpeta Mensajes Facturas Enviadas"},
    {kPaginaGeneralEDI, "UbicacionORDRSP", "Carpeta Mensajes Respuesta Pedidos"},
    {kPaginaGeneralEDI, "UbicacionORDRSPEnviados", "Carpeta Mensajes Respuesta Pedidos Enviados"},
    {kPaginaGeneralEDI, "NumeroBuzonPVA", "Identificador EDI o N.Buzón PVA"},
    {kPaginaOdette, "DireccionProveedor", "Dirección Proveedor", Memo},
    {kPaginaOdette, "DireccionRemitente", "Dirección Remitente"},
    {kPaginaOdette, "ContadorEtiquetas", "Contador Etiquetas"},
    {kPaginaOdette, "TipoContadorEtiquetas", "Tipo Contador Etiquetas", Lista, "Contador Etiquetas|Codigo Etiqueta"},
    {kPaginaZoveNet, "CodigoUsuarioZOVENET", "Código Usuario"},
    {kPaginaZoveNet, "HuellaDigitalZOVENET", "Huella Digital Certificado"},
    {kPaginaZoveNet, "CarpetaDocumentosZOVENET", "Carpeta Documentos"},
    {kPaginaZoveNet, "FormatoEnvioZOVENET", "Formato Envío", Lista, "Link Descarga|PDF Adjunto"},
    {kPaginaZoveNet, "TipoReenvioZOVENET", "Tipo Reenvío", Lista,
     "Reenviar y notificar al emisor|Reenviar sin notificar al emisor|Solo notificar al emisor|No reenviar y no "
     "notificar"},
    {kPaginaZoveNet, "DiasReenvioZOVENET", "Días Reenvío"},
    {kPaginaZoveNet, "EnlacesPieEMailZOVENET", "Enlaces Pie E-Mail", Lista, "SI|NO"},
    {kPaginaBuzonesEDI, "CfgEDI", "Datos de Conexión a los Buzones EDI", Memo},
};

// Pairs a folder column with the title of its dialog. The column must be spelled as in the control
// list, because a name without a control is passed over without notice.
struct TCarpetaOdette {
    const char* columna;
    const char* titulo;
};
const TCarpetaOdette kCarpetasOdette[] = {
    {"UbicacionDELINS", "Seleccione la carpeta de mensajes recibidos"},
    {"UbicacionDELINSProcesado", "Seleccione la carpeta de mensajes procesados"},
    {"UbicacionAVIEXP", "Seleccione la carpeta de mensajes de expediciones"},
    {"UbicacionAVIEXPEnviados", "Seleccione la carpeta de mensajes de expediciones enviados"},
    {"UbicacionINVOIC", "Seleccione la carpeta de mensajes de facturas"},
    {"UbicacionINVOICEnviados", "Seleccione la carpeta de mensajes de facturas enviadas"},
    {"UbicacionORDRSP", "Seleccione la carpeta de mensajes de respuesta de pedidos"},
    {"UbicacionORDRSPEnviados", "Seleccione la carpeta de mensajes de respuesta de pedidos enviados"},
    {"CarpetaDocumentosZOVENET", "Seleccione la carpeta de documentos de ZOVE NET"},
};

// The providers' sections: name, editor title and default lines.
struct TSeccionCfgEDI {
    const char* nombre;
    const char* titulo;
    const char* defecto;
};
// The names serve both as the choices offered to the user and as the bracketed headers in the
// memo. Renaming one would leave a section stored under the old name out of the editor's reach.
const TSeccionCfgEDI kSeccionesCfgEDI[] = {
    {"EDICOM", "Conexión EDICOM", "Url=\r\nUsuario=\r\nClaveAcceso=\r\nDominio=\r\nEsquema="},
    {"EDIVERSA", "Conexión EDIVERSA", "Servidor=\r\nPuerto=21\r\nUsuario=\r\nClaveAcceso="},
    {"NEXMART", "Conexión NexMart",
     "Servidor=\r\nPuerto=21\r\nUsuario=\r\nClaveAcceso=\r\nCarpetaBajada=ORDERS\r\nCarpetaSubida=INVOIC\r\n"
     "CodigoConfigNexMartPedidos=\r\nCodigoConfigNexMartFacturas="},
};

// The memo fields whose values are secret. Revealing a section, protecting it after an edit and
// protecting the whole memo before a save share this list, so that a field revealed by one step is
// protected again by the others.
const QStringList& ClavesSecretasCfgEDI()
{
    static const QStringList claves{QStringLiteral("ClaveAcceso")};
    return claves;
}

} // namespace

TfODETPARA::TfODETPARA(QWidget* parent)
    : TVentanaParametros(parent, QStringLiteral("fODETPARA"), QStringLiteral("Parámetros de EDI"),
                         QStringLiteral("dbo.PARAODET"))
{
    // The handlers call these three functions without testing whether they are set, so they need a
    // value before a button can be pressed.
    SeleccionSeccion = [](const QString& p, const QString& d) { return SeleccionOpciones(p, d); };
    EditorINI = [](const QString& d, const QString& l, const QString& t, const QString& c, const QString& o,
                   const QString& p) { return EditarRegistroINI(d, l, t, c, o, p); };
    DialogoCarpeta = [](const QString& t, QString& c, const QString& o) { return DlgAbrirArchivo(t, c, o); };
    ConstruirPaginas(kControlesOdette, int(std::size(kControlesOdette)),
                     {QString::fromUtf8(kPaginaGeneralEDI), QString::fromUtf8(kPaginaOdette),
                      QString::fromUtf8(kPaginaZoveNet), QString::fromUtf8(kPaginaBuzonesEDI)});
    // The cast is unchecked: it relies on the control list declaring CfgEDI as a memo, and on the
    // pages having been built.
    EditCfgEDI = static_cast<TDBMemo*>(Control(QStringLiteral("CfgEDI")));
    // Typed text would bypass the encryption of the access keys: the section editor is the way in.
    EditCfgEDI->setReadOnly(true);
    AbrirRegistro();
    // Has to follow the opening of the record, since it decides by the values stored there.
    EscribirValoresZoveNetSiVacios();
    TerminarCreacion();
}

// Adds to a finished page what the static control list cannot describe. The whole folder table is
// tried on each call, and only the columns whose control lies in this page's layout are changed.
void TfODETPARA::PaginaConstruida(const QString& Titulo, QWidget* Contenido, QFormLayout* Filas)
{
    // Each folder gets its "&Examinar" button beside its box.
    for (const TCarpetaOdette& c : kCarpetasOdette) {
        QWidget* control = Control(QString::fromLatin1(c.columna));
        int fila = -1;
        QFormLayout::ItemRole papel;
        // The lookup runs before the test thanks to the comma, and leaves the row at -1 when the
        // control is not in this layout. Such a folder belongs to another page.
        if (!control || (Filas->getWidgetPosition(control, &fila, &papel), fila < 0))
            continue;
        // The label widget is fetched before the row is taken out, because the layout items are
        // deleted just below. Deleting an item does not delete the widget it holds, so label and
        // box survive and can be used again.
        QLayoutItem* etiqueta = Filas->itemAt(fila, QFormLayout::LabelRole);
        QWidget* textoEtiqueta = etiqueta ? etiqueta->widget() : nullptr;
        QFormLayout::TakeRowResult quitada = Filas->takeRow(fila);
        delete quitada.labelItem;
        delete quitada.fieldItem;
        auto* caja = new QWidget(Contenido);
        auto* h = new QHBoxLayout(caja);
        h->setContentsMargins(0, 0, 0, 0);
        control->setParent(caja);
        h->addWidget(control, 1);
        auto* boton = new TBitBtn(caja);
        boton->setObjectName(QStringLiteral("pbExaminar_") + QString::fromLatin1(c.columna));
        boton->setText(QStringLiteral("&Examinar"));
        const QString columna = QString::fromLatin1(c.columna), titulo = QString::fromUtf8(c.titulo);
        connect(boton, &QAbstractButton::clicked, this, [this, columna, titulo] { ExaminarCarpeta(columna, titulo); });
        h->addWidget(boton);
        // Going back in at the same index keeps the order of the fields, with the box and its
        // button now sharing the row.
        Filas->insertRow(fila, textoEtiqueta, caja);
    }
    if (Titulo == QLatin1String(kPaginaZoveNet)) {
        // Never filled from the row: a typed key replaces the stored one when the row is saved.
        EditClaveAccesoZOVENET = new QLineEdit(Contenido);
        EditClaveAccesoZOVENET->setObjectName(QStringLiteral("EditClaveAccesoZOVENET"));
        EditClaveAccesoZOVENET->setEchoMode(QLineEdit::Password);
        EditClaveAccesoZOVENET->setPlaceholderText(QStringLiteral("(sin cambios)"));
        // Rows count from 0, so the key lands right after "Código Usuario", the first field of
        // this page.
        Filas->insertRow(1, QStringLiteral("Clave Acceso"), EditClaveAccesoZOVENET);
    }
    if (Titulo == QLatin1String(kPaginaBuzonesEDI)) {
        pbEditar_CfgEDI = new TBitBtn(Contenido);
        pbEditar_CfgEDI->setObjectName(QStringLiteral("pbEditar_CfgEDI"));
        pbEditar_CfgEDI->setText(QStringLiteral("Editar"));
        connect(pbEditar_CfgEDI, &QAbstractButton::clicked, this, [this] { pbEditar_CfgEDIClick(); });
        Filas->addRow(pbEditar_CfgEDI);
    }
}

void TfODETPARA::CrearRegistroPorDefecto(TSqlConnection& Conexion)
{
    // The company's name, when it can be had, is the supplier address the labels start with.
    QString nombre;
    if (ModuloDatos && ModuloDatos->ProveedorNombreEmpresaActiva)
        nombre = ModuloDatos->ProveedorNombreEmpresaActiva();
    // The sender address takes only the first line of the name: "ABC\nCalle 1" gives "ABC", while
    // the supplier address keeps both lines. Without a provider of the name both are stored empty.
    CrearRegistroInicialSiVacio(Conexion, QStringLiteral("PARAODET"),
                                {{QStringLiteral("IdRegistro"), 1},
                                 {QStringLiteral("DireccionProveedor"), nombre},
                                 {QStringLiteral("DireccionRemitente"), nombre.section(QLatin1Char('\n'), 0, 0).trimmed()},
                                 {QStringLiteral("TipoContadorEtiquetas"), QStringLiteral("Contador Etiquetas")},
                                 {QStringLiteral("ContadorEtiquetas"), 1}});
}

// Writes the defaults only when none of the five columns holds a value. One chosen value, such as
// a folder, is enough to leave the whole group alone, so that blanks left beside it on purpose are
// not filled in.
void TfODETPARA::EscribirValoresZoveNetSiVacios()
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    static const char* const kColumnasZoveNet[] = {"CarpetaDocumentosZOVENET", "FormatoEnvioZOVENET",
                                                   "DiasReenvioZOVENET", "TipoReenvioZOVENET",
                                                   "EnlacesPieEMailZOVENET"};
    for (const char* c : kColumnasZoveNet) {
        const TField* campo = Table1->FieldByName(QString::fromLatin1(c));
        // A new row holds 0 in its day count: no value was chosen there either.
        const QString valor = campo->AsString().trimmed();
        if (!valor.isEmpty() && valor != QLatin1String("0"))
            return;
    }
    if (!PonerEnEdicion())
        return;
    // The name is appended without a separator, so the program folder must end with one: "C:\App\"
    // gives "C:\App\ZNE".
    Table1->FieldByName(QStringLiteral("CarpetaDocumentosZOVENET"))
        ->SetAsString(ConfiguracionInicio().CarpetaPrograma + QStringLiteral("ZNE"));
    Table1->FieldByName(QStringLiteral("FormatoEnvioZOVENET"))->SetAsString(QStringLiteral("Link Descarga"));
    Table1->FieldByName(QStringLiteral("DiasReenvioZOVENET"))->SetAsInteger(5);
    Table1->FieldByName(QStringLiteral("TipoReenvioZOVENET"))
        ->SetAsString(QStringLiteral("Reenviar y notificar al emisor"));
    Table1->FieldByName(QStringLiteral("EnlacesPieEMailZOVENET"))->SetAsString(QStringLiteral("SI"));
    // Posted at once, so the defaults do not wait for the user to save the window.
    Table1->Post();
}

void TfODETPARA::ExaminarCarpeta(const QString& Columna, const QString& Titulo)
{
    PonerEnEdicion();
    TField* campo = Table1->FieldByName(Columna);
    QString carpeta = campo->AsString().trimmed();
    // Edit mode is asked for again after the dialog, and the column is written only if it is
    // granted. A cancelled dialog changes nothing in the column.
    if (DialogoCarpeta(Titulo, carpeta, QStringLiteral("Carpetas")) && PonerEnEdicion()) {
        campo->SetAsString(carpeta);
        // The box is set as well, so that it shows the new folder straight away; a control that is
        // not a line edit is skipped by the cast.
        if (auto* caja = qobject_cast<QLineEdit*>(Control(Columna)))
            caja->setText(carpeta);
    }
}

// Works on the text alone and returns the new memo. A section that is not there yet is added at
// the end, with a line break before it unless the memo was empty.
QString TfODETPARA::ReemplazarSeccionCfgEDI(const QString& CfgEDI, const QString& Seccion, const QString& NuevoTexto)
{
    const QString cabecera = QLatin1Char('[') + Seccion + QLatin1Char(']');
    // The lazy group takes everything from the header to the next "[", across line breaks, and the
    // header matches in any letter case. The name is escaped because its brackets would otherwise
    // read as a character class.
    const QRegularExpression re(QRegularExpression::escape(cabecera) + QStringLiteral("(.*?)\\["),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
    // The added "[" gives the last section an end to match, so one pattern serves for any
    // position. It exists only in the searched copy, and being at the end it does not shift the
    // positions used on CfgEDI.
    const QRegularExpressionMatch m = re.match(CfgEDI + QLatin1Char('['));
    if (!m.hasMatch()) {
        if (CfgEDI.isEmpty())
            return cabecera + kCRLF + NuevoTexto;
        return CfgEDI + kCRLF + cabecera + kCRLF + NuevoTexto;
    }
    // Only the body of this section changes; a following header keeps its own line.
    QString cuerpo = kCRLF + NuevoTexto;
    // In "[A]\r\nx\r\n[B]\r\ny", 14 characters long, the body of A ends at 8, so another section
    // follows and the new body must close with a line break. The body of B ends at 14, which is
    // the end of the memo, and needs none.
    const bool siguenSecciones = m.capturedEnd(1) < CfgEDI.size();
    if (siguenSecciones && !cuerpo.endsWith(QLatin1Char('\n')))
        cuerpo += kCRLF;
    QString resultado = CfgEDI;
    resultado.replace(m.capturedStart(1), m.capturedLength(1), cuerpo);
    return resultado;
}

void TfODETPARA::pbEditar_CfgEDIClick(QObject*)
{
    if (!PonerEnEdicion())
        return;
    QStringList ofrecidas;
    for (const TSeccionCfgEDI& s : kSeccionesCfgEDI)
        ofrecidas << QString::fromLatin1(s.nombre);
    const QString elegida =
        SeleccionSeccion(QStringLiteral("Titulo=Seleccion de la sección del Servicio\r\nFormato=0,0,300,0"),
                         ofrecidas.join(kCRLF))
            .trimmed();
    const TSeccionCfgEDI* seccion = nullptr;
    for (const TSeccionCfgEDI& s : kSeccionesCfgEDI)
        if (elegida == QLatin1String(s.nombre))
            seccion = &s;
    // An answer that matches no known section ends here, before the field is touched.
    if (!seccion)
        return;
    TField* campo = Table1->FieldByName(QStringLiteral("CfgEDI"));
    const QString nombre = QString::fromLatin1(seccion->nombre);
    // The stored keys are turned back into clear text for the editor only. That text stays in
    // local variables; what goes back to the field is the protected form.
    const QString actual =
        RevelarSecretosMemo(ExtraerSeccionINI(nombre, campo->AsString()), ClavesSecretasCfgEDI()).trimmed();
    // The option naming ClaveAcceso repeats what ClavesSecretasCfgEDI() holds, so a further secret
    // field has to be added in both places.
    const QString editado = EditorINI(QString::fromLatin1(seccion->defecto), actual, QString::fromUtf8(seccion->titulo),
                                      QStringLiteral("Campo;Valor"), QStringLiteral("ClaveAcceso=SECRETO"),
                                      QStringLiteral("Accion=CancelacionEfectiva"));
    // A cancelled editor leaves the memo exactly as it was.
    if (editado == QLatin1String("Cancelada"))
        return;
    QString protegido;
    // When the keys cannot be protected the edit is dropped, so that they are not stored in clear.
    if (!ProtegerSecretosMemo(editado, ClavesSecretasCfgEDI(), protegido))
        return;
    const QString nuevo = ReemplazarSeccionCfgEDI(campo->AsString(), nombre, protegido);
    // Only the field changes here; the record is not posted, so the new section still depends on
    // the window being saved.
    campo->SetAsString(nuevo);
}

// An access key typed in clear before the keys were protected is encrypted at this save.
bool TfODETPARA::ValidarAntesDeGrabar()
{
    if (!EnEdicion())
        return true;
    TField* campo = Table1->FieldByName(QStringLiteral("CfgEDI"));
    QString protegido;
    // Covers the whole memo and not just the section edited last. A failure returns false with the
    // field unchanged.
    if (!ProtegerSecretosMemo(campo->AsString(), ClavesSecretasCfgEDI(), protegido))
        return false;
    // The field is written only when protecting altered the text, so a memo that needed nothing is
    // not marked as changed.
    if (protegido != campo->AsString())
        campo->SetAsString(protegido);
    return true;
}

void TfODETPARA::DespuesDeGrabar()
{
    // An empty box means that the stored key stays, as its "(sin cambios)" hint says.
    if (!EditClaveAccesoZOVENET || EditClaveAccesoZOVENET->text().isEmpty())
        return;
    // This write uses the connection and not Table1, so the row must already have been saved. The
    // box is emptied only on success; after a failure the typed key remains and the next save
    // tries it again.
    if (GuardarSecretoColumna(Table1->Database()->Conexion(), QStringLiteral("PARAODET"),
                              QStringLiteral("ClaveAccesoZOVENET"), EditClaveAccesoZOVENET->text()))
        EditClaveAccesoZOVENET->clear();
}

void TfODETPARA::ReleerParametros()
{
    // The module keeps parameters of its own and has to read them again after a change here. When
    // no module exists there is nothing to refresh.
    if (TMDOdette* odette = MDOdette())
        odette->RefrescarParametros();
}
