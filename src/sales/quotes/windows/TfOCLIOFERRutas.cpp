// The quote window's commands on the quote as a whole: its margins access, the duplication of
// the quote shown and its e-mail as a PDF.
#include "sales/quotes/windows/TfOCLIOFER.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "sales/quotes/DuplicacionOferta.h"
#include "sales/quotes/TMDOfertas.h"
#include "sales/quotes/windows/TPanelRutaAuxiliar.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

TPanelRutaAuxiliar* TfOCLIOFER::CrearPanelRuta()
{
    auto* panel = new TPanelRutaAuxiliar(BaseDatosPrograma(), DataSource1, DataSource2, PanelRutaAuxiliar);
    connect(panel, &TPanelRutaAuxiliar::RutaCambiada, this, [this](bool Eliminada) { ActualizarPrecioCostoLinea(Eliminada); });
    // The quote's own margins page is open while the line's routing has a margin code.
    connect(panel, &TPanelRutaAuxiliar::CodigoMargenMostrado, TabMargenes, &QWidget::setEnabled);
    TabMargenes->setEnabled(panel->TieneCodigoMargen());
    // A new lot changes the line's cost: the lines grid shows it on the cost column.
    connect(panel, &TPanelRutaAuxiliar::LoteCambiado, this, [this] {
        if (Table2->FieldByName(QStringLiteral("TipoPrecio"))->AsString().trimmed() != kPrecioCosto)
            return;
        for (int c = 0; c < DBGrid1->Columns.Count(); ++c)
            if (DBGrid1->Columns[c]->FieldName.compare(QLatin1String("PrecioCosto"), Qt::CaseInsensitive) == 0)
                DBGrid1->SetSelectedIndex(c);
    });
    // A routing row being typed is left for the window's Cancelar unchecked, and Cancelar
    // drops it; while such a row is typed the buttons are those of an edit and Conforme posts it.
    panel->FocoEnCancelar = [this] { return QApplication::focusWidget() == pbCancelar; };
    connect(pbCancelar, &QPushButton::clicked, panel, &TPanelRutaAuxiliar::CancelarEdicion);
    connect(panel, &TPanelRutaAuxiliar::EdicionCambiada, this, [this] { EstadoLineas(); });
    return panel;
}

void TfOCLIOFER::ActualizarPrecioCostoLinea(bool SinRuta)
{
    const int numero = OfertaActual();
    const int linea = LineaActual();
    if (numero == 0 || linea == 0 || EditandoLinea() ||
        Table2->FieldByName(QStringLiteral("TipoPrecio"))->AsString().trimmed() != kPrecioCosto)
        return;
    const double cantidad = Table2->FieldByName(QStringLiteral("Cantidad"))->AsFloat();
    double materiales = 0, internas = 0, externas = 0;
    const double coste =
        SinRuta ? 0
                : m_almacen->PrecioCostoUnitario(TLineasOferta::ClaveDocumento(numero, linea), cantidad, materiales, internas,
                                                 externas)
                      .ADouble();
    if (coste == Table2->FieldByName(QStringLiteral("PrecioCosto"))->AsFloat())
        return;
    Table2->Edit();
    Table2->FieldByName(QStringLiteral("PrecioCosto"))->SetValue(coste);
    CamposModificados << QStringLiteral("PrecioCosto");
    if (!ComprobarCelda(QStringLiteral("PrecioCosto")) || !GrabarLinea()) {
        MensajeAviso(QStringLiteral("¡No ha sido posible actualizar el Precio Costo!"));
        Table2->Cancel();
    }
}

void TfOCLIOFER::pbMailing_EnviarEMailClick(QObject*)
{
    // A pending edit would be mailed as it was last saved.
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
        return;
    }
    const int numero = OfertaActual();
    if (numero == 0)
        return;
    TMDFacturacion::TResultadoEMail r;
    {
        TCursorEspera espera;
        r = m_ofertas->EnviarOfertaPorEMail(numero, {}, *m_facturacion);
    }
    if (!r.Enviado && !r.Motivo.isEmpty())
        MensajeAviso(r.Motivo);
}

void TfOCLIOFER::pbDuplicarClick(QObject*)
{
    const int numero = OfertaActual();
    if (numero == 0 || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    TDuplicacionOferta duplicacion(BaseDatosPrograma(), *m_ofertas);
    QString error;
    const qint64 nueva = duplicacion.Duplicar(numero, error);
    if (nueva == 0)
        return;
    Table1->Refresh();
    Table1->Locate(QStringLiteral("NumeroOferta"), nueva);
    MostrarTotales();
    CabeceraMostrada();
}

void TfOCLIOFER::AccesoMargenesOferta()
{
    const int numero = OfertaActual();
    if (numero == 0 || Table1->FieldByName(QStringLiteral("CodigoMargen"))->AsString().trimmed().isEmpty())
        return; // a quote without a margin code has no margins to keep
    const QString clase = QStringLiteral("TfOCLIMAUX");
    if (AbrirVentanaOferta) {
        AbrirVentanaOferta(clase, numero);
    } else if (TForm* ventana = TRegistroClases::Instance().CrearVentana(clase, nullptr)) {
        // The margins window reads the quote's margin code and figures itself and offers the
        // margin lines when the quote has none.
        ventana->setProperty("NumeroOferta", numero);
        ventana->ShowModal();
        delete ventana;
    }
    // The margins are part of the quote's total.
    Table1->Refresh();
    MostrarTotales();
    MostrarCabecera();
}

bool TfOCLIOFER::EditandoDetalle() const
{
    return PanelRuta && PanelRuta->Editando();
}

bool TfOCLIOFER::GrabarDetalle()
{
    return !PanelRuta || PanelRuta->GrabarEdiciones();
}
