/*
 * Shows the provisional invoices of FACTURA2 in a grid and lets the user mark, validate,
 * invalidate, print, delete or turn them into real invoices. The marks live in
 * FacturasSeleccionadas as invoice numbers, not grid rows, so they outlast reloads and filters,
 * and the bulk actions work on that list. Handlers that change data or marks end in Refrescar,
 * which reads the table again and rebuilds the rows. The grid sees the model through Vista, so a
 * grid row has to pass through FilaFuente before Modelo is asked for its value.
 */
#include "sales/invoices/TfFACTAFAC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/AccesosFacturacion.h"
#include "core/dialogs/DetalleConsultaVentas.h"
#include "sales/invoices/SeleccionFacturacion.h"
#include "sales/invoices/SeleccionListadoFacturas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
const QString kSinSeleccion = QStringLiteral("Debe seleccionar las facturas previamente");

// The grid's columns, each with the expression it reads (FACTURA2 as F); the first shows the
// selection mark and reads nothing. The amounts, discounts, origin and bank account are shown
// so that the user sees what a validation accepts; "Validada" colours the rows.
struct TColumnaProvisional {
    TColumnaConsulta Columna;
    // Null when Refrescar works the value out itself, as it does for the selection mark and the
    // bank account.
    const char* Expresion;
};

// The order matters beyond the display. NumeroFactura must stay the first column with an
// expression, because Refrescar takes the invoice number from result field 0, and it must stay
// grid column 1, where the current cell is put back after a reload.
const QVector<TColumnaProvisional>& ColumnasConExpresion()
{
    const auto c = [](const char* campo, const char* titulo, int ancho, bool importe, const char* expresion) {
        // Titles are decoded as UTF-8 because some hold characters such as "º"; the field names
        // are plain ASCII.
        return TColumnaProvisional{{QString::fromLatin1(campo), QString::fromUtf8(titulo), ancho, importe}, expresion};
    };
    static const QVector<TColumnaProvisional> columnas{
        c("VSeleccionado", "", 20, false, nullptr),
        c("NumeroFactura", "Nº Factura", 70, false, "F.NumeroFactura"),
        c("Fecha", "Fecha", 70, false, "F.Fecha"),
        c("CodigoCliente", "Cliente", 50, false, "F.CodigoCliente"),
        c("Nombre", "Nombre", 200, false, "F.Nombre"),
        c("CIF", "CIF", 80, false, "F.CIF"),
        c("ImporteBruto", "Total Bruto", 80, true, "F.ImporteBruto"),
        c("ImportePortes", "Portes", 70, true, "F.ImportePortes"),
        c("BaseImponible", "B.Imponible", 80, true,
          "COALESCE(F.BaseImponible1, 0) + COALESCE(F.BaseImponible2, 0) + COALESCE(F.BaseImponible3, 0)"),
        c("ImporteIVA", "IVA", 70, true,
          "COALESCE(F.ImporteIVA1, 0) + COALESCE(F.ImporteIVA2, 0) + COALESCE(F.ImporteIVA3, 0)"),
        c("TotalFactura", "Total Factura", 80, true, "F.TotalFactura"),
        c("AbreviaturaMoneda", "Mon", 35, false, "(SELECT Abreviatura FROM MONEDA WHERE Codigo = F.CodigoMoneda)"),
        c("Origen", "Origen", 90, false, "F.Origen"),
        c("CodigoAgente", "Agente", 45, false, "F.CodigoAgente"),
        c("NombreAgente", "Nombre Agente", 150, false, "(SELECT Nombre FROM AGENTE WHERE Codigo = F.CodigoAgente)"),
        c("CodigoResponsableCuenta", "Responsable", 45, false, "F.CodigoResponsableCuenta"),
        c("NombreResponsableCuenta", "Nombre Responsable", 150, false,
          "(SELECT Nombre FROM RESPCTA WHERE Codigo = F.CodigoResponsableCuenta)"),
        c("DescripcionFPago", "Forma Pago", 150, false, "(SELECT Descripcion FROM FPAGO WHERE Codigo = F.CodigoFPago)"),
        c("CuentaBancaria", "Cuenta Bancaria", 160, false, nullptr),
        c("DtoPPago", "Dto.PPago", 50, true, "F.DtoPPago"),
        c("ImporteDtoPPago", "Imp.PPago", 70, true, "F.ImporteDtoPPago"),
        c("RgoFinanciacion", "Rgo.Financ", 50, true, "F.RgoFinanciacion"),
        c("ImporteRgoFinanciacion", "Imp.Financ", 70, true, "F.ImporteRgoFinanciacion"),
        c("DtoComercial", "Dto.Comerc", 50, true, "F.DtoComercial"),
        c("ImporteDtoComercial", "Imp.Comerc", 70, true, "F.ImporteDtoComercial"),
        c("DtoEspecial", "Dto.Especial", 50, true, "F.DtoEspecial"),
        c("ImporteDtoEspecial", "Imp.Especial", 70, true, "F.ImporteDtoEspecial"),
        c("Validada", "Validada", 50, false, "F.Validada")};
    return columnas;
}

