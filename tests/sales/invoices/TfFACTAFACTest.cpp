// The validation and update of provisional invoices driven as a real window on both engines.
#include "TfFACTFAC2Test.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/SeleccionListadoFacturas.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/TfFACTAFAC.h"
#include "sales/invoices/AccesosFacturacion.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/shell/framework/Temas.h"

#include <QApplication>
#include <QTableView>

// Exercises the window that validates, deletes, prints and updates provisional invoices, starting
// from three that a real provisional run writes to FACTURA2. The tests call the window's handlers
// directly and queue the answers to its questions beforehand. They then check the rows shown, the
// selection and the tables. Listing, invoice window and tax services are replaced through
// registries and hooks shared by the whole program, so whatever a test installs there has to be
// taken out again.
class ActualizacionProvisionales : public LotesFacturacion
{
protected:
    void SetUp() override
    {
        LotesFacturacion::SetUp();
        // The base SetUp can skip or fail without stopping this one, and nothing below works
        // without its database.
        if (IsSkipped() || HasFatalFailure())
            return;
        Parametro("ModalidadFacturacion", "Provisional");
        // The services are set for the whole program while the fixture keeps them, so TearDown
        // puts a null pointer back before the base class is torn down.
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(servicios);
        facturacion->EsperaBloqueoMs = 200;
        TRegistroClases::Instance().RegistrarVentana("TfFACTLFAC", [](QWidget* p) { return new TListadoFalso(p); });
        // The counter is static and would keep the openings of earlier tests.
        TListadoFalso::abiertos = 0;
        Usuarios({TUsuario("JEFE", "Administrador")});
        CodigoUsuarioActivo = "JEFE";
        // Three provisional invoices written by a provisional run.
        for (int n = 1; n <= 3; ++n)
            NotaLote(n, {10.0 * n}, 1, "AF");
        // The selection must match the "AF" grouping given to the three notes, whose amounts are
        // 10, 20 and 30.
        sel.TipoAgrupacion = "AF";
        sel.PrimeraFactura = 1;
        auto c = Calculo();
        EXPECT_TRUE(c->Abrir());
        // Calculation, preparation and update run in this order on one object; the last step, in
        // mode "Provisional", writes to FACTURA2 and leaves FACTURA empty.
        c->CalcularFacturas({});
        c->PrepararFacturas();
        QString informe;
        c->Motor()->ActualizarFacturas("Provisional", informe);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 3) << qPrintable(informe);
        // Built once the invoices exist, and on the same connection and invoicing module as the
        // fixture.
        w = std::make_unique<TfFACTAFAC>(nullptr, marco->Database, facturacion.get());
        // The map is read at each call, so a test can switch TicketBAI on after the window has
        // been created.
        w->ParametroGeneralTexto = [this](const QString& n) { return generales.value(n); };
        w->show();
    }
    void TearDown() override
    {
        // The window is destroyed before the services and the module it uses are withdrawn.
        w.reset();
        TRegistroClases::Instance().Eliminar("TfFACTLFAC");
        TfFACTFAC3::EstablecerServiciosTributariosPrograma(nullptr);
        LotesFacturacion::TearDown();
    }
    // The invoice numbers in the order the grid shows them; the tests use the positions in this
    // list as row numbers too.
    QList<int> Provisionales() { return w->FacturasMostradas(); }
    std::unique_ptr<TfFACTAFAC> w;
};

