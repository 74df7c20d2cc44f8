// The receipt window's tools on the stored receipt: invoicing it now (the invoicing run, its dues
// and the invoice listing), the lines grid's pop-up menu with the reception label list (the
// list the label window prints from) and the copies of a line for other lot numbers.
#include "purchasing/receipts/windows/TfCCOMRECE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/receipts/TfCCOMFAC3.h"
#include "purchasing/receipts/windows/TfCCOMLFAC.h"
#include "purchasing/receipts/windows/TfCCOMVENC.h"
#include "stock/TMDAlmacen.h"

namespace
{
// The same key must go with the read, reset and append calls, as it is what ties the three
// operations to one stored list.
const QString kListaEtiquetasRecepcion = QStringLiteral("Etiqueta Recepcion");
const QString kTituloNumeroEtiquetasRecepcion = QStringLiteral("NumeroEtiquetas");
} // namespace

// DBGrid1 must already exist when this runs, because the finished menu is attached to it at the
// end. The menu and its items take the window as parent, and each item's action just forwards to
// the matching Click method, so those can also be called without the menu.
void TfCCOMRECE::CrearMenuLineas()
{
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* Nombre, const char* Titulo, std::function<void(QObject*)> Accion) {
        auto* i = new TMenuItem(this, QString::fromUtf8(Titulo));
        i->SetName(QString::fromLatin1(Nombre));
        i->OnClick = std::move(Accion);
        PopupMenu1->Items()->Add(i);
        return i;
    };
    InicializarListaEtiquetas1 = item("InicializarListaEtiquetas1", "&Inicializar la Lista de Etiquetas de Recepción",
                                      [this](QObject* s) { InicializarListaEtiquetas1Click(s); });
    AgregarLineaListaEtiquetas1 = item("AgregarLineaListaEtiquetas1", "&Agregar la Línea a la Lista de Etiquetas de Recepción",
                                       [this](QObject* s) { AgregarLineaListaEtiquetas1Click(s); });
    AgregarTodasLineasListaEtiquetas1 =
        item("AgregarTodasLineasListaEtiquetas1", "Agregar &Todas las Líneas a la Lista de Etiquetas de Recepción",
             [this](QObject* s) { AgregarTodasLineasListaEtiquetas1Click(s); });
    DuplicarLineaNumerosLote1 = item("DuplicarLineaNumerosLote1", "&Duplicar la Línea para otros Números de Lote",
                                     [this](QObject* s) { DuplicarLineaNumerosLote1Click(s); });
    PopupMenu1->OnPopup = [this](QObject*) { PopupMenu1Popup(); };
    DBGrid1->SetPopupMenu(PopupMenu1);
    // The list is read once here; afterwards the member changes only when a reset or an append
    // returns new content. Without a data module it stays empty.
    if (ModuloDatos)
        ListaEtiquetasRecepcion = ModuloDatos->GestionSeleccionRangos(kListaEtiquetasRecepcion, QStringLiteral("Leer"), QString());
}

// While a line is being edited nothing of the menu applies; the lot copies only where lots are kept.
void TfCCOMRECE::PopupMenu1Popup()
{
    const bool libre = !EnEdicion();
    // A current line number of 0 means the grid has no line to act on.
    const bool conLinea = libre && LineaActual() != 0;
    InicializarListaEtiquetas1->SetEnabled(libre);
    AgregarLineaListaEtiquetas1->SetEnabled(conLinea);
    AgregarTodasLineasListaEtiquetas1->SetEnabled(libre && RegistroActual() != 0);
    // DuplicarLineaNumerosLote1Click tests these same conditions again, since it can be invoked
    // without the menu having been opened. Keep both places in step.
    DuplicarLineaNumerosLote1->SetEnabled(conLinea && EsSI(m_almacen->Parametros().ControlNumeroLote));
}