// The display half of the list above, built once in the same order. The model takes its columns
// from it and Refrescar its field names, so values and columns match by position.
const QVector<TColumnaConsulta>& ColumnasProvisionales()
{
    static const QVector<TColumnaConsulta> c = [] {
        QVector<TColumnaConsulta> r;
        for (const TColumnaProvisional& p : ColumnasConExpresion())
            r << p.Columna;
        return r;
    }();
    return c;
}

// Bank, branch, control digits and account joined by "-"; empty when the invoice has none.
QString CuentaBancariaProvisional(const QVariant& Entidad, const QVariant& Sucursal, const QVariant& Digitos,
                                  const QVariant& Cuenta)
{
    const QString cuenta = QStringList{Entidad.toString().trimmed(), Sucursal.toString().trimmed(),
                                       Digitos.toString().trimmed(), Cuenta.toString().trimmed()}
                               .join(QLatin1Char('-'));
    // Four blank parts leave just the three separators, which is how a missing account is
    // recognised. An account with only some parts filled is still shown, with the gap visible: a
    // blank branch gives "1234--06-0000012345".
    return cuenta == QLatin1String("---") ? QString() : cuenta;
}

// Builds the selection from a new record, so the number and customer ranges keep their full width.
// The dates run from 1990 to the end of this year, wide enough not to narrow the list of numbers.
TSeleccionListadoFacturas SeleccionImpresion(const QList<int>& Numeros)
{
    TSeleccionListadoFacturas s;
    s.DesdeFecha = QDate(1990, 1, 1);
    s.HastaFecha = QDate(Reloj::Hoy().year(), 12, 31);
    s.ListaImpresion = Numeros;
    return s;
}
} // namespace