// Covers the path from selecting to validating, filtering and printing, where each step works on
// what the previous one left.
TEST_P(ActualizacionProvisionales, SeleccionValidarYFiltro)
{
    RegistrarFacturas();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTAFAC"));
    // The area registers the real listing: the stand-in takes its place again.
    TRegistroClases::Instance().RegistrarVentana("TfFACTLFAC", [](QWidget* p) { return new TListadoFalso(p); });
    const QList<int> todas = Provisionales();
    ASSERT_EQ(todas.size(), 3);
    // With nothing selected, validating does no more than show the message.
    w->pbSemaforoVERDE_ValidarClick();
    EXPECT_TRUE(MensajeMostrado("Debe seleccionar las facturas previamente"));
    // Chosen third first and then first: the selection keeps the order of the clicks, while the
    // grid goes on showing the invoices by number.
    w->AlternarSeleccion(todas[2]);
    w->AlternarSeleccion(todas[0]);
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[2], todas[0]}));
    w->pbSemaforoVERDE_ValidarClick();
    w->FiltroVer->setCurrentText("Ver Validadas");
    EXPECT_EQ(Provisionales(), (QList<int>{todas[0], todas[2]}));
    w->FiltroVer->setCurrentText("Ver Sin Validar");
    EXPECT_EQ(Provisionales(), (QList<int>{todas[1]}));
    // Selecting all takes just the rows the filter shows, here the one not validated.
    w->pbSeleccionar_TodoClick();
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[1]}));
    // Print the selection through the listing, as provisional invoices.
    w->pbImprimir2Click();
    EXPECT_EQ(TListadoFalso::abiertos, 1);
    EXPECT_EQ(TListadoFalso::recibido.ListaImpresion, (QList<int>{todas[1]}));
    // The listing has to be told to read provisional invoices: the flag, the FACTURA2 table and
    // the in-memory lines go together.
    EXPECT_TRUE(TListadoFalso::recibido.Opciones.Provisional);
    EXPECT_EQ(TListadoFalso::recibido.Opciones.TablaFactura, "FACTURA2");
    EXPECT_EQ(TListadoFalso::recibido.Opciones.TablaLAlbaran, "Memo");
    // This global must be off afterwards, or a listing opened later by the user would find it set.
    EXPECT_FALSE(ListadoAutomatico);
}

TEST_P(ActualizacionProvisionales, EliminarLiberaLasLineas)
{
    const QList<int> todas = Provisionales();
    w->AlternarSeleccion(todas[0]);
    // Answering NO must leave the three invoices as they were.
    sink.Script({"NO"});
    w->pbBorrarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 3);
    sink.Script({"SI"});
    w->pbBorrarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 2);
    // Deleting the invoice does not delete its delivery-note line: the line loses its provisional
    // number and becomes free to be invoiced again.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional = ?", {todas[0]}), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE COALESCE(NumeroFacturaProvisional, 0) = 0"), 1);
    EXPECT_TRUE(w->FacturasSeleccionadas.isEmpty());
}

// An invoice marked NO is held back, while one whose mark is empty is updated like a validated
// one.
TEST_P(ActualizacionProvisionales, ActualizarSaltaNOYActualizaValidadaVacia)
{
    const QList<int> todas = Provisionales();
    // This statement touches every row, so it has to run before the one that sets the NO.
    Ejecutar("UPDATE FACTURA2 SET Validada = NULL");
    Ejecutar("UPDATE FACTURA2 SET Validada = 'NO' WHERE NumeroFactura = ?", {todas[1]});
    w->pbSeleccionar_TodoClick();
    sink.Script({"SI", "NO"}); // start, then no print
    w->pbActualizarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2) << qPrintable(Mensajes() + informes.join("\n"));
    EXPECT_EQ(Provisionales(), (QList<int>{todas[1]}));
    // Updated invoices leave the selection; the one kept out stays selected.
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[1]}));
    // The two updated invoices have one line each, and both lines now carry a final number.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura > 0"), 2);
}

// An invoice that fails does not undo the others, and after each error the user decides whether to
// stop: NO goes on, SI stops.
TEST_P(ActualizacionProvisionales, ErroresSeRecogenYSIDetiene)
{
    const QList<int> todas = Provisionales();
    // Lines of the first two no longer tied to them: updating them fails.
    Ejecutar("UPDATE LALBARAN SET NumeroFacturaProvisional = 0 WHERE NumeroFacturaProvisional IN (?, ?)", {todas[0], todas[1]});
    w->pbSeleccionar_TodoClick();
    sink.Script({"SI", "NO", "NO"}); // start; go on after the first error and the second
    w->pbActualizarClick();
    // The third invoice still has its line, so it is updated although the two before it failed.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
    EXPECT_TRUE(MensajeMostrado("Se han producido errores en el proceso. Motivo: ")) << qPrintable(Mensajes());
    // The failed invoices stay selected, ready to be tried again.
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[0], todas[1]}));
    sink.Clear();
    w->pbSeleccionar_TodoClick();
    sink.Script({"SI", "SI"}); // start; stop at the first error
    w->pbActualizarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 1);
    // The messages are counted because MensajeMostrado tells only whether a text appeared. Two
    // invoices would fail here, so a single question shows that the second was not tried.
    int preguntas = 0;
    for (const auto& e : sink.Shown())
        preguntas += e.text.contains("ha detectado errores") ? 1 : 0;
    EXPECT_EQ(preguntas, 1);
}

