// The quote window's viewers: the pending quantities of the current line's article (the stock
// module's detail viewers), the revision history of the quote and the route sheets of its
// auxiliary routings (windows of other areas, opened by class name once the program has them).
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"

namespace
{
// Each class name is used both to ask the registry whether the window exists and to open it, and
// it is also the key of its button in BotonesVentana, so all these uses must keep the same text.
const QString kHistorialRevisiones = QStringLiteral("TfOCLICOFE");
const QString kRutasAuxiliares = QStringLiteral("TfPRODLDRA");

// The pending-quantity viewers of the stock module, by button.
struct TVisorPendiente {
    // The button name is read as Latin-1 and becomes the object's identifier; the caption and the
    // hint are read as UTF-8 because they may carry accents.
    const char* boton;
    const char* texto;
    const char* titulo;
    // A pointer to member keeps the table constant and free of any instance: the stock module is
    // supplied only at the click, through m_almacen. A new viewer needs just one more row here,
    // provided its method takes the article code alone.
    void (TMDAlmacen::*ver)(const QString&);
};
const TVisorPendiente kVisoresPendientes[] = {
    {"pbVer_DesglosePendienteEnviar", "Pte.Enviar", "Ver el detalle de la cantidad pendiente de enviar del artículo",
     &TMDAlmacen::VerDetalleCantidadPendienteEnviar},
    {"pbVer_DetallePendienteRecibir", "Pte.Recibir",
     "Ver el detalle de la cantidad pendiente de recibir del artículo", &TMDAlmacen::VerDetalleCantidadPendienteRecibir},
    {"pbVer_PendienteFabricar", "Pte.Fabricar", "Ver el detalle de la cantidad pendiente de fabricar del artículo",
     &TMDAlmacen::VerDetalleCantidadPendienteFabricar},
};
} // namespace

void TfOCLIOFER::CrearVisores()
{
    for (const TVisorPendiente& v : kVisoresPendientes) {
        QPushButton* b = BotonNavegador(QString::fromLatin1(v.boton), QString::fromUtf8(v.titulo));
        b->setText(QString::fromUtf8(v.texto));
        // The click handler keeps its own copy of the method pointer, so it does not depend on the
        // loop's reference once the loop has ended.
        const auto ver = v.ver;
        connect(b, &QPushButton::clicked, this, [this, ver] {
            // The article is read at each click, not when the button is made, so the viewer
            // follows the grid's current line; a line still without an article opens nothing.
            const QString articulo = ArticuloLineaActual();
            if (!articulo.isEmpty())
                (m_almacen->*ver)(articulo);
        });
    }
    pbVer_HistorialRevisionesOferta = BotonNavegador(QStringLiteral("pbVer_HistorialRevisionesOferta"),
                                                     QStringLiteral("Ver el Historial de Revisiones de la Oferta"));
    pbVer_HistorialRevisionesOferta->setText(QStringLiteral("Revisiones"));
    connect(pbVer_HistorialRevisionesOferta, &QPushButton::clicked, this,
            [this] { pbVer_HistorialRevisionesOfertaClick(); });
    BotonesVentana.insert(kHistorialRevisiones, pbVer_HistorialRevisionesOferta);
    pbImprimir2_DocumentosRutasAuxiliares = BotonNavegador(
        QStringLiteral("pbImprimir2_DocumentosRutasAuxiliares"),
        QStringLiteral("Emitir los documentos de las Rutas Auxiliares de Documento de la Oferta (o Línea)"));
    pbImprimir2_DocumentosRutasAuxiliares->setText(QStringLiteral("Rutas"));
    connect(pbImprimir2_DocumentosRutasAuxiliares, &QPushButton::clicked, this,
            [this] { pbImprimir2_DocumentosRutasAuxiliaresClick(); });
    BotonesVentana.insert(kRutasAuxiliares, pbImprimir2_DocumentosRutasAuxiliares);
}

QString TfOCLIOFER::ArticuloLineaActual() const
{
    // A first line being typed can leave the table empty while it is in insert state; its article
    // still counts, so only an empty table that is not inserting gives an empty code.
    if (!Table2->Active() || (Table2->IsEmpty() && Table2->State() != dsInsert))
        return {};
    return Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed();
}

void TfOCLIOFER::pbVer_HistorialRevisionesOfertaClick(QObject*)
{
    const int numero = OfertaActual();
    if (numero == 0 || !TRegistroClases::Instance().TieneVentana(kHistorialRevisiones))
        return;
    const int origen = m_ofertas->OfertaOrigenRevisiones(numero);
    // Zero means that the quote has no revisions. Otherwise the history is opened on the quote the
    // revisions come from, which may not be the one shown.
    if (origen == 0) {
        MensajeInformacion(QStringLiteral("La oferta N.%1 no tiene revisiones").arg(numero));
        return;
    }
    MostrarVentanaOferta(kHistorialRevisiones, {{QStringLiteral("NumeroOferta"), origen},
                                                {QStringLiteral("VerSoloRevisionesOferta"), true}});
}

// The route sheets of the whole quote or of the current line. The listing receives the quote's
// number and the line (0: every line), never a text range of document keys: "57/0".."57/9999"
// would also take the routings of quote 570.
void TfOCLIOFER::pbImprimir2_DocumentosRutasAuxiliaresClick(QObject*)
{
    const int numero = OfertaActual();
    if (numero == 0 || !TRegistroClases::Instance().TieneVentana(kRutasAuxiliares))
        return;
    QString respuesta;
    // Any answer other than "SI" narrows the listing to the current line; it does not cancel it.
    const bool todas = MensajeConfirmacion(QStringLiteral("¿Desea emitir las Rutas Auxiliares de Documento de toda la "
                                                          "oferta actual?"),
                                           QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    MostrarVentanaOferta(kRutasAuxiliares, {{QStringLiteral("NumeroOferta"), numero},
                                            {QStringLiteral("LineaOferta"), todas ? 0 : LineaActual()},
                                            {QStringLiteral("DesdeArticulo"), QString()},
                                            {QStringLiteral("HastaArticulo"), QString(30, QLatin1Char('z'))},
                                            {QStringLiteral("DesdeRuta"), QString()},
                                            {QStringLiteral("HastaRuta"), QString(10, QLatin1Char('z'))}});
}

void TfOCLIOFER::MostrarVentanaOferta(const QString& Clase, const QVariantMap& Propiedades)
{
    // When set, this handler replaces the registry and receives only the class and the quote
    // number; the other properties, such as LineaOferta, do not reach it.
    if (AbrirVentanaOferta) {
        AbrirVentanaOferta(Clase, Propiedades.value(QStringLiteral("NumeroOferta")).toInt());
        return;
    }
    TForm* ventana = TRegistroClases::Instance().CrearVentana(Clase, nullptr);
    if (!ventana)
        return;
    // The properties are set before the window is shown, so that they are already in place when it
    // appears.
    for (auto it = Propiedades.cbegin(); it != Propiedades.cend(); ++it)
        ventana->setProperty(it.key().toLatin1().constData(), it.value());
    // The window is not modal: control returns at once with it still open, so it is not deleted
    // here, unlike the margins window, which is deleted after ShowModal.
    ventana->show();
}
