#include "edi/messages/windows/TfODETIMPN.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "edi/messages/BuzonNexMart.h"
#include "edi/messages/ReglasEDI.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/dataset/Field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The order import's columns with the price and the three discounts after the quantity.
QList<QPair<QString, QString>> ColumnasNexMart(QList<QPair<QString, QString>> Columnas)
{
    qsizetype i = 0;
    while (i < Columnas.size() && Columnas[i].first != QLatin1String("Cantidad"))
        ++i;
    const QList<QPair<QString, QString>> precio{{"Precio", "Precio"}, {"Dto1", "Dto1"}, {"Dto2", "Dto2"}, {"Dto3", "Dto3"}};
    for (qsizetype j = 0; j < precio.size(); ++j)
        Columnas.insert(qMin(i + 1, Columnas.size()) + j, precio[j]);
    return Columnas;
}
} // namespace

TfODETIMPN::TfODETIMPN(QWidget* parent)
    : TfODETIMPE(parent, QStringLiteral("fODETIMPN"), QStringLiteral("Importación de Mensajes NexMart de Pedidos de Cliente"),
                 ColumnasNexMart(ColumnasLineas()))
{
    pbDownload = new QPushButton(QStringLiteral("&Descargar"), this);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->setToolTip(QStringLiteral("Descargar ficheros ORDERS del buzón FTP de NexMart"));
    BarraBotones->insertWidget(0, pbDownload);
    pbExaminar_CarpetaMensajesRecibidos->setToolTip(QStringLiteral("Abrir el fichero seleccionado"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("Pulse doble-click para abrir el fichero"));
    ListBox1->setStyleSheet(QStringLiteral("QListWidget { background-color: #FFFFE0; }"));
    auto* principal = static_cast<QVBoxLayout*>(layout());
    principal->insertWidget(1, new QLabel(QStringLiteral("Ficheros No Procesados"), this));
    principal->insertWidget(2, ListBox1);
    connect(pbDownload, &QPushButton::clicked, this, [this] { pbDownloadClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { pbExaminar_CarpetaMensajesRecibidosClick(); });
    ListarFicherosPendientes();
}

QString TfODETIMPN::CarpetaRecibidos()
{
    return CarpetaEDI(Odette().Parametro(QStringLiteral("UbicacionDELINS")));
}

void TfODETIMPN::ListarFicherosPendientes()
{
    ListBox1->clear();
    ListBox1->addItems(TBuzonNexMart::FicherosPendientes(CarpetaRecibidos()));
}

void TfODETIMPN::pbDownloadClick()
{
    ListBox1->clear();
    TAjustesBuzonNexMart ajustes;
    QString error;
    if (TAjustesBuzonNexMart::Leer(Odette().Parametro(QStringLiteral("CfgEDI")), ajustes, error)) {
        TCursorEspera espera;
        error = TBuzonNexMart(ajustes).DescargarPedidos(CarpetaRecibidos()).Error;
    }
    if (!error.isEmpty())
        MensajeAviso(error);
    ListarFicherosPendientes();
}

void TfODETIMPN::pbExaminar_CarpetaMensajesRecibidosClick()
{
    const QListWidgetItem* elegido = ListBox1->currentItem();
    if (!elegido || !elegido->isSelected())
        return;
    AsignarMensajeImportado({});
    for (QPlainTextEdit* e : {EditNumeroMensaje, EditFechaMensaje})
        e->clear();
    for (QLineEdit* e : {EditFormatoMensaje, EditSuProveedorMensaje, EditCodigoCliente, EditNombreCliente})
        e->clear();
    AbrirFichero(CarpetaRecibidos() + QLatin1Char('/') + elegido->text());
}

bool TfODETIMPN::ImportacionPosible(const TCabeceraMensajeEDI& Cabecera) const
{
    return NormaMensaje() == QLatin1String("NexMart") && TfODETIMPE::ImportacionPosible(Cabecera);
}

// The price shows with three decimals and grouped thousands; an empty price stays empty.
QString TfODETIMPN::TextoCelda(const QString& Columna, const QVariant& Valor) const
{
    if (Columna == QLatin1String("Precio") && !Valor.isNull())
        return FieldText::FormatFloat(QStringLiteral("#,###.000"), Valor.toDouble());
    return TfODETIMPE::TextoCelda(Columna, Valor);
}

void TfODETIMPN::pbImportarClick()
{
    TfODETIMPE::pbImportarClick();
    // A file that stored messages is done: it goes to the processed folder (checked, warned
    // when it cannot be moved) and leaves the list.
    if (!MensajeImportado().isEmpty())
        Odette().AsignarEstadoMensajeDELINSDELFOR(EditNombreFicheroMensajeEDI->text());
    ListarFicherosPendientes();
}