// A null database or billing module is replaced by the one of the session, so a caller may pass
// its own. The controls, model and signals are set up before DoCreate, and the first load comes
// after it.
TfFACTAFAC::TfFACTAFAC(QWidget* parent, TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : TForm(parent)
    , m_db(Database ? Database : SesionDatos()->Database)
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    SetName(QStringLiteral("fFACTAFAC"));
    SetCaption(QStringLiteral("Validación y Actualización de Facturas Provisionales"));
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    // Creates a button, adds it to the bar at that point and ties it to a handler. The order of
    // these calls is therefore the order on screen, and handlers receive a null Sender.
    const auto boton = [&](TSpeedButton*& b, const char* nombre, const QString& texto, const QString& ayuda,
                           void (TfFACTAFAC::*accion)(QObject*)) {
        b = new TSpeedButton(this);
        b->setObjectName(QLatin1String(nombre));
        b->setText(texto);
        b->setToolTip(ayuda);
        barra->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, accion] { (this->*accion)(nullptr); });
    };
    boton(pbSeleccionar_Todo, "pbSeleccionar_Todo", QStringLiteral("Seleccionar"), QStringLiteral("Seleccionar todas las facturas"),
          &TfFACTAFAC::pbSeleccionar_TodoClick);
    boton(pbDeseleccionar_Todo, "pbDeseleccionar_Todo", QStringLiteral("Deseleccionar"),
          QStringLiteral("Deseleccionar todas las facturas"), &TfFACTAFAC::pbDeseleccionar_TodoClick);
    boton(pbSemaforoVERDE_Validar, "pbSemaforoVERDE_Validar", QStringLiteral("Validar"),
          QStringLiteral("Validar las facturas Provisionales seleccionadas"), &TfFACTAFAC::pbSemaforoVERDE_ValidarClick);
    boton(pbSemaforoROJO_Invalidar, "pbSemaforoROJO_Invalidar", QStringLiteral("Invalidar"),
          QStringLiteral("Invalidar las facturas Provisionales seleccionadas"), &TfFACTAFAC::pbSemaforoROJO_InvalidarClick);
    boton(pbActualizar, "pbActualizar", QStringLiteral("Actualizar"),
          QStringLiteral("Actualizar las facturas Provisionales seleccionadas y validadas"), &TfFACTAFAC::pbActualizarClick);
    boton(pbBorrar, "pbBorrar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar las facturas Provisionales seleccionadas"),
          &TfFACTAFAC::pbBorrarClick);
    boton(pbImprimir2, "pbImprimir2", QStringLiteral("Imprimir"), QStringLiteral("Imprimir las facturas Provisionales seleccionadas"),
          &TfFACTAFAC::pbImprimir2Click);
    // Goes through a wrapper because pbEditarClick returns a window and does not fit the handler
    // type, which returns void.
    boton(pbEditar, "pbEditar", QStringLiteral("&Editar"), QStringLiteral("Editar la factura seleccionada"),
          &TfFACTAFAC::pbEditarClickSinResultado);
    boton(pbImprimir, "pbImprimir", QString(), QStringLiteral("Listado Programable de la consulta actual"),
          &TfFACTAFAC::pbImprimirClick);
    FiltroVer = new TComboBox(this);
    FiltroVer->setObjectName(QStringLiteral("FiltroVer"));
    FiltroVer->addItems({QStringLiteral("Ver Todo"), QStringLiteral("Ver Validadas"), QStringLiteral("Ver Sin Validar")});
    barra->addWidget(FiltroVer);
    barra->addStretch();
    boton(pbSalir, "pbSalir", QString(), QStringLiteral("Salir"), &TfFACTAFAC::pbSalirClick);
    layout->addLayout(barra);
    Modelo = new TModeloConsulta(ColumnasProvisionales(), this);
    // The model asks for the colour by its own row number, so no mapping through Vista is needed
    // here. Anything other than "SI", null included, gets the colour of an invoice not validated.
    Modelo->Color = [this](int Fila) {
        return ColorLegible(Modelo->Valor(Fila, QStringLiteral("Validada")).toString() == QLatin1String("SI") ? 0x008000
                                                                                                            : 0x0000FF);
    };
    Vista = new TFiltroConsulta(Modelo, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Vista);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < Modelo->Columnas().size(); ++c)
        if (Modelo->Columnas()[c].Ancho > 0)
            DBGrid1->setColumnWidth(c, Modelo->Columnas()[c].Ancho);
    layout->addWidget(DBGrid1);
    // Connected only now because filling the combo box above already changes its text, and
    // Refrescar needs the model, the view and the grid to exist.
    connect(FiltroVer, &QComboBox::currentTextChanged, this, [this] { Refrescar(); });
    // The double click reports a row of the filtered view; FilaFuente turns it into the model row
    // that holds the number.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            AlternarSeleccion(Modelo->Valor(Vista->FilaFuente(i.row()), QStringLiteral("NumeroFactura")).toInt());
    });
    CrearMenu();
    KeyPreview = true;
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    // The window frees itself on closing, so no caller may keep using its pointer afterwards.
    // Closing also starts the check for pending TicketBAI invoices.
    OnClose = [](QObject*, TCloseAction& Action) {
        Action = TCloseAction::caFree;
        ComprobarFacturasTBAIPendientes();
    };
    DoCreate();
    Refrescar();
    DBGrid1->setFocus();
}

