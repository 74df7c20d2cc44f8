#include "core/dialogs/TfGENERINI.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TStringGrid.h"
#include "core/dialogs/TextosINI.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/BotonesDialogo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TFormatoVentana TfGENERINI::Formato;

namespace
{
const QString kValores = QStringLiteral("ELLIPSIS_VALORES:");
const QString kRango = QStringLiteral("ELLIPSIS_RANGO");
const QString kGruposAnalisis = QStringLiteral("ELLIPSIS_GA");
const QString kSecreto = QStringLiteral("SECRETO");

// Keys are shown as words (EMailEnvioFactura reads "EMail Envio Factura"); the cell keeps the
// key itself.
class TDelegadoClaves : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return SepararPalabras(QStyledItemDelegate::displayText(value, locale));
    }
};

// The argument of an option keyword: the text between the first ":" and the next one.
QString ArgumentoOpcion(const QString& opcion)
{
    return opcion.section(QLatin1Char(':'), 1, 1);
}
} // namespace

bool EsClaveSecreta(const QString& Clave)
{
    // "ClaveAccesoSMTP(Masivo)" is as secret as "ClaveAccesoSMTP".
    QString nombre = Clave.trimmed();
    nombre.remove(QRegularExpression(QStringLiteral("\\([^()]*\\)$")));
    return nombre.startsWith(QLatin1String("Clave"), Qt::CaseInsensitive) ||
           nombre.startsWith(QLatin1String("Password"), Qt::CaseInsensitive) ||
           nombre.endsWith(QLatin1String("APIKey"), Qt::CaseInsensitive);
}

TfGENERINI::TfGENERINI(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENERINI"));
    SetCaption(QStringLiteral("Editor de Registro INI"));
    setWindowFlag(Qt::Dialog);
    Descripcion = new TLabel(this);
    Descripcion->SetName(QStringLiteral("Descripcion"));
    Descripcion->setWordWrap(true);
    StringGrid = new TStringGrid(this);
    StringGrid->SetName(QStringLiteral("StringGrid"));
    StringGrid->SetRowCount(1);
    StringGrid->setItemDelegateForColumn(0, new TDelegadoClaves(StringGrid));
    const TBotonesAceptarCancelar aceptarCancelar = CrearBotonesAceptarCancelar(this);
    pbAceptar = aceptarCancelar.Aceptar;
    pbCancelar = aceptarCancelar.Cancelar;

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(Descripcion);
    principal->addWidget(StringGrid, 1);
    principal->addLayout(FilaBotones({pbAceptar, pbCancelar}));
    resize(ScaleValue(420), ScaleValue(360));
    DoCreate();
}

TfGENERINI::~TfGENERINI() = default;

void TfGENERINI::SetTitulosColumnas(const QString& Clave, const QString& Valor)
{
    StringGrid->SetCells(0, 0, Clave);
    StringGrid->SetCells(1, 0, Valor);
}

QString TfGENERINI::OpcionDe(const QString& clave) const
{
    return ValorParametro(clave, UnirLineas(OpcionesLineas));
}

void TfGENERINI::CargarLineas(const QStringList& Lineas)
{
    StringGrid->SetRowCount(Lineas.size() + 1);
    QStringList claves;
    for (int i = 0; i < Lineas.size(); ++i) {
        const int fila = i + 1;
        const QString clave = NombreLinea(Lineas.at(i));
        const QString valor = ValorLinea(Lineas.at(i));
        claves << clave;
        StringGrid->SetCells(0, fila, clave);
        const QString opcion = OpcionDe(clave);
        // The option "SECRETO" masks a key whose name does not say it is secret (a user name
        // at an outside service).
        const bool secreto = EsClaveSecreta(clave) || opcion == kSecreto;
        if (opcion.contains(QLatin1String("ELLIPSIS")))
            CrearEditorElipsis(fila, valor, secreto);
        else if (!opcion.isEmpty() && !secreto)
            CrearEditorLista(fila, opcion, valor);
        else if (secreto)
            CrearEditorSecreto(fila, valor);
        // A secret's value lives only in its masked editor, never in the cell's own text.
        StringGrid->SetCells(1, fila, secreto ? QString() : valor);
        if (clave.contains(QLatin1String("(*)")))
            BloquearFila(fila);
    }
    AjustarColumnaClave(claves);
}

void TfGENERINI::BloquearFila(int fila)
{
    for (int c = 0; c < StringGrid->ColCount(); ++c)
        if (QTableWidgetItem* celda = StringGrid->item(fila, c))
            celda->setFlags(Qt::ItemIsEnabled);
    if (QWidget* editor = StringGrid->cellWidget(fila, 1))
        editor->setEnabled(false);
}

void TfGENERINI::CrearEditorSecreto(int fila, const QString& valor)
{
    auto* celda = new QWidget(StringGrid);
    auto* edit = new QLineEdit(valor, celda);
    edit->setObjectName(QStringLiteral("SecretoFila%1").arg(fila));
    edit->setEchoMode(QLineEdit::Password);
    auto* fila_layout = new QHBoxLayout(celda);
    fila_layout->setContentsMargins(0, 0, 0, 0);
    fila_layout->addWidget(edit);
    StringGrid->setCellWidget(fila, 1, celda);
}

