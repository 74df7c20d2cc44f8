#include "edi/exchange/windows/TfODETEDGN.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/messages/windows/VentanasEDI.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString kFiltroTodos = QStringLiteral("Todos los Archivos (*.*)|*.*");

QPushButton* BotonEDGN(QWidget* Padre, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QLatin1String(Nombre));
    return b;
}
} // namespace

TfODETEDGN::TfODETEDGN(QWidget* parent, TMDOdette* Odette) : TForm(parent), m_odette(Odette)
{
    SetName(QStringLiteral("fODETEDGN"));
    SetCaption(Titulo());
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    CrearControles();
    EditNombreFicheroFactura->setText(this->Odette().Parametro(QStringLiteral("UbicacionINVOIC")));
    EditNombreFicheroAlbaran->setText(this->Odette().Parametro(QStringLiteral("UbicacionAVIEXP")));
    DoCreate();
}

TfODETEDGN::~TfODETEDGN()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->blockSignals(true);
    DoDestroy();
}

TMDOdette& TfODETEDGN::Odette()
{
    return m_odette ? *m_odette : ModuloOdetteVentana(this, m_propio);
}

void TfODETEDGN::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    // A small window of fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* filas = new QFormLayout;
    layout->addLayout(filas);
    FilaTextoEDI(this, filas, EditCodigoCliente, "EditCodigoCliente", QStringLiteral("Cliente"), false);
    FilaTextoEDI(this, filas, EditNombreCliente, "EditNombreCliente", QStringLiteral("Nombre"), true);
    FilaTextoEDI(this, filas, EditCIFCliente, "EditCIFCliente", QStringLiteral("CIF"), true);
    const auto fichero = [&](QLineEdit*& Edit, const char* NombreEdit, QPushButton*& Boton, const char* NombreBoton,
                             const QString& Etiqueta) {
        auto* fila = new QHBoxLayout;
        Edit = new QLineEdit(this);
        Edit->setObjectName(QLatin1String(NombreEdit));
        Edit->setMinimumWidth(360);
        Boton = BotonEDGN(this, NombreBoton, QStringLiteral("Examinar"));
        fila->addWidget(Edit);
        fila->addWidget(Boton);
        filas->addRow(Etiqueta, fila);
    };
    fichero(EditNombreFicheroFactura, "EditNombreFicheroFactura", pbExaminar_FicheroINVOIC, "pbExaminar_FicheroINVOIC",
            QStringLiteral("Nombre del Fichero Mensaje INVOIC a Enviar"));
    fichero(EditNombreFicheroAlbaran, "EditNombreFicheroAlbaran", pbExaminar_FicheroAVIEXP, "pbExaminar_FicheroAVIEXP",
            QStringLiteral("Nombre del Fichero Mensaje AVIEXP/DESADV a Enviar"));
    auto* botones = new QHBoxLayout;
    pbEnviar = BotonEDGN(this, "pbEnviar", QStringLiteral("&Enviar"));
    pbSalir = BotonEDGN(this, "pbSalir", QStringLiteral("&Salir"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    botones->addStretch();
    botones->addWidget(pbEnviar);
    botones->addWidget(pbSalir);
    layout->addLayout(botones);
    StatusBar1 = BarraEstadoEDI(this, layout);

    connect(EditCodigoCliente, &QLineEdit::textChanged, this, [this] { EditCodigoClienteChange(); });
    EnlazarClienteEDI(EditCodigoCliente, [] {});
    connect(pbExaminar_FicheroINVOIC, &QPushButton::clicked, this, [this] { pbExaminar_FicheroINVOICClick(); });
    connect(pbExaminar_FicheroAVIEXP, &QPushButton::clicked, this, [this] { pbExaminar_FicheroAVIEXPClick(); });
    connect(pbEnviar, &QPushButton::clicked, this, [this] { pbEnviarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });

    // F2 in the customer code searches the customers; Enter moves on as the program's windows do.
    KeyPreview = true;
    OnKeyDown = [this](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        if (Key == Qt::Key_F2 && QApplication::focusWidget() == EditCodigoCliente) {
            Key = 0;
            BuscarCliente();
        } else if (fGENEINIC && fGENEINIC->TeclasEstandar) {
            fGENEINIC->TeclasEstandar->FormKeyDownStandard(Sender, Key, Shift);
        }
    };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
}

void TfODETEDGN::BuscarCliente()
{
    const QVariantList elegido = BuscarRegistro(QStringLiteral("CLIENTE"), 0).toList();
    if (!elegido.isEmpty())
        EditCodigoCliente->setText(elegido.constFirst().toString());
}

void TfODETEDGN::EditCodigoClienteChange()
{
    MostrarClienteEDI(Odette(), EditCodigoCliente, EditNombreCliente, EditCIFCliente);
}

void TfODETEDGN::ElegirArchivo(QLineEdit* Edit, const QString& Titulo, const QString& Carpeta, bool ConNombre)
{
    TOpenDialog dialogo(this);
    dialogo.Title = Titulo;
    dialogo.Filter = kFiltroTodos;
    dialogo.Options |= TOpenOptions(ofPathMustExist) | ofFileMustExist;
    dialogo.InitialDir = QDir::fromNativeSeparators(Carpeta.trimmed());
    if (ConNombre)
        dialogo.FileName = Edit->text();
    if (dialogo.Execute())
        Edit->setText(QDir::toNativeSeparators(dialogo.FileName));
}

void TfODETEDGN::pbExaminar_FicheroINVOICClick()
{
    ElegirArchivo(EditNombreFicheroFactura, QStringLiteral("Enviar Archivo EDI de Factura a ZOVE NET"),
                  Odette().Parametro(QStringLiteral("UbicacionINVOIC")), true);
}

void TfODETEDGN::pbExaminar_FicheroAVIEXPClick()
{
    ElegirArchivo(EditNombreFicheroAlbaran, QStringLiteral("Enviar Archivo EDI de Expedición a ZOVE NET"),
                  Odette().Parametro(QStringLiteral("UbicacionAVIEXP")), false);
}

bool TfODETEDGN::ValidarDatosEnvio()
{
    bool valido = true;
    if (EditCIFCliente->text().trimmed().isEmpty()) {
        MensajeAviso(QStringLiteral("CIF en blanco"));
        valido = false;
    }
    bool numero = false;
    const int codigo = EditCodigoCliente->text().trimmed().toInt(&numero);
    const TSqlResult r = numero ? Odette().Conexion().Execute(
                                      QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo = ?"), {codigo})
                                : TSqlResult{};
    if (!numero || !r.ok || r.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("No existe el cliente"));
        valido = false;
    }
    return valido;
}

QString TfODETEDGN::Buzon()
{
    const TSqlResult r = Odette().Conexion().Execute(QStringLiteral("SELECT Instrucciones FROM CLIENTE WHERE Codigo = ?"),
                                                     {EditCodigoCliente->text().trimmed().toInt()});
    const QString instrucciones = r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toString() : QString();
    const QString buzon = ValorClave(QStringLiteral("BuzonZNE"), instrucciones).trimmed();
    return buzon.isEmpty() ? EditCIFCliente->text().trimmed() : buzon;
}

void TfODETEDGN::pbEnviarClick()
{
    if (!ValidarDatosEnvio())
        return;
    MostrarEstado(QStringLiteral("Inicio de Proceso"));
    const QString buzon = Buzon();
    QStringList resultados;
    bool todos = true;
    TIntercambioOdette intercambio(&Odette());
    for (QLineEdit* edit : {EditNombreFicheroFactura, EditNombreFicheroAlbaran}) {
        const QString fichero = edit->text().trimmed();
        // A name that is no file (a folder, as the edits start) is not sent.
        if (fichero.isEmpty() || !QFileInfo(fichero).isFile())
            continue;
        const QString nombre = QFileInfo(fichero).fileName();
        MostrarEstado(QStringLiteral("Enviando ") + nombre);
        const QString r = intercambio.EnviarArchivoZoveNet(fichero, buzon, QStringLiteral("EDI"),
                                                           QStringLiteral("EDI_EDIVERSA"));
        todos = todos && r.isEmpty();
        resultados << nombre + QStringLiteral(": ") + (r.isEmpty() ? QStringLiteral("enviado") : r);
    }
    m_resumen = resultados.join(QLatin1Char('\n'));
    if (!todos)
        MensajeAviso(m_resumen);
    else if (!resultados.isEmpty())
        MensajeInformacion(m_resumen);
    MostrarEstado(todos ? QStringLiteral("Proceso Terminado") : QStringLiteral("Proceso no terminado: hay archivos sin enviar"));
}

void TfODETEDGN::MostrarEstado(const QString& Texto)
{
    MensajeStatusBar(StatusBar1, Texto);
    StatusBar1->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TfODETEDGN::TextoEstado() const
{
    return StatusBar1->SimpleText();
}