TfFACTAFAC::~TfFACTAFAC()
{
    DoDestroy();
    // The model and the filter are children of the window, created before the grid, and Qt deletes
    // children in that order. Detaching the grid first keeps it from holding a model that is
    // already going away.
    DBGrid1->setModel(nullptr);
}

void TfFACTAFAC::CrearMenu()
{
    // With this policy Qt builds the context menu from the actions added to the grid, so each
    // entry below serves as menu item and shortcut at once.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto entrada = [this](const QString& Texto, const QKeySequence& Tecla, std::function<void()> Accion) {
        auto* a = new QAction(Texto, DBGrid1);
        a->setShortcut(Tecla);
        // Limits the shortcut to the moments when the grid has the focus, so Ctrl+I, Ctrl+D and
        // Ctrl+H stay free for other controls.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, std::move(Accion));
        DBGrid1->addAction(a);
    };
    entrada(QStringLiteral("&Filtrar Registros..."), {}, [this] { FiltrarRegistros1Click(); });
    entrada(QStringLiteral("Filtrar Registros por Valor &Igual a..."), QKeySequence(Qt::CTRL | Qt::Key_I),
            [this] { FiltrarRegistrosporValor(TFiltroValor::Igual); });
    entrada(QStringLiteral("Filtrar Registros por Valor &Desde..."), QKeySequence(Qt::CTRL | Qt::Key_D),
            [this] { FiltrarRegistrosporValor(TFiltroValor::Desde); });
    entrada(QStringLiteral("Filtrar Registros por Valor &Hasta..."), QKeySequence(Qt::CTRL | Qt::Key_H),
            [this] { FiltrarRegistrosporValor(TFiltroValor::Hasta); });
    entrada(QStringLiteral("Cancelar Filtros"), {}, [this] { CancelarFiltrosClick(); });
    entrada(QStringLiteral("&Ver Detalle de Albarán"), {}, [this] { VerDetalleAlbaranClick(); });
}

// Returns the numbers in view order, leaving out the rows that the grid's own filters hide.
QList<int> TfFACTAFAC::FacturasMostradas() const
{
    QList<int> numeros;
    for (int f = 0; f < Vista->rowCount(); ++f)
        numeros << Modelo->Valor(Vista->FilaFuente(f), QStringLiteral("NumeroFactura")).toInt();
    return numeros;
}

// Gives the current row as a model row, ready for Modelo->Valor, or -1 when the grid has no
// current cell.
int TfFACTAFAC::FilaActual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? Vista->FilaFuente(i.row()) : -1;
}

