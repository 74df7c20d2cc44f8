#include "core/dialogs/TfGENEVMEM.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/PreparacionDialogos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/grid/DBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

TfGENEVMEM::TfGENEVMEM(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEVMEM"));
    SetCaption(QStringLiteral("Visor de Campos de Texto"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    KeyPreview = true;
    DataSource1 = new TDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    Panel1 = new TPanel(this);
    Panel1->SetName(QStringLiteral("Panel1"));
    DBMemo = new TDBMemo(Panel1);
    DBMemo->SetName(QStringLiteral("DBMemo"));
    DBMemo->setTabChangesFocus(false);
    FijarAlign(DBMemo, alClient);
    DBMemo->OnDblClick = [this](QObject*) { BuscarDatosDBEdit(); };
    OnClose = [this](QObject*, TCloseAction&) { QuitarLineasFinales(); };
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->addWidget(Panel1);
    resize(ScaleValue(420), ScaleValue(94));
    ConfigurarDialogo(this);
    OnShow = [this](QObject*) { TraducirDialogo(this); };
    DoCreate();
}

TfGENEVMEM* TfGENEVMEM::Instancia()
{
    static QPointer<TfGENEVMEM> visor;
    if (!visor)
        visor = new TfGENEVMEM;
    return visor;
}

QString TfGENEVMEM::TituloVisor(const QString& Titulo, const QString& Campo, bool Edicion)
{
    if (ConfiguracionInicio().IdiomaInicio.isEmpty())
        return Titulo;
    auto traducir = [](const QString& texto) {
        return ModuloDatos ? ModuloDatos->GetMsgIdioma(texto) : texto;
    };
    return traducir(Edicion ? QStringLiteral("Visualizar/Asignar Campo de Texto")
                            : QStringLiteral("Visor de Campo de Texto")) +
           QStringLiteral(" (") + traducir(AbreviarTexto(Campo, 1)) + QLatin1Char(')');
}

void TfGENEVMEM::Vincular(TDataSet* DataSet, const QString& Titulo, const QString& Campo,
                          bool Edicion)
{
    SetCaption(TituloVisor(Titulo, Campo, Edicion));
    DataSource1->SetDataSet(DataSet);
    DBMemo->SetDataSource(DataSource1);
    DBMemo->SetDataField(Campo);
    if (QWidget* principal = QApplication::activeWindow(); principal && principal != this)
        move(principal->geometry().center() - rect().center());
}

void TfGENEVMEM::Desvincular()
{
    DBMemo->SetDataField({});
    DBMemo->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
    DBMemo->SetReadOnly(false);
    DatosBusquedas.clear();
}

QString TfGENEVMEM::VisualizarAsignarCampoTexto(TDataSet* DataSet, const QString& Titulo,
                                                const QString& Campo, const QString& Opciones)
{
    Vincular(DataSet, Titulo, Campo, true);
    DBMemo->moveCursor(Opciones.contains(QLatin1String("CursorAlFinal")) ? QTextCursor::End
                                                                          : QTextCursor::Start);
    DBMemo->setFocus();
    ShowModal();
    const QString texto = DBMemo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    Desvincular();
    return texto;
}

void TfGENEVMEM::VisualizarCampoTexto(TDataSet* DataSet, const QString& Titulo,
                                      const QString& Campo)
{
    Vincular(DataSet, Titulo, Campo, false);
    DBMemo->SetReadOnly(true);
    DBMemo->moveCursor(QTextCursor::Start);
    ShowModal();
    Desvincular();
}

void TfGENEVMEM::BuscarDatosDBEdit()
{
    if (DatosBusquedas.isEmpty() || DBMemo->ReadOnly())
        return;
    const QString tabla = ElementoDeTexto(0, DatosBusquedas, QStringLiteral(";"));
    // An index that is no number searches on the first one.
    const int indice = ElementoDeTexto(1, DatosBusquedas, QStringLiteral(";")).trimmed().toInt();
    const QString campo = ElementoDeTexto(2, DatosBusquedas, QStringLiteral(";"));
    const QString clave = BuscarRegistroTabla(tabla, indice);
    if (clave.isEmpty())
        return;
    QString valor = clave;
    if (!campo.isEmpty()) {
        if (!ModuloDatos)
            return;
        const QVariantList fila = ModuloDatos->MirarRegistroSinTabla(tabla, clave, campo).toList();
        valor = fila.isEmpty() ? QString() : ValorATexto(fila.first());
    }
    // Typed at the end, as the user would, so that the field takes it.
    DBMemo->moveCursor(QTextCursor::End);
    DBMemo->insertPlainText(valor + QLatin1Char('\n'));
}

void TfGENEVMEM::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    TForm::keyPressEvent(event);
}

void TfGENEVMEM::QuitarLineasFinales()
{
    // Empty lines typed after the text are dropped; those inside it stay.
    if (DBMemo->ReadOnly())
        return;
    QString texto = DBMemo->toPlainText();
    qsizetype fin = texto.size();
    while (fin > 0 && (texto.at(fin - 1) == QLatin1Char('\n') || texto.at(fin - 1) == '\r'))
        --fin;
    if (fin < texto.size()) {
        texto.truncate(fin);
        DBMemo->setPlainText(texto);
    }
    DBMemo->EscribirCampo();
}

TField* CampoColumnaGrid(TDBGrid* Grid, const QString& Campo)
{
    if (!Grid)
        return nullptr;
    for (int i = 0; i < Grid->Columns.Count(); ++i) {
        TField* campo = Grid->Columns[i]->Field();
        if (campo && campo->FieldName().compare(Campo, Qt::CaseInsensitive) == 0)
            return campo;
    }
    return nullptr;
}

QString ListaCamposGrid(TDBGrid* Grid)
{
    QString lista;
    if (!Grid)
        return lista;
    const int ultima = Grid->Columns.Count() - 1;
    for (int i = 0; i <= ultima; ++i) {
        if (TField* campo = Grid->Columns[i]->Field())
            lista += campo->FieldName() + (i < ultima ? QStringLiteral(",") : QString());
    }
    return lista;
}

void EliminarLineasVacias(QStringList& Lista)
{
    Lista.removeAll(QString());
}

QString ElementoDeTexto(int n, const QString& Texto, const QString& Separador)
{
    return ExtraerElemento(n, Texto, Separador);
}

QString NombresListaValores(const QStringList& Lista)
{
    QStringList nombres;
    for (const QString& linea : Lista)
        nombres << linea.section(QLatin1Char('='), 0, 0);
    return nombres.join(QLatin1Char(','));
}

QString ElementoDeLinea(const QStringList& Lista, int i, int n, const QString& Separador)
{
    return ElementoDeTexto(n, Lista.value(i), Separador);
}
