/*
 * Runs a stored report from a window that asks for the values of its variables. Setting the
 * report's name reads its statement and instructions, and the prompt boxes are built from the
 * variables found in that statement. The list button checks the boxes, runs the statement with
 * their texts and hands the rows to a listing that previews or prints them. Labels, boxes and
 * variable marks are parallel lists, so one index must mean the same variable in all three. The
 * name must be set before listing, as it supplies the statement.
 */
#include "tools/query/windows/TfGENEUINF.h"

#include "tools/query/ResultadoSQL.h"
#include "tools/query/TMDConsultas.h"
#include "tools/query/TMDInformes.h"
#include "tools/query/windows/ListadoInforme.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENELPRO.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"

#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Doubles as a marker: Listar compares the returned text with it to tell rejected values, already
// warned about one by one, from errors still to be shown.
const QString kValidacionIncorrecta = QStringLiteral("Error: Validación Incorrecta");

// The panels stack from top to bottom in the order of the calls, because each one is appended to
// the vertical layout.
TPanel* Panel(QWidget* Padre, const char* Nombre, QVBoxLayout* Capa)
{
    auto* p = new TPanel(Padre);
    p->SetName(QLatin1String(Nombre));
    Capa->addWidget(p);
    return p;
}

// The first value of a kind when the prompt has no default of its own.
QString ValorInicial(QChar Tipo)
{
    // '#' starts at "0" and '&' at "1/1/1900"; other kinds start empty. CrearRestricciones uses
    // this for the hidden repeats, whose text ValidarRestricciones later replaces.
    return Tipo == QLatin1Char('#') ? QStringLiteral("0") : Tipo == QLatin1Char('&') ? QStringLiteral("1/1/1900") : QString();
}
} // namespace