QString TfFACTAFAC::ParametroGeneral(const QString& Nombre) const
{
    // A function set in ParametroGeneralTexto takes precedence over the data module. With neither,
    // the text is empty, so a parameter compared with "SI" counts as switched off.
    if (ParametroGeneralTexto)
        return ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

// Reads the provisional invoices the filter shows, with the names of their masters (account
// managers from RESPCTA, as everywhere else in the program).
void TfFACTAFAC::Refrescar()
{
    QString filtro;
    if (FiltroVer->currentText() == QLatin1String("Ver Validadas"))
        filtro = QStringLiteral(" WHERE F.Validada = 'SI'");
    else if (FiltroVer->currentText() == QLatin1String("Ver Sin Validar"))
        filtro = QStringLiteral(" WHERE (F.Validada <> 'SI' OR F.Validada IS NULL)");
    // The columns that read an expression, then the parts of the bank account.
    QStringList expresiones;
    for (const TColumnaProvisional& c : ColumnasConExpresion())
        if (c.Expresion)
            expresiones << QString::fromLatin1(c.Expresion);
    // Remembers where the bank parts begin in the result. Of the 28 columns 26 have an expression,
    // so these are fields 0 to 25 and the four parts follow as 26 to 29. Counting here keeps this
    // right when a column is added.
    const int cuenta = expresiones.size();
    expresiones << QStringLiteral("F.CodigoEntidad") << QStringLiteral("F.CodigoSucursal")
                << QStringLiteral("F.DigitosControl") << QStringLiteral("F.NumeroCuenta");
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT ") + expresiones.join(QStringLiteral(", ")) +
                                                  QStringLiteral(" FROM FACTURA2 F") + filtro +
                                                  QStringLiteral(" ORDER BY F.NumeroFactura"));
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡No es posible ejecutar la sentencia SQL. Motivo: ") + r.error);
        // After a failed read the grid is emptied, so old rows are not taken for current data. The
        // marks are kept.
        Modelo->Vaciar();
        return;
    }
    // The current invoice stays current across the reload.
    const int fila = FilaActual();
    // Saved as an invoice number before Cargar replaces the rows, since the same invoice may land
    // on another row.
    const QVariant actual = fila >= 0 ? Modelo->Valor(fila, QStringLiteral("NumeroFactura")) : QVariant();
    QVector<QVector<QVariant>> filas;
    for (const QVariantList& f : r.rows) {
        QVector<QVariant> v;
        // Counts result fields, not columns, and moves on only for columns with an expression. The
        // selection mark takes no field, so column 1 reads field 0.
        int leida = 0;
        for (const TColumnaProvisional& c : ColumnasConExpresion()) {
            if (c.Expresion)
                v << f.value(leida++);
            else if (c.Columna.Campo == QLatin1String("CuentaBancaria"))
                v << CuentaBancariaProvisional(f.value(cuenta), f.value(cuenta + 1), f.value(cuenta + 2),
                                               f.value(cuenta + 3));
            else
                v << (FacturasSeleccionadas.contains(f.value(0).toInt()) ? QStringLiteral("✔") : QString());
        }
        filas << v;
    }
    QStringList campos;
    for (const TColumnaConsulta& c : ColumnasProvisionales())
        campos << c.Campo;
    Modelo->Cargar(campos, filas);
    // Searches the filtered view, so an invoice that has been deleted or is now hidden is simply
    // not made current again.
    for (int f = 0; f < Vista->rowCount(); ++f)
        if (actual.isValid() && Modelo->Valor(Vista->FilaFuente(f), QStringLiteral("NumeroFactura")) == actual)
            DBGrid1->setCurrentIndex(Vista->index(f, 1));
}

void TfFACTAFAC::AlternarSeleccion(int NumeroFactura)
{
    // removeOne returns false when the number was not marked, and only then is it added. With 5
    // and 7 marked, a double click on 7 leaves 5, and one on 9 then gives 5 and 9.
    if (!FacturasSeleccionadas.removeOne(NumeroFactura))
        FacturasSeleccionadas << NumeroFactura;
    Refrescar();
}

void TfFACTAFAC::pbSeleccionar_TodoClick(QObject*)
{
    // Replaces the marks instead of adding to them: an invoice marked earlier but filtered out now
    // loses its mark.
    FacturasSeleccionadas = FacturasMostradas();
    Refrescar();
}

void TfFACTAFAC::pbDeseleccionar_TodoClick(QObject*)
{
    FacturasSeleccionadas.clear();
    Refrescar();
}

// Shared guard of the bulk actions. It shows the message itself, so callers just return on false.
bool TfFACTAFAC::HaySeleccion()
{
    if (!FacturasSeleccionadas.isEmpty())
        return true;
    MensajeInformacion(kSinSeleccion);
    return false;
}

void TfFACTAFAC::Validar(const QString& Valor)
{
    if (!HaySeleccion())
        return;
    TCursorEspera espera;
    // Each invoice is updated on its own. A failure is reported and the loop goes on, so the
    // others still get the new value.
    for (int numero : FacturasSeleccionadas) {
        const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("UPDATE FACTURA2 SET Validada = ? WHERE NumeroFactura = ?"),
                                                      {Valor, numero});
        if (!r.ok)
            MensajeAviso(QStringLiteral("¡No es posible ejecutar la sentencia SQL. Motivo: ") + r.error);
    }
    Refrescar();
}