// Header and lines are edited separately, so both states are tested: a header at rest can still
// have a line half typed in the grid.
bool TfCCOMRECE::EnEdicion() const
{
    return Estado() != TEstadoMaestro::Consulta || EditandoLinea();
}

// ---------------------------------------------------------------------------------------------
// Invoicing now

void TfCCOMRECE::pbImprimir4_FacturarClick(QObject*)
{
    if (EnEdicion()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
        return;
    }
    const int registro = RegistroActual();
    if (registro == 0)
        return;
    QString respuesta, factura;
    // A receipt already invoiced is never invoiced again from here; this branch only looks up an
    // existing number to list it.
    if (m_compras->EsEntradaFacturada(registro)) {
        MensajeConfirmacion(QStringLiteral("Esta entrada ya ha sido facturada. ¿Desea imprimir la factura asociada a la "
                                           "primera línea?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return;
        // Ordering by Linea makes the first row the lowest-numbered line, the one the question
        // mentions. If that line holds no number, factura stays empty and no listing opens.
        const TSqlResult r = BaseDatosPrograma()->Conexion().Execute(
            QStringLiteral("SELECT NumeroFactura FROM LENTRADA WHERE NumeroRegistro = ? ORDER BY Linea"), {registro});
        factura = r.rows.value(0).value(0).toString().trimmed();
    } else {
        MensajeConfirmacion(QStringLiteral("¿Está seguro de actualizar la Entrada como una Factura ahora?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return;
        {
            // The inner block destroys the invoicing object before the grid is reloaded and the
            // dues window opens.
            TfCCOMFAC3 motor(BaseDatosPrograma(), m_compras);
            factura = motor.FacturacionAutomatica(registro);
        }
        // An empty number means no invoice came out of the run, so grid, totals and dues are left
        // alone.
        if (factura.isEmpty())
            return;
        // Invoicing worked on the stored lines, not through the grid, so the lines are reopened at
        // the current one and the totals shown again.
        ReabrirLineas(LineaActual());
        MostrarTotales();
        // The dues stay open for the user to review; the window frees itself when closed.
        auto* vencimientos = new TfCCOMVENC();
        vencimientos->setAttribute(Qt::WA_DeleteOnClose);
        vencimientos->NumeroFactura = factura;
        vencimientos->CodigoProveedor = Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsString();
        vencimientos->EmpresaContable = CodigoEmpresaActiva;
        // FiltrarPagos takes no arguments, so invoice, supplier and company have to be set before
        // it is called.
        vencimientos->FiltrarPagos();
        vencimientos->show();
    }
    if (!factura.isEmpty())
        ListarFactura(factura);
}

void TfCCOMRECE::ListarFactura(const QString& NumeroFactura)
{
    // The very wide date range keeps the listing from leaving out the invoice because of its date;
    // number and supplier do the selecting.
    TfCCOMLFAC::AbrirParaFactura(NumeroFactura, Table1->FieldByName(QStringLiteral("CodigoProveedor"))->AsInteger(),
                                 QDate(1990, 1, 1), QDate(9940, 12, 31));
}

// ---------------------------------------------------------------------------------------------
// Copies of a line for other lot numbers

void TfCCOMRECE::DuplicarLineaNumerosLote1Click(QObject*)
{
    const int registro = RegistroActual();
    if (EnEdicion() || LineaActual() == 0 || !EsSI(m_almacen->Parametros().ControlNumeroLote))
        return;
    QString texto;
    MensajePeticion(QStringLiteral("Introduzca la cantidad de Números de Lote a duplicar: "), texto);
    texto = texto.trimmed();
    // Cancelled or blank input ends here. A count of 0 that passes the check stores nothing, and
    // the window is merely refreshed.
    if (texto.isEmpty() || !EsEnteroValido(texto, QStringLiteral("cantidad de Números de Lote")))
        return;
    TLineaEntrada original;
    // The copies start from the stored line, read through the service, rather than from what the
    // grid shows.
    if (!m_servicio->LeerLinea(registro, LineaActual(), original))
        return;
    // Starts at the source line, so the grid returns there if no copy can be stored.
    int ultima = original.Linea;
    for (int i = 0; i < texto.toInt(); ++i) {
        TLineaEntrada copia = original;
        // The number is requested inside the loop, after the previous copy was stored, so that
        // copy is taken into account. It must also come before the lot assignment, which uses it.
        copia.Linea = m_servicio->SiguienteLinea(registro);
        // Each copy moves stock of its own and is not on the original's invoice.
        copia.NumeroMovimiento = 0;
        copia.NumeroFactura.clear();
        copia.NumeroLote = m_almacen->AsignaNumeroLoteAutomatico(QStringLiteral("EC"), registro, copia.Linea);
        QString error;
        if (!m_servicio->GrabarLinea(copia, error, QStringLiteral("Nueva"))) {
            MensajeAviso(error);
            // A failed copy is reported and skipped, and those already stored remain. With 3
            // requested and the second refused, two copies are kept and the grid ends on the
            // third.
            continue;
        }
        ultima = copia.Linea;
    }
    ReabrirLineas(ultima);
    Table1->Refresh();
    MostrarTotales();
}

// ---------------------------------------------------------------------------------------------
// Reception label list

void TfCCOMRECE::InicializarListaEtiquetas1Click(QObject*)
{
    if (EnEdicion() || !ModuloDatos)
        return;
    // The call returns the list's content after the reset, which replaces the window's copy.
    ListaEtiquetasRecepcion = ModuloDatos->GestionSeleccionRangos(kListaEtiquetasRecepcion, QStringLiteral("Inicializar"), QString());
}

void TfCCOMRECE::AgregarLineaListaEtiquetas1Click(QObject*)
{
    const int linea = LineaActual();
    if (EnEdicion() || linea == 0)
        return;
    // The line's quantity is offered as the starting number of labels, and the user may overwrite
    // it.
    QString numero = QString::number(Table2->FieldByName(QStringLiteral("Cantidad"))->AsFloat());
    MensajePeticion(QStringLiteral("Indique el Número de Etiquetas de la línea ") + QString::number(linea) +
                        QStringLiteral(":"),
                    numero);
    numero = numero.trimmed();
    if (numero.isEmpty() || !EsEnteroValido(numero, kTituloNumeroEtiquetasRecepcion))
        return;
    const QString registro = QString::number(RegistroActual());
    const QString articulo = Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString();
    AgregarEtiquetas(QStringList{registro, registro, QString::number(linea), QString::number(linea), articulo, articulo,
                                 numero}
                         .join(QLatin1Char('|')));
}

void TfCCOMRECE::AgregarTodasLineasListaEtiquetas1Click(QObject*)
{
    if (EnEdicion() || RegistroActual() == 0)
        return;
    QString numero = QStringLiteral("1");
    MensajePeticion(QStringLiteral("Introduzca el Número de Etiquetas: "), numero);
    numero = numero.trimmed();
    if (numero.isEmpty() || !EsEnteroValido(numero, kTituloNumeroEtiquetasRecepcion))
        return;
    const QString registro = QString::number(RegistroActual());
    AgregarEtiquetas(QStringList{registro, registro, QStringLiteral("0"), QStringLiteral("9999"), QString(),
                                 QStringLiteral("zzzzzzzzzz"), numero}
                         .join(QLatin1Char('|')));
}

void TfCCOMRECE::AgregarEtiquetas(const QString& Entrada)
{
    // Appending leaves earlier entries in place, so adding the same line twice passes two entries;
    // nothing here looks for duplicates.
    if (ModuloDatos)
        ListaEtiquetasRecepcion = ModuloDatos->GestionSeleccionRangos(kListaEtiquetasRecepcion, QStringLiteral("Agregar"), Entrada);
}
