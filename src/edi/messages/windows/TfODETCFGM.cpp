/*
 * Builds an editor for one CFGEDI record at a time, keyed by Codigo, on top of TfMaestroGeneral,
 * with three buttons that act on the Instrucciones text. The constructor creates the bound
 * controls, hands the key editor to the base, calls Iniciar and then locks the table if the user
 * lacks the right to change it. Import writes into the field of the record being edited, so the
 * text shares that record's fate when it is saved or cancelled. Export reads the same field and
 * encodes it, while the font button changes just the widget.
 */
#include "edi/messages/windows/TfODETCFGM.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/TextoImportado.h"
#include "platform/base/TextoArchivo.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QFile>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
const QString kFiltroTexto = QStringLiteral("Archivos de texto (*.txt);;Todos (*)");
} // namespace

TfODETCFGM::TfODETCFGM(QWidget* parent)
    : TfMaestroGeneral(QStringLiteral("TfODETCFGM"), QStringLiteral("Maestro de Configuración de Mensajes EDI"),
                       QStringLiteral("CFGEDI"), QStringLiteral("Codigo"), parent)
{
    SetName(QStringLiteral("fODETCFGM"));
    resize(640, 480);
    auto* datos = new QWidget(Cuerpo());
    EditCodigo = Edit(QStringLiteral("EditCodigo"), QStringLiteral("Codigo"), QStringLiteral("Código"), datos);
    EditDescripcion =
        Edit(QStringLiteral("EditDescripcion"), QStringLiteral("Descripcion"), QStringLiteral("Descripción"), datos);
    EditTipoMensaje = Combo(QStringLiteral("EditTipoMensaje"), QStringLiteral("TipoMensaje"),
                            QStringLiteral("Tipo de Mensaje"),
                            {"ORDERS", "DELJIT", "DELINS", "DELFOR", "ORDRSP", "VDA 4905", "AVIEXP", "DESADV",
                             "VDA 4913", "INVOIC", "X12 850 PEDIDOS", "X12 856 ALBARANES", "X12 810 FACTURAS"},
                            false, datos);
    EditFormatoMensaje = Combo(QStringLiteral("EditFormatoMensaje"), QStringLiteral("FormatoMensaje"),
                               QStringLiteral("Formato de Mensaje"),
                               {"ODETTE", "EDIFACT", "VDA", "XML", "X12", "NexMart"}, false, datos);

    auto* herramientas = new QHBoxLayout;
    // The button pointer comes in by reference, so the call fills the member itself; the connects
    // below rely on the three members being set by then.
    const auto boton = [&](TSpeedButton*& b, const char* nombre, const char* texto, const char* pista) {
        b = new TSpeedButton(Cuerpo(), QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(pista));
        herramientas->addWidget(b);
    };
    boton(pbFont, "pbFont", "Font", "Cambiar el font de las instrucciones");
    boton(pbImportar, "pbImportar", "Importar", "Importar las instrucciones desde un fichero de texto (ASCII)");
    boton(pbExportar, "pbExportar", "Exportar", "Exportar las instrucciones a un fichero de texto (ASCII)");
    herramientas->addStretch(1);
    // clicked carries a bool, which does not convert to the QObject* parameter of the handlers, so
    // lambdas drop it and call them with their default Sender.
    connect(pbImportar, &QToolButton::clicked, this, [this] { pbImportarClick(); });
    connect(pbExportar, &QToolButton::clicked, this, [this] { pbExportarClick(); });
    connect(pbFont, &QToolButton::clicked, this, [this] { pbFontClick(); });

    PageControl1 = new QTabWidget(Cuerpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* instrucciones = new QWidget(PageControl1);
    auto* columnaMemo = new QVBoxLayout(instrucciones);
    columnaMemo->addLayout(herramientas);
    auto* memo = new QWidget(instrucciones);
    EditInstrucciones = Memo(QStringLiteral("EditInstrucciones"), QStringLiteral("Instrucciones"), QString(), memo);
    EditInstrucciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    columnaMemo->addWidget(memo, 1);
    PageControl1->addTab(instrucciones, QStringLiteral("Instrucciones"));

    auto* columna = new QVBoxLayout(Cuerpo());
    columna->addWidget(datos);
    columna->addWidget(PageControl1, 1);

    FijarEditClave(EditCodigo);
    Iniciar();
    // The right is asked once, while the window is built. The lock sits on the table rather than
    // on the controls, so pbImportarClick sees it too through ReadOnly().
    if (ModuloDatos && !ModuloDatos->EsProcesoAutorizado(CodigoUsuarioActivo, QStringLiteral("Modificar Impresos")))
        Table1->SetReadOnly(true);
    PageControl1->setCurrentIndex(0);
}

QVariantMap TfODETCFGM::ValoresNuevaFila() const
{
    // Both values are entries of the combo lists filled in the constructor; a change to those
    // lists has to keep them, or a new template would start with a value its combo does not offer.
    return {{QStringLiteral("TipoMensaje"), QStringLiteral("DESADV")},
            {QStringLiteral("FormatoMensaje"), QStringLiteral("EDIFACT")}};
}

void TfODETCFGM::pbImportarClick(QObject*)
{
    // A field can be assigned just while its record is being edited or inserted, so browsing, a
    // closed table and a locked one all end here without a message.
    if (!ModuloDatos || Table1->ReadOnly() || Table1->State() == dsBrowse || Table1->State() == dsInactive)
        return;
    const QString archivo =
        ModuloDatos->ElegirArchivo(QStringLiteral("Importar desde un Archivo de Texto"), kFiltroTexto, {}, false);
    if (archivo.isEmpty())
        return;
    QString texto;
    // When the reading fails or is declined the field keeps its text. On success the pending
    // record changes, and nothing is stored until it is saved.
    if (LeerTextoImportado(archivo, texto))
        Table1->FieldByName(QStringLiteral("Instrucciones"))->SetAsString(texto);
}

void TfODETCFGM::pbExportarClick(QObject*)
{
    // Export needs a current record but no edit state, so it also works for a user whose table is
    // read-only.
    if (!ModuloDatos || !Table1->Active() || Table1->IsEmpty())
        return;
    const QString archivo =
        ModuloDatos->ElegirArchivo(QStringLiteral("Exportar a un Archivo de Texto"), kFiltroTexto, {}, true);
    if (archivo.isEmpty())
        return;
    QFile f(archivo);
    // Truncate discards the previous content of an existing file. If the opening fails, the write
    // is skipped by the short-circuit; write gives -1 on error, so both failures lead to the same
    // notice. The file closes when f leaves scope.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(CodificarWindows1252(Table1->FieldByName(QStringLiteral("Instrucciones"))->AsString())) < 0)
        MensajeAviso(QStringLiteral("¡ No se puede escribir el archivo ") + archivo + " !");
}

void TfODETCFGM::pbFontClick(QObject*)
{
    bool ok = false;
    // The dialog starts from the memo's current font; ok stays false when it is cancelled, and the
    // font is then left alone.
    const QFont fuente = QFontDialog::getFont(&ok, EditInstrucciones->font(), this);
    if (ok)
        EditInstrucciones->setFont(fuente);
}