void TfFACTAFAC::pbSemaforoVERDE_ValidarClick(QObject*) { Validar(QStringLiteral("SI")); }

void TfFACTAFAC::pbSemaforoROJO_InvalidarClick(QObject*) { Validar(QStringLiteral("NO")); }

// Each invoice goes with the release of its lines, both or neither.
void TfFACTAFAC::pbBorrarClick(QObject*)
{
    if (!HaySeleccion())
        return;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿Está seguro de querer eliminar las facturas provisionales seleccionadas?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("NO"))
        return;
    // The transaction is opened inside the loop, one per invoice, so a failure undoes that invoice
    // alone and earlier deletions stand.
    for (int numero : FacturasSeleccionadas) {
        try {
            TTransaccion t(m_db);
            const TSqlResult f = m_db->Conexion().Execute(QStringLiteral("DELETE FROM FACTURA2 WHERE NumeroFactura = ?"), {numero});
            // Deleting the invoice and setting its lines back to 0 belong together; otherwise
            // lines would point to a provisional invoice that no longer exists. When the delete
            // fails, its result is passed on, so the single check below covers both statements.
            const TSqlResult l = f.ok ? m_db->Conexion().Execute(
                                            QStringLiteral("UPDATE LALBARAN SET NumeroFacturaProvisional = 0 "
                                                           "WHERE NumeroFacturaProvisional = ?"),
                                            {numero})
                                      : f;
            if (!l.ok) {
                t.Fallar();
                MensajeAviso(QStringLiteral("¡La factura provisional %1 no ha podido eliminarse! Motivo: %2").arg(numero).arg(l.error));
                continue;
            }
            if (!t.Confirmar())
                MensajeAviso(QStringLiteral("¡ La transacción no ha sido completada ! Inténtelo de nuevo."));
        } catch (const std::exception& e) {
            // An exception ends the work on this invoice only; the loop continues with the next.
            MensajeAviso(QString::fromUtf8(e.what()));
        }
    }
    FacturasSeleccionadas.clear();
    Refrescar();
}

// Provisional invoices need their own table and the lines linked by the provisional number. For
// real invoices the options stay empty, which means the normal tables, so Numeros must hold
// numbers of the kind that the flag states.
void TfFACTAFAC::Imprimir(const QList<int>& Numeros, bool Provisionales)
{
    TSeleccionListadoFacturas s = SeleccionImpresion(Numeros);
    if (Provisionales) {
        s.Opciones.Provisional = true;
        s.Opciones.TablaFactura = QStringLiteral("FACTURA2");
        s.Opciones.TablaLAlbaran = QStringLiteral("Memo");
    }
    AbrirListadoFacturas(s);
}

void TfFACTAFAC::pbImprimir2Click(QObject*)
{
    if (HaySeleccion())
        Imprimir(FacturasSeleccionadas, true);
}