TfGENEUINF::TfGENEUINF(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENEUINF"));
    auto* capa = new QVBoxLayout(this);
    PanelParametros = Panel(this, "PanelParametros", capa);
    LBPanelParametros = new TLabel(PanelParametros);
    LBPanelParametros->SetName(QStringLiteral("LBPanelParametros"));
    LBPanelParametros->SetCaption(QStringLiteral("Introduzca los valores de las restricciones del informe"));
    LBPanelParametros->setGeometry(8, 2, 400, 16);
    PanelParametrosInterno = new TPanel(PanelParametros);
    PanelParametrosInterno->SetName(QStringLiteral("PanelParametrosInterno"));
    PanelOtrasOpciones = Panel(this, "PanelOtrasOpciones", capa);
    auto* otras = new TLabel(PanelOtrasOpciones);
    otras->SetCaption(QStringLiteral("Otras opciones"));
    otras->setGeometry(8, 2, 200, 16);
    ListarSoloTotales = new TCheckBox(PanelOtrasOpciones, QStringLiteral("Listar Solo Totales"));
    ListarSoloTotales->SetName(QStringLiteral("ListarSoloTotales"));
    ListarSoloTotales->setGeometry(16, 20, 200, 20);
    PanelOtrasOpciones->setFixedHeight(44);
    PanelVisualizacionPrevia = Panel(this, "PanelVisualizacionPrevia", capa);
    VisualizacionPrevia = new TCheckBox(PanelVisualizacionPrevia, QStringLiteral("Visualización Previa"));
    VisualizacionPrevia->SetName(QStringLiteral("VisualizacionPrevia"));
    VisualizacionPrevia->SetChecked(true);
    VisualizacionPrevia->setGeometry(16, 4, 200, 20);
    PanelVisualizacionPrevia->setFixedHeight(28);
    PanelControl = Panel(this, "PanelControl", capa);
    pbListar = new TButton(PanelControl, QStringLiteral("&Listar"));
    pbListar->SetName(QStringLiteral("pbListar"));
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbListar->setGeometry(16, 4, 90, 25);
    pbSalir = new TButton(PanelControl, QStringLiteral("&Salir"));
    pbSalir->SetName(QStringLiteral("pbSalir"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    pbSalir->setGeometry(112, 4, 90, 25);
    PanelControl->setFixedHeight(33);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetSimplePanel(true);
    capa->addWidget(StatusBar1);
    ClientDataSet1 = new TResultadoSQL(this);

    connect(pbListar, &QPushButton::clicked, this, [this] { Listar(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
    // Closing frees the form, so code that may still be on the caller's stack must not close it
    // directly.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    TSesionDatos* s = SesionDatos();
    // Without a data module and an open session m_informes stays null; SetNombreInforme then reads
    // nothing and EjecutarInforme returns an error text.
    if (ModuloDatos && s && s->Database)
        m_informes = std::make_unique<TMDInformes>(ModuloDatos, s->Database, s->DatabaseGeneral);
}

// Defined here, where TMDInformes is a complete type, because the header only declares it and the
// unique_ptr has to delete it.
TfGENEUINF::~TfGENEUINF() = default;

void TfGENEUINF::SetNombreInforme(const QString& Nombre)
{
    m_nombre = Nombre;
    SetCaption(Nombre);
    if (m_informes) {
        // From here on m_nombre holds the stored key rather than the name passed in; it becomes
        // the caption and the title of the listing.
        m_nombre = m_informes->GetClaveInforme(Nombre, ConfiguracionInicio().IdiomaInicio);
        m_informes->LeerInforme(m_nombre, SentenciaSQL, Instrucciones);
    }
    if (SentenciaSQL.trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("¡El informe no está disponible!"));
        // The close waits for the event loop because the caller is still setting a property on
        // this form, and closing frees it. With the form as context, the call is dropped if the
        // form is destroyed first.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    SetCaption(m_nombre);
    CrearRestricciones();
}

void TfGENEUINF::CrearRestricciones()
{
    // The old boxes are deleted, not just forgotten: they are children of the inner panel, and
    // ValidarRestricciones looks boxes up there by name.
    qDeleteAll(lbParametros);
    qDeleteAll(edParametros);
    lbParametros.clear();
    edParametros.clear();
    m_variables.clear();
    const auto variables = m_informes->Variables(SentenciaSQL);
    if (variables.isEmpty()) {
        lbSinRestricciones = new TLabel(PanelParametrosInterno);
        lbSinRestricciones->SetCaption(QStringLiteral("No hay restricciones definidas para este informe"));
        lbSinRestricciones->setGeometry(8, 8, 360, 16);
        PanelParametrosInterno->setGeometry(8, 24, 380, 32);
        PanelParametros->setFixedHeight(64);
        return;
    }
    const int izquierda = ScaleValue(47), ancho = ScaleValue(120), paso = ScaleValue(24);
    int visibles = 0;
    for (int q = 0; q < variables.size(); ++q) {
        const auto& v = variables[q];
        // The mark is the kind character followed by the name, so at(0) gives the kind and mid(1)
        // the name in the methods below.
        m_variables << v.marca;
        auto* etiqueta = new TLabel(PanelParametrosInterno);
        etiqueta->SetCaption(SepararPalabras(v.nombre));
        QFont negrita = etiqueta->font();
        negrita.setBold(true);
        etiqueta->setFont(negrita);
        auto* edit = new TEdit(PanelParametrosInterno);
        // The "ed" prefix plus the variable's name is the key by which a repeat finds the box of
        // its first occurrence.
        edit->SetName(QStringLiteral("ed") + v.nombre);
        if (!v.base.isEmpty())
            edit->setText(ValorInicial(v.tipo));
        else
            edit->setText(v.defecto == QLatin1String("DiaActual") ? Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"))
                                                                  : v.defecto);
        lbParametros << etiqueta;
        edParametros << edit;
        // An underscore in the name marks a repeat: its box exists to keep the lists aligned but
        // is hidden and takes no row, so visibles does not advance.
        if (v.nombre.contains(QLatin1Char('_'))) {
            etiqueta->setVisible(false);
            edit->setVisible(false);
            edit->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        // With an unscaled step of 24 the first visible label sits at 29 and the second at 53;
        // each box starts 4 higher to line up with its text.
        const int arriba = paso * (visibles + 1) + 5;
        etiqueta->setGeometry(izquierda, arriba, ancho, ScaleValue(13));
        edit->setGeometry(izquierda + ancho + 8, arriba - 4, ScaleValue(150), ScaleValue(21));
        ++visibles;
    }
    // Two visible variables at a step of 24 give a height of 96, and the outer panel gets 24 + 96
    // + 8 = 128 to fit the heading and a margin.
    const int alto = paso * (visibles + 2);
    PanelParametrosInterno->setGeometry(8, 24, 2 * izquierda + ancho + 8 + ScaleValue(150), alto);
    PanelParametros->setFixedHeight(24 + alto + 8);
    resize(width(), ScaleValue(34) + 24 + alto + PanelOtrasOpciones->height() + PanelVisualizacionPrevia->height() +
                        PanelControl->height());
    // The focus policy tells the hidden repeats apart. Visibility would not do, since Qt reports
    // children as not visible until the window itself is shown.
    for (TEdit* e : edParametros)
        if (e->focusPolicy() != Qt::NoFocus) {
            e->setFocus();
            break;
        }
}

bool TfGENEUINF::ValidarRestricciones()
{
    bool bien = true;
    for (int i = 0; i < m_variables.size(); ++i) {
        const QString nombre = m_variables[i].mid(1);
        if (nombre.contains(QLatin1Char('_'))) {
            // For "&Fecha_2" the name is "Fecha_2", the part before the underscore is "Fecha" and
            // the box read is "edFecha". The repeat skips the check below because its source box
            // gets it.
            if (auto* original = PanelParametrosInterno->findChild<TEdit*>(QStringLiteral("ed") + nombre.section(QLatin1Char('_'), 0, 0),
                                                                           Qt::FindDirectChildrenOnly))
                edParametros[i]->setText(original->text());
            continue;
        }
        const QString error = TMDInformes::ErrorValor(m_variables[i].at(0), edParametros[i]->text(), lbParametros[i]->Caption());
        if (!error.isEmpty()) {
            MensajeAviso(error);
            bien = false;
        }
    }
    return bien;
}

QString TfGENEUINF::EjecutarInforme()
{
    // The rows of the previous run go first, so a run that fails leaves none behind to be listed.
    ClientDataSet1->Close();
    if (!m_informes)
        return QStringLiteral("Error: No ha sido posible realizar la consulta SQL");
    // Must come before the answers are collected, as it also fills the repeats' boxes.
    if (!ValidarRestricciones())
        return kValidacionIncorrecta;
    // Answers are keyed by name without the kind character, so "Fecha" and "Fecha_2" are separate
    // entries holding the same text.
    QHash<QString, QString> respuestas;
    for (int i = 0; i < m_variables.size(); ++i)
        respuestas.insert(m_variables[i].mid(1), edParametros[i]->text());
    TEsperaDatos cursor;
    StatusBar1->SetSimpleText(QStringLiteral("Ejecutando la consulta..."));
    TResultadoLectura r = m_informes->Ejecutar(SentenciaSQL, respuestas);
    StatusBar1->SetSimpleText(QString());
    if (!r.resultado.ok)
        return QStringLiteral("Error: No ha sido posible realizar la consulta SQL. Motivo: ") + r.resultado.error;
    // Rows cut at the executor's size limit are never printed as if they were all.
    if (r.cortado)
        return QStringLiteral("Error: No ha sido posible realizar la consulta SQL. Motivo: el resultado supera el "
                              "tamaño que se puede listar");
    // The result is moved out of r here, so its ok flag and error text have to be read before this
    // point.
    ClientDataSet1->Cargar(std::move(r.resultado));
    ClientDataSet1->First();
    return {};
}

void TfGENEUINF::Listar()
{
    const QString error = EjecutarInforme();
    // Each wrong value has already had its own warning, so no further message is shown.
    if (error == kValidacionIncorrecta)
        return;
    if (!error.isEmpty()) {
        MensajeAviso(error);
        return;
    }
    TfGENELPRO listado;
    PrepararListadoInforme(listado, Instrucciones, ClientDataSet1, ListarSoloTotales->Checked());
    listado.ReportTitle = m_nombre;
    const QFont fuente = PanelControl->font();
    // The listing receives a pointer to the local font, which therefore has to stay alive until
    // the preview or print call returns.
    listado.LBFont = &fuente;
    if (VisualizacionPrevia->Checked())
        listado.Previsualizar();
    else
        listado.Imprimir();
}
