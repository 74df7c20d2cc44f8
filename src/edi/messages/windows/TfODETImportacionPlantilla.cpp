/*
 * Builds and runs a small import window whose texts, file filter and configuration kinds come from
 * the variant its subclass passes. Choosing a file in the dialog previews it at once: the module
 * reads it through the selected configuration, and the header it returns fills the boxes. The
 * import then sends the configuration, the path and the customer code as they stand on screen.
 * Queries, previews and imports go through the module that Odette() hands out.
 */
#include "edi/messages/windows/TfODETImportacionPlantilla.h"
#include "edi/messages/windows/VentanasEDI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfODETImportacionPlantilla::TfODETImportacionPlantilla(const TVariante& Variante, QWidget* parent)
    : TForm(parent), m_variante(Variante)
{
    SetName(m_variante.Nombre);
    SetCaption(m_variante.Titulo);
    // The controls have to exist before the next two steps, since one fills the combo box and the
    // other writes into the file box.
    CrearControles();
    CargarConfiguraciones();
    // The box starts with the received-messages folder from the module's parameters, which is
    // where the file dialog then begins. No preview runs for it.
    EditNombreFichero->setText(Odette().Parametro(QStringLiteral("UbicacionDELINS")));
    // The form is freed when it closes, so whoever opened it must not use the pointer afterwards.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
}

TfODETImportacionPlantilla::~TfODETImportacionPlantilla()
{
    // Runs while this class's members still exist; by the time the base destructor starts they are
    // gone.
    DoDestroy();
}

TMDOdette& TfODETImportacionPlantilla::Odette()
{
    return ModuloOdetteVentana(this, m_propio);
}

void TfODETImportacionPlantilla::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* filas = new QFormLayout;
    layout->addLayout(filas);
    // Both lambdas take the member pointer by reference, so that the shared helper can create the
    // box and leave it in the field that the rest of the class uses.
    const auto linea = [&](QLineEdit*& e, const char* nombre, const QString& etiqueta, bool soloLectura) {
        FilaTextoEDI(this, filas, e, nombre, etiqueta, soloLectura);
    };
    const auto memo = [&](QPlainTextEdit*& e, const char* nombre, const QString& etiqueta) {
        FilaMemoEDI(this, filas, e, nombre, etiqueta);
    };
    EditConfiguracionMensaje = new QComboBox(this);
    EditConfiguracionMensaje->setObjectName(QStringLiteral("EditConfiguracionMensaje"));
    filas->addRow(QStringLiteral("Configuración del Mensaje"), EditConfiguracionMensaje);
    auto* fichero = new QHBoxLayout;
    EditNombreFichero = new QLineEdit(this);
    EditNombreFichero->setObjectName(m_variante.NombreFichero);
    pbExaminar = new QPushButton(QStringLiteral("Examinar"), this);
    pbExaminar->setObjectName(QStringLiteral("pbExaminar"));
    pbExaminar->setToolTip(QStringLiteral("Buscar la ubicación en el árbol de directorios"));
    fichero->addWidget(EditNombreFichero);
    fichero->addWidget(pbExaminar);
    filas->addRow(m_variante.EtiquetaFichero, fichero);
    linea(EditFormatoMensaje, "EditFormatoMensaje", QStringLiteral("Formato"), true);
    linea(EditSuProveedorMensaje, "EditSuProveedorMensaje", QStringLiteral("Su Proveedor"), true);
    memo(EditFechaMensaje, "EditFechaMensaje", QStringLiteral("Fecha"));
    memo(EditNumeroMensaje, "EditNumeroMensaje", QStringLiteral("Nº Mensaje"));
    linea(EditCodigoCliente, "EditCodigoCliente", QStringLiteral("Cliente"), false);
    linea(EditNombreCliente, "EditNombreCliente", QString(), true);
    auto* botones = new QHBoxLayout;
    pbImportar = new QPushButton(QStringLiteral("&Importar"), this);
    pbImportar->setObjectName(QStringLiteral("pbImportar"));
    pbSalir = new QPushButton(QStringLiteral("&Salir"), this);
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    botones->addStretch();
    botones->addWidget(pbImportar);
    botones->addWidget(pbSalir);
    layout->addLayout(botones);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
    connect(pbExaminar, &QPushButton::clicked, this, [this] { pbExaminarClick(); });
    connect(pbImportar, &QPushButton::clicked, this, [this] { pbImportarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });
    EnlazarClienteEDI(EditCodigoCliente, [this] { EditCodigoClienteExit(); });
}