// A certificate that cannot sign has to stop the process before any final number is used, since
// all three invoices must remain provisional.
TEST_P(ActualizacionProvisionales, FirmaFallidaParaAntesDeNumerar)
{
    generales["TieneTicketBAI"] = "SI";
    servicios->certificado = "sin clave privada";
    w->pbSeleccionar_TodoClick();
    sink.Script({"SI"});
    w->pbActualizarClick();
    EXPECT_TRUE(MensajeMostrado("sin clave privada"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 3);
}

// "Editar" opens the current provisional invoice in the invoice window, in provisional mode;
// closing the window runs the pending-TicketBAI reminder.
TEST_P(ActualizacionProvisionales, EditarYAvisoAlCerrar)
{
    const QString base = Empresa().DatabaseName();
    // The database name is captured by value, so the factory holds its own copy.
    TRegistroClases::Instance().RegistrarVentana("TfFACTHFAC", [base](QWidget* p) { return new TVentanaFacturaLotes(p, base); });
    int comprobaciones = 0;
    // The hook is global and its replacement refers to a local counter, so the previous one must
    // be restored before the test returns.
    const auto anterior = ComprobacionFacturasTBAIPendientes();
    ComprobacionFacturasTBAIPendientes() = [&] { ++comprobaciones; };
    const QList<int> todas = Provisionales();
    // Row 1 is the second invoice. Column 1 is used because column 0 holds the selection mark.
    w->DBGrid1->setCurrentIndex(w->Vista->index(1, 1));
    auto* v = dynamic_cast<TVentanaFacturaLotes*>(w->pbEditarClick());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Numero(), todas[1]);
    EXPECT_EQ(v->modo, "Provisional");
    // The provisional mode reaches the new window, but the global used to pass it must be empty
    // again, or the next invoice window would open in that mode too.
    EXPECT_EQ(ModoHistoricoFacturas, "");
    TVentanaFacturaLotes::CerrarAbiertas();
    // release() gives up ownership before closing, so TearDown finds a null pointer and leaves the
    // window alone.
    w.release()->Close();
    // Lets the events queued by the closing run before the reminder is counted.
    QApplication::processEvents();
    EXPECT_EQ(comprobaciones, 1);
    ComprobacionFacturasTBAIPendientes() = anterior;
    TRegistroClases::Instance().Eliminar("TfFACTHFAC");
}

// The grid's value filters narrow what is shown and selected; cancelling them shows all again.
TEST_P(ActualizacionProvisionales, FiltrosPorValorYListadoProgramable)
{
    const QList<int> todas = Provisionales();
    Ejecutar("UPDATE FACTURA2 SET Validada = 'SI' WHERE NumeroFactura <> ?", {todas[1]});
    Ejecutar("UPDATE FACTURA2 SET Validada = 'NO' WHERE NumeroFactura = ?", {todas[1]});
    // The rows were changed directly by SQL, so the window has to reload them.
    w->Refrescar();
    const int validada = w->Modelo->IndiceCampo("Validada");
    ASSERT_GE(validada, 0);
    int columna = -1;
    // The column is looked up by its field, so the test does not depend on the order of the grid.
    for (int c = 0; c < w->Modelo->Columnas().size(); ++c)
        if (w->Modelo->Columnas()[c].Campo == "Validada")
            columna = c;
    // The filter takes its value from the current cell. Row 0 is validated, so "equal" keeps the
    // SI rows, the first and the third.
    w->DBGrid1->setCurrentIndex(w->Vista->index(0, columna));
    w->FiltrarRegistrosporValor(TFiltroValor::Igual);
    EXPECT_EQ(Provisionales(), (QList<int>{todas[0], todas[2]}));
    // Rows are green when validated, red otherwise.
    const auto tema = [](unsigned c) { return QColorDeTColor(TemaAplicacion().GetBetterColor(TColor(c)), TemaAplicacion().Paleta); };
    EXPECT_EQ(w->Vista->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), tema(0x008000));
    w->pbSeleccionar_TodoClick();
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[0], todas[2]}));
    // The selection survives the reload and shows its mark.
    EXPECT_EQ(w->Vista->index(0, 0).data().toString(), "✔");
    // The listing gets the rows shown.
    int filas = -1;
    QString titulo;
    // The hook stores what it receives in local variables and is cleared at the end of the test.
    // The count starts at -1, so a listing that is never called cannot pass for an empty one.
    modulo->ListadoProgramable = [&](TDataSet* d, const QString&, const QString&, const QString& t) {
        filas = d->RecordCount();
        titulo = t;
    };
    w->pbImprimirClick();
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(titulo, "Actualización de Facturas Provisionales");
    w->CancelarFiltrosClick();
    EXPECT_EQ(Provisionales(), todas);
    // TColor keeps red in its lowest byte, so 0x0000FF is red. Row 1 is the second invoice, marked
    // NO and visible again now that the filter is gone.
    EXPECT_EQ(w->Vista->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), tema(0x0000FF));
    modulo->ListadoProgramable = nullptr;
}

