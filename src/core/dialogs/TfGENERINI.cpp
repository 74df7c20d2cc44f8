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
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TFormatoVentana TfGENERINI::Formato;

namespace
{
const QString kValores = QStringLiteral("ELLIPSIS_VALORES:");
const QString kRango = QStringLiteral("ELLIPSIS_RANGO");
const QString kGruposAnalisis = QStringLiteral("ELLIPSIS_GA");
} // namespace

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
        StringGrid->SetCells(1, fila, valor);
        const QString opcion = OpcionDe(clave);
        if (opcion.isEmpty())
            continue;
        if (opcion.contains(QLatin1String("ELLIPSIS")))
            CrearEditorElipsis(fila, valor);
        else
            CrearEditorLista(fila, opcion, valor);
    }
    AjustarColumnaClave(claves);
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
    combo->SetItems(opcion.split(QLatin1Char(',')));
    combo->SetText(valor);
    StringGrid->setCellWidget(fila, 1, combo);
}

void TfGENERINI::CrearEditorElipsis(int fila, const QString& valor)
{
    auto* celda = new QWidget(StringGrid);
    auto* edit = new QLineEdit(valor, celda);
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
    if (opcion.startsWith(kValores)) {
        const QString marcada = MarcarOpcionesValores(opcion, valor);
        const QString elegidos =
            SeleccionOpciones(QStringLiteral("Titulo=Seleccione los valores\r\nModo=Multiple\r\n"
                                             "Opciones=AccionCancelarON"),
                              UnirLineas(marcada.mid(kValores.size()).split(QLatin1Char(','))));
        if (elegidos != QLatin1String("Cancelar"))
            FijarValor(Fila, LineasTexto(elegidos).join(QLatin1Char(',')));
    } else if (opcion.startsWith(kRango)) {
        QString desde = valor.section(QLatin1String(".."), 0, 0);
        QString hasta = valor.section(QLatin1String(".."), 1);
        MensajePeticion(QStringLiteral("Introduzca el valor Desde para ") + clave, desde);
        MensajePeticion(QStringLiteral("Introduzca el valor Hasta para ") + clave, hasta);
        FijarValor(Fila, desde + QLatin1String("..") + hasta);
    } else if (opcion.startsWith(kGruposAnalisis)) {
        if (!ModuloDatos)
            return;
        const QString perfiles = opcion.section(QLatin1Char(':'), 1);
        QString inicial = valor;
        inicial.replace(QStringLiteral("·"), QLatin1String("\r\n"));
        QString respuesta = ModuloDatos->SeleccionGruposAnalisis(perfiles, inicial);
        respuesta = QuitarCRLFFinal(respuesta);
        respuesta.replace(QLatin1String("\r\n"), QStringLiteral("·"));
        FijarValor(Fila, respuesta);
    } else {
        // A plain ellipsis: the value in the text editor, for long values.
        FijarValor(Fila, EditarTexto(QStringLiteral("Titulo=") + clave, valor));
    }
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