// Only the configurations of the kinds this window reads, in the order of their kind and code.
void TfODETImportacionPlantilla::CargarConfiguraciones()
{
    // One placeholder is made per kind: a single kind gives "IN (?)", two give "IN (?,?)". The
    // format is bound first and the kinds after it, so the order of valores must follow the order
    // of the marks in the statement.
    QStringList marcas;
    QVariantList valores{m_variante.Formato};
    for (const QString& t : std::as_const(m_variante.Tipos)) {
        marcas << QStringLiteral("?");
        valores << t;
    }
    const TSqlResult r = Odette().Conexion().Execute(
        QStringLiteral("SELECT Codigo, Descripcion FROM CFGEDI WHERE FormatoMensaje = ? AND TipoMensaje IN (%1)"
                       " ORDER BY TipoMensaje, Codigo")
            .arg(marcas.join(QLatin1Char(','))),
        valores);
    EditConfiguracionMensaje->clear();
    // The item shows the description and carries the trimmed code as its data, which is what
    // CodigoConfiguracion() reads back.
    for (const QVariantList& f : r.rows)
        EditConfiguracionMensaje->addItem(f.value(1).toString().trimmed(), f.value(0).toString().trimmed());
    if (EditConfiguracionMensaje->count() > 0)
        EditConfiguracionMensaje->setCurrentIndex(0);
}

QString TfODETImportacionPlantilla::CodigoConfiguracion() const
{
    return EditConfiguracionMensaje->currentData().toString();
}

void TfODETImportacionPlantilla::pbExaminarClick()
{
    const QString titulo = QStringLiteral("Importar desde un Archivo EDI");
    QString fichero = EditNombreFichero->text();
    // The path goes in as the starting point and comes back as the choice. A cancelled dialog
    // leaves both the box and the preview as they were.
    const bool elegido = DialogoArchivo ? DialogoArchivo(titulo, fichero, m_variante.Filtro)
                                        : DlgAbrirArchivo(titulo, fichero, QStringLiteral("Archivos"), m_variante.Filtro);
    if (!elegido)
        return;
    EditNombreFichero->setText(fichero);
    MostrarMensaje();
    pbSalir->setFocus();
}

// Reads the file with the configuration selected at this moment; choosing another one later does
// not repeat the preview. Each box is overwritten from a fresh header, so a text the module leaves
// empty clears what the previous file showed.
void TfODETImportacionPlantilla::MostrarMensaje()
{
    TCabeceraMensajeEDI cabecera;
    Odette().MostrarMensaje(CodigoConfiguracion(), EditNombreFichero->text(), cabecera);
    EditNumeroMensaje->setPlainText(cabecera.NumerosMensaje);
    EditFechaMensaje->setPlainText(cabecera.FechasMensaje);
    EditFormatoMensaje->setText(cabecera.FormatoMensaje);
    EditSuProveedorMensaje->setText(cabecera.SuProveedorMensaje);
    EditCodigoCliente->setText(cabecera.CodigoCliente);
    EditNombreCliente->setText(cabecera.NombreCliente);
}

void TfODETImportacionPlantilla::pbImportarClick()
{
    StatusBar1->showMessage(QStringLiteral("Importando Mensaje..."));
    // The customer code comes from the box and not from the preview, so a code the user corrected
    // there is the one handed to the module.
    Odette().ImportarMensaje(CodigoConfiguracion(), EditNombreFichero->text(), EditCodigoCliente->text());
    StatusBar1->clearMessage();
    pbSalir->setFocus();
}

void TfODETImportacionPlantilla::EditCodigoClienteExit()
{
    EditNombreCliente->setText(Odette().NombreClienteDeCodigo(EditCodigoCliente->text()));
}