void TfFACTAFAC::pbActualizarClick(QObject*)
{
    // Checked before anything is asked, since the update must not become part of a transaction
    // that another process left open on this connection.
    if (m_db->InTransaction()) {
        MensajeAviso(QStringLiteral("¡ Hay una transacción activa de un proceso anterior ! Complete o cancele ese proceso antes."));
        return;
    }
    if (!HaySeleccion())
        return;
    // Either service makes the numbering final, so both change the wording of the question; later
    // they also decide how the messages are shown.
    const bool tbai = ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    const bool sdh = ParametroGeneral(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    QString respuesta;
    MensajeConfirmacion(tbai || sdh ? QStringLiteral("El proceso de actualización es irreversible. La numeración de las facturas "
                                                     "será definitiva.¿Está seguro de continuar?")
                                    : QStringLiteral("El proceso de actualización comenzará ahora. ¿Está seguro de continuar?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("NO"))
        return;
    // Only TicketBAI calls for the signing test. It runs before the first update, so a certificate
    // that cannot sign stops the process with no invoice number used.
    if (tbai && !PruebaFirmaFacturacion())
        return;
    {
        TCursorEspera espera;
        // The whole selection is checked at once, before the first invoice is updated; a rejected
        // report leaves the table and the marks as they were.
        const QString informe = m_facturacion->ValidacionPreviaFacturacionReal(FacturasSeleccionadas);
        if (!AceptarInformeValidacion(informe, QStringLiteral("Validación previa de Facturación Real")))
            return;
    }
    QStringList mensajes;
    QList<int> actualizadas, hechas;
    {
        TCursorEspera espera;
        for (int numero : FacturasSeleccionadas) {
            // Reads the mark from the table and not from the grid, because it may have changed
            // since the last load. An invoice now marked "NO" or no longer found is skipped and
            // keeps its place in the selection.
            const TSqlResult v =
                m_db->Conexion().Execute(QStringLiteral("SELECT Validada FROM FACTURA2 WHERE NumeroFactura = ?"), {numero});
            if (!v.ok || v.rows.isEmpty() || v.rows[0][0].toString() == QLatin1String("NO"))
                continue;
            QString msg;
            // The number and the message are judged separately: a number other than 0 means that a
            // real invoice exists, even when a message came with it.
            const int real = m_facturacion->ActualizarFactura(numero, msg);
            bool parar = false;
            // This prefix marks a message that is collected without interrupting the run. It is
            // cut off first, so "$MSGSERVICIO$Texto" is kept as "Texto" and a bare prefix adds
            // nothing. Any other message asks the user whether to stop.
            if (msg.startsWith(QLatin1String("$MSGSERVICIO$"))) {
                msg.remove(0, int(QStringLiteral("$MSGSERVICIO$").size()));
                if (!msg.isEmpty())
                    mensajes << msg;
            } else if (!msg.isEmpty()) {
                mensajes << msg;
                QString r;
                MensajeConfirmacion(QStringLiteral("¡El proceso ha detectado errores en una factura! ¿Desea detenerlo en este "
                                                   "punto y solventar el problema ahora? (Podrá ver el informe del resumen a "
                                                   "continuación)"),
                                    QStringLiteral("NO"), r);
                parar = r == QLatin1String("SI");
            }
            if (real != 0) {
                // The provisional invoice has been replaced by the real one. This comes before the
                // test of parar, so stopping does not leave the invoice just updated in both
                // tables.
                m_db->Conexion().Execute(QStringLiteral("DELETE FROM FACTURA2 WHERE NumeroFactura = ?"), {numero});
                actualizadas << real;
                // Noted here and removed after the loop, because FacturasSeleccionadas must not
                // change while it is being walked. Invoices that were not updated stay marked for
                // another attempt.
                hechas << numero;
            }
            if (parar)
                break;
        }
    }
    for (int n : hechas)
        FacturasSeleccionadas.removeOne(n);
    if (!mensajes.isEmpty()) {
        QString texto = mensajes.join(QStringLiteral("\r\n"));
        if (!tbai && !sdh) {
            MensajeAviso(QStringLiteral("Se han producido errores en el proceso. Motivo: ") + texto);
        } else {
            // Rejected invoices get an introduction that sends the user back to the provisional
            // ones; other service messages are shown as they came.
            if (texto.contains(QLatin1String("Rechazado")))
                texto = QStringLiteral("Hay facturas que no han sido procesadas. Revise las facturas provisionales para corregir "
                                       "la situación y repetir el proceso. Motivo:\r\n\r\n") +
                        texto;
            // With both services switched on, the TicketBAI window is the one used.
            if (tbai)
                ServiciosTributariosVentasPrograma()->MostrarMsgEnviarTicketBAI(texto);
            else
                ServiciosTributariosVentasPrograma()->MostrarMsgEnviarSDH(texto);
        }
    }
    Refrescar();
    if (actualizadas.isEmpty())
        return;
    MensajeConfirmacion(QStringLiteral("¿Desea imprimir ahora las facturas actualizadas?"), QStringLiteral("NO"), respuesta);
    // Passes the real numbers returned by the update, not the marked ones, hence the normal
    // tables.
    if (respuesta == QLatin1String("SI"))
        Imprimir(actualizadas, false);
}

void TfFACTAFAC::pbSalirClick(QObject*) { Close(); }

void TfFACTAFAC::pbEditarClickSinResultado(QObject* Sender) { pbEditarClick(Sender); }

// Returns the window it opened so that a caller can go on working with it, or null when no row is
// current.
TForm* TfFACTAFAC::pbEditarClick(QObject*)
{
    const int fila = FilaActual();
    if (fila < 0)
        return nullptr;
    return AbrirFacturaEnVentana(Modelo->Valor(fila, QStringLiteral("NumeroFactura")).toInt(), true);
}

void TfFACTAFAC::pbImprimirClick(QObject*)
{
    // Takes the filtered view and not the model, so the listing covers what the grid shows.
    ListadoProgramableConsulta(Vista, QStringLiteral("A.Facturas"), QStringLiteral("Actualización de Facturas Provisionales"),
                               this);
}

// Kept as a replaceable function so that the viewer can be handled without the modal wait that is
// the default.
std::function<void(TfGENEVDET*)> TfFACTAFAC::MostrarVisor = [](TfGENEVDET* Visor) { Visor->ShowModal(); };

void TfFACTAFAC::VerDetalleAlbaranClick(QObject*)
{
    const int fila = FilaActual();
    if (fila < 0)
        return;
    const QVariant numero = Modelo->Valor(fila, QStringLiteral("NumeroFactura"));
    // Each column entry gives title, field and width, with line breaks between entries. The outer
    // join keeps lines whose article is not in ARTICULO; they just lack the alternative code.
    // Lines are found by the provisional number, since the invoice is not a real one yet.
    VerDetalleDocumento(&m_db->Conexion(),
                        QStringLiteral("Detalle de Albaranes de la Factura ") + numero.toString() + QStringLiteral(" de Fecha ") +
                            Modelo->Valor(fila, QStringLiteral("Fecha")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                        QStringLiteral("NºAlbarán,NumeroAlbaran,56\r\nLín,Linea,25\r\nAL,CodigoAlmacenSalida,17\r\n"
                                       "Articulo,CodigoArticulo,75\r\nC.Alternativo,CodigoAlternativo,75\r\n"
                                       "Descripción,Descripcion,200\r\nCantidad,Cantidad,47\r\nPrecio,Precio,47\r\n"
                                       "Importe,Importe,66"),
                        QStringLiteral("SELECT T1.NumeroAlbaran, T1.Linea, T1.CodigoAlmacenSalida, T1.CodigoArticulo, "
                                       "T2.CodigoAlternativo, T1.Descripcion, T1.Cantidad, T1.Precio, T1.Importe, "
                                       "T1.NumeroFactura FROM LALBARAN T1 LEFT OUTER JOIN ARTICULO T2 ON T1.CodigoArticulo = "
                                       "T2.Codigo WHERE T1.NumeroFacturaProvisional = :Numero ORDER BY T1.NumeroAlbaran, "
                                       "T1.Linea"),
                        numero, MostrarVisor);
}

void TfFACTAFAC::FiltrarRegistrosporValor(TFiltroValor::TTipo Tipo)
{
    const QModelIndex i = DBGrid1->currentIndex();
    // Field and value both come from the current cell, so standing on customer 120 and choosing
    // "Desde" filters that column from 120. With no current cell nothing happens.
    if (i.isValid())
        Vista->AgregarFiltroValor({Modelo->Columnas()[i.column()].Campo, Tipo, Vista->data(i, Qt::EditRole)});
}

// Removes the filters of the view only; the choice in FiltroVer belongs to the SQL query and
// stays.
void TfFACTAFAC::CancelarFiltrosClick(QObject*) { Vista->CancelarFiltros(); }

void TfFACTAFAC::FiltrarRegistros1Click(QObject*) { FiltrarRegistrosConsulta(Vista, QStringLiteral("FACTURA2")); }
