/*
 * Builds the controls that listing windows have in common and guards the run of a listing. A
 * window creates its range boxes and foot, fills the format box with CargarFormatosImpreso and
 * keeps the codes it returns, then passes those same codes to FormatoImpresoElegido before
 * printing. EjecutarListado relies on a flag that the window owns and keeps between calls.
 */
#include "core/dialogs/PieListado.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"

#include <QBoxLayout>
#include <QFormLayout>

TPieListado CrearPieListado(QWidget* Ventana, QBoxLayout* Layout, const std::function<void()>& Listar,
                            const std::function<void()>& Salir)
{
    TPieListado pie;
    pie.VisualizacionPrevia = new TCheckBox(Ventana);
    pie.VisualizacionPrevia->SetName(QStringLiteral("VisualizacionPrevia"));
    pie.VisualizacionPrevia->setText(QStringLiteral("Visualización Previa"));
    pie.VisualizacionPrevia->setChecked(true);
    Layout->addWidget(pie.VisualizacionPrevia);
    auto* botones = new QHBoxLayout;
    pie.pbListar = new TButton(Ventana, QStringLiteral("&Listar"));
    pie.pbListar->SetName(QStringLiteral("pbListar"));
    pie.pbSalir = new TButton(Ventana, QStringLiteral("&Salir"));
    pie.pbSalir->SetName(QStringLiteral("pbSalir"));
    // The handler is copied into the connection, so the caller's function object may go out of
    // scope; whatever it refers to must still live when the button is clicked. With Ventana as
    // context, the connection ends with the window.
    QObject::connect(pie.pbListar, &QPushButton::clicked, Ventana, [Listar] { Listar(); });
    QObject::connect(pie.pbSalir, &QPushButton::clicked, Ventana, [Salir] { Salir(); });
    botones->addStretch();
    botones->addWidget(pie.pbListar);
    botones->addWidget(pie.pbSalir);
    Layout->addLayout(botones);
    return pie;
}

void TCamposRango::operator()(TEdit*& Edit, const char* Nombre, const QString& Titulo, const QString& Valor,
                              int Largo) const
{
    // The new box is stored in the caller's pointer, so one const object can build all the boxes
    // of a window.
    Edit = new TEdit(m_ventana);
    Edit->SetName(QLatin1String(Nombre));
    Edit->setMaxLength(Largo);
    Edit->SetText(Valor);
    m_campos->addRow(Titulo, Edit);
}

QStringList CargarFormatosImpreso(TSqlConnection& Conexion, const QString& TipoDocumento, TComboBox* Formato)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT Codigo, Descripcion FROM IMPRESO WHERE TipoDocumento = ? ORDER BY TipoDocumento, Codigo"),
        {TipoDocumento});
    QStringList codigos, descripciones;
    for (const auto& fila : r.rows) {
        codigos << fila.value(0).toString();
        descripciones << fila.value(1).toString();
    }
    Formato->SetItems(descripciones);
    // Position n in the box stands for codigos[n], so neither list may be sorted or filtered
    // alone. Without formats the index is -1, which FormatoImpresoElegido refuses.
    Formato->SetItemIndex(codigos.isEmpty() ? -1 : 0);
    return codigos;
}

bool FormatoImpresoElegido(const TComboBox* Formato, const QStringList& Codigos)
{
    const int elegido = Formato->ItemIndex();
    if (elegido >= 0 && elegido < Codigos.size())
        return true;
    MensajeAviso(QStringLiteral("¡Debe definir el Formato del Impreso"));
    return false;
}

void EjecutarListado(bool& Listando, const std::function<void()>& Listar)
{
    // A click that arrives while Listar is still processing events ends here instead of starting a
    // second listing.
    if (Listando)
        return;
    Listando = true;
    TCursorEspera espera;
    try {
        Listar();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
    // Reached after a caught error too, so a failed listing does not block the next one.
    Listando = false;
}