// "&Filtrar Registros..." filters the provisional invoices shown with the filter dialog of
// FACTURA2; what it hides is neither selected nor listed, and "Cancelar Filtros" shows all.
TEST_P(ActualizacionProvisionales, FiltroDeRegistrosConElDialogo)
{
    Tabla("FILTRO");
    const QList<int> todas = Provisionales();
    ASSERT_EQ(todas.size(), 3);
    QString tabla;
    // Starting at the second number, the filter hides the first of the three invoices.
    const QString texto = QStringLiteral("(NumeroFactura >= '%1')").arg(todas[1]);
    // The action has to be in place before the dialog is opened: it fills in the filter and
    // presses the apply button for the user.
    AlMostrar<TfGENEFILT>([&](TfGENEFILT* f) {
        tabla = f->NombreTabla;
        f->MemoFiltros->SetText(texto);
        f->pbAplicar->click();
    });
    w->FiltrarRegistros1Click();
    EXPECT_EQ(tabla, "FACTURA2");
    EXPECT_EQ(Provisionales(), (QList<int>{todas[1], todas[2]}));
    w->pbSeleccionar_TodoClick();
    EXPECT_EQ(w->FacturasSeleccionadas, (QList<int>{todas[1], todas[2]}));
    // A reload keeps the filter.
    w->Refrescar();
    EXPECT_EQ(Provisionales(), (QList<int>{todas[1], todas[2]}));
    w->CancelarFiltrosClick();
    EXPECT_EQ(Provisionales(), todas);
    // The dialog may still be registered after use; it is deleted so that the next run starts with
    // a new one. Deleting a null pointer does nothing.
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

// The delivery-note lines of the current provisional invoice in the detail list.
TEST_P(ActualizacionProvisionales, VerDetalleDeAlbaran)
{
    // LALBARAN is given just the article code; the alternative code X-1 shown in the detail has to
    // come from this row of ARTICULO.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoAlternativo) VALUES ('ALT', 'Alternativo', 'X-1')");
    const QList<int> todas = Provisionales();
    Ejecutar("UPDATE LALBARAN SET CodigoArticulo = 'ALT' WHERE NumeroFacturaProvisional = ?", {todas[2]});
    QString titulo;
    QStringList filas;
    // The viewer hook is a static member shared by all windows of this class, so it is saved here
    // and restored after the call.
    const auto mostrar = TfFACTAFAC::MostrarVisor;
    TfFACTAFAC::MostrarVisor = [&](TfGENEVDET* v) {
        titulo = v->Caption();
        TDataSet* d = v->Datos();
        for (d->First(); !d->Eof(); d->Next())
            filas << d->FieldByName("NumeroAlbaran")->AsString() + "/" + d->FieldByName("CodigoAlternativo")->AsString() +
                         "/" + d->FieldByName("Importe")->AsString();
    };
    w->DBGrid1->setCurrentIndex(w->Vista->index(2, 1));
    w->VerDetalleAlbaranClick();
    TfFACTAFAC::MostrarVisor = mostrar;
    EXPECT_TRUE(titulo.startsWith("Detalle de Albaranes de la Factura " + QString::number(todas[2]) + " de Fecha "))
        << qPrintable(titulo);
    // Note 3, the article's alternative code and the amount: the fixture gave the third note one
    // line of 10 x 3 = 30.
    EXPECT_EQ(filas, QStringList{"3/X-1/30"});
}

TEST_P(ActualizacionProvisionales, LaRejillaMuestraImportesDescuentosOrigenYCuenta)
{
    // value(0) returns 0 for an empty list instead of reading out of range; no row would then
    // match and the ASSERT on `fila` would stop the test.
    const int primera = Provisionales().value(0);
    // The values differ from column to column, so a mix-up would show. Two columns of the grid are
    // sums: the taxable base is 100 + 20 + 0 = 120 and the VAT 21 + 2 + 0 = 23. The bank account
    // joins its four parts with hyphens.
    Ejecutar("UPDATE FACTURA2 SET ImporteBruto = 130, ImportePortes = 5, BaseImponible1 = 100, BaseImponible2 = 20, "
             "BaseImponible3 = 0, ImporteIVA1 = 21, ImporteIVA2 = 2, ImporteIVA3 = 0, Origen = 'Nacional', "
             "DtoPPago = 2, ImporteDtoPPago = 2.6, RgoFinanciacion = 1, ImporteRgoFinanciacion = 1.3, "
             "DtoComercial = 3, ImporteDtoComercial = 3.9, DtoEspecial = 4, ImporteDtoEspecial = 5.2, "
             "CodigoEntidad = '2095', CodigoSucursal = '0001', DigitosControl = '12', NumeroCuenta = '1234567890' "
             "WHERE NumeroFactura = ?",
             {primera});
    // Nulls and empty strings are mixed on purpose here: both must give an empty account, without
    // stray hyphens.
    Ejecutar("UPDATE FACTURA2 SET CodigoEntidad = NULL, CodigoSucursal = '', DigitosControl = NULL, NumeroCuenta = '' "
             "WHERE NumeroFactura <> ?",
             {primera});
    w->Refrescar();
    // The titles after the selection mark.
    QStringList titulos;
    for (int c = 1; c < w->Modelo->columnCount(); ++c)
        titulos << w->Modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titulos, (QStringList{"Nº Factura", "Fecha", "Cliente", "Nombre", "CIF", "Total Bruto", "Portes",
                                    "B.Imponible", "IVA", "Total Factura", "Mon", "Origen", "Agente", "Nombre Agente",
                                    "Responsable", "Nombre Responsable", "Forma Pago", "Cuenta Bancaria", "Dto.PPago",
                                    "Imp.PPago", "Rgo.Financ", "Imp.Financ", "Dto.Comerc", "Imp.Comerc", "Dto.Especial",
                                    "Imp.Especial", "Validada"}));
    // The row is found by invoice number, and -1 means that it is not there.
    int fila = -1;
    for (int f = 0; f < w->Modelo->Filas(); ++f)
        if (w->Modelo->Valor(f, "NumeroFactura").toInt() == primera)
            fila = f;
    ASSERT_GE(fila, 0);
    const struct {
        const char* campo;
        QVariant valor;
    } casos[] = {{"ImporteBruto", 130.0},       {"ImportePortes", 5.0},          {"BaseImponible", 120.0},
                 {"ImporteIVA", 23.0},          {"Origen", "Nacional"},          {"DtoPPago", 2.0},
                 {"ImporteDtoPPago", 2.6},      {"RgoFinanciacion", 1.0},        {"ImporteRgoFinanciacion", 1.3},
                 {"DtoComercial", 3.0},         {"ImporteDtoComercial", 3.9},    {"DtoEspecial", 4.0},
                 {"ImporteDtoEspecial", 5.2},   {"CuentaBancaria", "2095-0001-12-1234567890"}};
    for (const auto& c : casos) {
        const QVariant v = w->Modelo->Valor(fila, c.campo);
        // The type of the expected value picks the comparison: amounts allow for floating-point
        // error, as in the sums of bases and VAT, and texts must match exactly.
        if (c.valor.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.valor.toDouble(), 1e-9) << c.campo;
        else
            EXPECT_EQ(v.toString(), c.valor.toString()) << c.campo;
    }
    // An invoice without a bank account shows none.
    for (int f = 0; f < w->Modelo->Filas(); ++f) {
        if (f != fila) {
            EXPECT_TRUE(w->Modelo->Valor(f, "CuentaBancaria").toString().isEmpty());
        }
    }
}

// Creates the runs of every test above, one for each engine.
INSTANTIATE_FOR_ENGINES(ActualizacionProvisionales);
