#include "edi/messages/windows/TfODETIDEL.h"
#include "edi/messages/windows/VentanasEDI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "edi/messages/TMDOdette.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfODETIDEL::TfODETIDEL(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fODETIDEL"));
    SetCaption(QStringLiteral("Importación de Mensajes DELINS/DELFOR"));
    CrearControles();
    EditNombreFicheroTexto->setText(Odette().Parametro(QStringLiteral("UbicacionDELINS")));
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
}

TfODETIDEL::~TfODETIDEL()
{
    DoDestroy();
}

TMDOdette& TfODETIDEL::Odette()
{
    return ModuloOdetteVentana(this, m_propio);
}

void TfODETIDEL::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* filas = new QFormLayout;
    layout->addLayout(filas);
    const auto linea = [&](QLineEdit*& e, const char* nombre, const QString& etiqueta, bool soloLectura) {
        FilaTextoEDI(this, filas, e, nombre, etiqueta, soloLectura);
    };
    const auto memo = [&](QPlainTextEdit*& e, const char* nombre, const QString& etiqueta) {
        FilaMemoEDI(this, filas, e, nombre, etiqueta);
    };
    auto* fichero = new QHBoxLayout;
    EditNombreFicheroTexto = new QLineEdit(this);
    EditNombreFicheroTexto->setObjectName(QStringLiteral("EditNombreFicheroTexto"));
    pbExaminar = new QPushButton(QStringLiteral("Examinar"), this);
    pbExaminar->setObjectName(QStringLiteral("pbExaminar"));
    pbExaminar->setToolTip(QStringLiteral("Buscar la ubicación en el árbol de directorios"));
    fichero->addWidget(EditNombreFicheroTexto);
    fichero->addWidget(pbExaminar);
    filas->addRow(QStringLiteral("Nombre del fichero Mensaje DELINS/DELFOR"), fichero);
    linea(EditFormatoMensaje, "EditFormatoMensaje", QStringLiteral("Formato"), true);
    linea(EditSuProveedorMensaje, "EditSuProveedorMensaje", QStringLiteral("Su Proveedor"), true);
    linea(EditClienteMensaje, "EditClienteMensaje", QStringLiteral("Cliente"), true);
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
}

void TfODETIDEL::pbExaminarClick()
{
    static const QString kTitulo = QStringLiteral("Importar desde un Archivo EDI");
    static const QString kFiltro =
        QStringLiteral("Todos los Archivos (*.*);;Archivos EDI (*.R);;Archivos de Datos (*.TXT)");
    QString fichero = EditNombreFicheroTexto->text();
    const bool elegido = DialogoArchivo ? DialogoArchivo(kTitulo, fichero, kFiltro)
                                        : DlgAbrirArchivo(kTitulo, fichero, QStringLiteral("Archivos"), kFiltro);
    if (!elegido)
        return;
    EditNombreFicheroTexto->setText(fichero);
    MostrarCabecera();
    pbSalir->setFocus();
}

void TfODETIDEL::MostrarCabecera()
{
    TCabeceraMensajeEDI cabecera;
    QString clienteMensaje, buzon;
    Odette().DatosCabeceraDELINSDELFOR(EditNombreFicheroTexto->text(), cabecera, clienteMensaje, buzon);
    EditNumeroMensaje->setPlainText(cabecera.NumerosMensaje);
    EditFechaMensaje->setPlainText(cabecera.FechasMensaje);
    EditFormatoMensaje->setText(cabecera.FormatoMensaje);
    EditSuProveedorMensaje->setText(cabecera.SuProveedorMensaje);
    EditCodigoCliente->setText(cabecera.CodigoCliente);
    EditNombreCliente->setText(cabecera.NombreCliente);
    EditClienteMensaje->setText(clienteMensaje);
}

void TfODETIDEL::pbImportarClick()
{
    StatusBar1->showMessage(QStringLiteral("Leyendo Fichero Mensaje DELINS/DELFOR..."));
    {
        TProgresoDatos progreso(QStringLiteral("Importación de Mensajes DELINS/DELFOR"),
                                QStringLiteral("Leyendo Fichero Mensaje DELINS/DELFOR..."));
        Odette().ImportarSegmentosDELINSDELFOR(EditNombreFicheroTexto->text(), EditFormatoMensaje->text(),
                                               EditCodigoCliente->text(), progreso,
                                               [this](const QString& Texto) { StatusBar1->showMessage(Texto); });
    }
    StatusBar1->clearMessage();
    pbSalir->setFocus();
}