void TfGENERINI::AjustarColumnaClave(const QStringList& claves)
{
    QString masAncha;
    for (const QString& clave : claves) {
        if (StringGrid->fontMetrics().horizontalAdvance(clave) >
            StringGrid->fontMetrics().horizontalAdvance(masAncha))
            masAncha = clave;
    }
    const int ancho = StringGrid->fontMetrics().horizontalAdvance(masAncha + QLatin1String("  "));
    StringGrid->SetColWidths(0, ScaleValue(ancho) + ScaleValue(10));
}

void TfGENERINI::CrearEditorLista(int fila, const QString& opcion, const QString& valor)
{
    auto* combo = new TComboBox(StringGrid);
    combo->SetName(QStringLiteral("ListaFila%1").arg(fila));
    combo->SetStyle(csDropDown);
    combo->SetItems(ElementosOpcion(opcion));
    combo->SetText(valor);
    StringGrid->setCellWidget(fila, 1, combo);
}

void TfGENERINI::CrearEditorElipsis(int fila, const QString& valor, bool secreto)
{
    auto* celda = new QWidget(StringGrid);
    auto* edit = new QLineEdit(valor, celda);
    edit->setObjectName(QStringLiteral("ValorFila%1").arg(fila));
    if (secreto)
        edit->setEchoMode(QLineEdit::Password);
    auto* boton = new QToolButton(celda);
    boton->setObjectName(QStringLiteral("ElipsisFila%1").arg(fila));
    boton->setText(QStringLiteral("..."));
    auto* fila_layout = new QHBoxLayout(celda);
    fila_layout->setContentsMargins(0, 0, 0, 0);
    fila_layout->setSpacing(0);
    fila_layout->addWidget(edit, 1);
    fila_layout->addWidget(boton);
    connect(boton, &QToolButton::clicked, this, [this, fila] { EjecutarElipsis(fila); });
    StringGrid->setCellWidget(fila, 1, celda);
}

void TfGENERINI::FijarValor(int fila, const QString& valor)
{
    if (QWidget* editor = StringGrid->cellWidget(fila, 1)) {
        if (auto* edit = editor->findChild<QLineEdit*>()) {
            edit->setText(valor);
            return;
        }
    }
    StringGrid->SetCells(1, fila, valor);
}

void TfGENERINI::EjecutarElipsis(int Fila)
{
    const QString clave = StringGrid->Cells(0, Fila);
    const QString valor = StringGrid->Cells(1, Fila);
    const QString opcion = OpcionDe(clave);
    // The three pickers are tested in this order and each one that the option names runs; a
    // plain "ELLIPSIS" only keeps the typed text.
    if (opcion.contains(kRango)) {
        const qsizetype puntos = valor.indexOf(QLatin1String(".."));
        QString desde = puntos < 0 ? valor : valor.left(puntos);
        QString hasta = puntos < 0 ? QString() : valor.mid(puntos + 2);
        MensajePeticion(QStringLiteral("Introduzca el valor Desde para ") + clave, desde);
        MensajePeticion(QStringLiteral("Introduzca el valor Hasta para ") + clave, hasta);
        FijarValor(Fila, desde + QLatin1String("..") + hasta);
    }
    if (opcion.contains(kGruposAnalisis) && ModuloDatos) {
        QString inicial = StringGrid->Cells(1, Fila);
        inicial.replace(QStringLiteral("·"), QLatin1String("\r\n"));
        QString respuesta = ModuloDatos->SeleccionGruposAnalisis(ArgumentoOpcion(opcion), inicial);
        respuesta = QuitarCRLFFinal(respuesta);
        respuesta.replace(QLatin1String("\r\n"), QStringLiteral("·"));
        FijarValor(Fila, respuesta);
    }
    if (opcion.contains(kValores)) {
        // The pre-selection is the one marked when the editor was filled.
        const QString elegidos = SeleccionOpciones(
            QStringLiteral("Titulo=Seleccione los valores\r\nFormato=0,0,300,0\r\n"
                           "Modo=Multiple\r\nOpciones=AccionCancelarON"),
            UnirLineas(ArgumentoOpcion(opcion).split(QLatin1Char(','))));
        if (!elegidos.startsWith(QLatin1String("Cancelar")))
            FijarValor(Fila, LineasTexto(elegidos).join(QLatin1Char(',')));
    }
}

void TfGENERINI::keyPressEvent(QKeyEvent* event)
{
    // F2 alone belongs to the editor and does nothing here.
    if (event->key() == Qt::Key_F2 && !(event->modifiers() & (Qt::ShiftModifier |
                                                              Qt::ControlModifier |
                                                              Qt::AltModifier))) {
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

QStringList TfGENERINI::LineasEditadas() const
{
    QStringList lineas;
    for (int fila = 1; fila < StringGrid->RowCount(); ++fila)
        lineas << StringGrid->Cells(0, fila) + QLatin1Char('=') + StringGrid->Cells(1, fila);
    return lineas;
}

void TfGENERINI::showEvent(QShowEvent* event)
{
    Formato.Aplicar(this, true);
    TForm::showEvent(event);
}

void TfGENERINI::hideEvent(QHideEvent* event)
{
    Formato.Guardar(this, true);
    TForm::hideEvent(event);
}
