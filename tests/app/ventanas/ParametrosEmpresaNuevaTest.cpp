// The parameters rows of a company made by the program's first start, on both engines: each is
// read through the program's own first read (the company's creation, its window opened by class
// name as the menu opens it, or its data module's first question) and carries the values its
// window shows and its readers act on. Then the road that broke without them: a purchase order's
// new line takes the state "Pendiente" and the goods receipt's pending-order choice lists it. And
// the quality area's answers to production, goods receipts and delivery notes on that company.
#include "ProgramaCompletoTestSupport.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/ui/Form.h"
#include "production/core/TMDProduccion.h"
#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "production/core/RespuestasCalidad.h"
#include "purchasing/receipts/SeleccionPedidosC.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "quality/TMDCalidad.h"
#include "sales/deliverynotes/EnlacesAlbaran.h"
#include "stock/TMDAlmacen.h"

#include <QMdiArea>
#include <QPointer>

namespace
{

const char* const kDescripcionCompleta = "Descripcion+DescripcionAmpliada";

// The value is compared with the column read as text and trimmed, so numbers and words are written
// alike. An expected "" is met by an empty column, a blank one or a null one.
struct TValorParametro {
    const char* Columna;
    QString Valor;
};

// How the row is first read: made with the company, by its window's opening, or by a question
// to its data module.
struct TCasoParametros {
    const char* Tabla;
    // Ventana and Leer are alternatives: if both were set, the window would be opened and Leer
    // left uncalled. With neither, the row has to exist as soon as the first start is over.
    const char* Ventana = nullptr;
    // A plain function pointer, so a lambda given here cannot capture anything. The parameter it
    // asks for does not matter to the test, which drops the answer: the question itself is what
    // makes the module write its row.
    void (*Leer)() = nullptr;
    QList<TValorParametro> Valores;
};

// A case with a window or a question must find its table without rows, so no earlier case may
// cause a later one's row to be written. Columns that a case does not list are not checked.
const QList<TCasoParametros>& CasosParametros()
{
    static const QList<TCasoParametros> casos = {
        {"PARAGENE",
         nullptr,
         nullptr,
         {{"IdRegistro", "1"},
          {"CodigoMonedaBase", "1"},
          {"Iva1", "21"},
          {"DtosCascadaVenta", "SI"},
          {"TipoPortesVenta", "Debidos"},
          {"IncorporarDAmpliadaCompra", "SI"},
          {"ModoMargenBeneficio", "Simple"}}},
        {"PARAFACT",
         nullptr,
         nullptr,
         {{"IdRegistro", "1"},
          {"Series", "SI"},
          {"LineasAlternativas", "SuPedido+FechaPedido"},
          {"LineasAlternativasFactura", "NumeroAlbaran+FechaAlbaran+SuPedido+FechaPedido"},
          {"ControlRiesgosCliente", "NO"},
          {"ForzarNFacturaANAlbaran", "NO"},
          {"CfgDescripcionAlbaran", kDescripcionCompleta},
          {"CfgDescripcionFactura", kDescripcionCompleta},
          {"ModalidadFacturacion", "Normal"},
          {"SerieFacturacionAuto", "1"}}},
        {"PARAALMA",
         "TfALMAPARA",
         nullptr,
         {{"IdRegistro", "1"},
          {"ControlAlmacenes", "NO"},
          {"ControlNumeroLote", "NO"},
          {"PrefijoNLote", "DOC"},
          {"ContadorNLote", "1"},
          {"ControlVersion", "NO"},
          {"MontajeAutomatico", "NO"},
          {"CalcularCodigoEAN", "NO"},
          {"ComposicionDisponible",
           "Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar - Res.Fabricar"},
          {"AlertaStockArticulo", "Ninguna"},
          {"ControlUbicaciones", "NO"},
          {"AlmacenSalida", ""},
          {"RecalculoTarifaAuto", "NO"},
          {"TipoPrecioRecalculoTarifa", "Precio Medio"}}},
        {"PARAPEDI",
         "TfPEDIPARA",
         nullptr,
         {{"IdRegistro", "1"},
          {"Series", "NO"},
          {"SituacionPedido", "Pendiente"},
          {"CfgDescripcionPedido", kDescripcionCompleta}}},
        {"PARAOCLI",
         "TfOCLIPARA",
         nullptr,
         {{"IdRegistro", "1"},
          {"TipoPrecio", "Tarifa"},
          {"Series", "NO"},
          {"CfgDescripcionOferta", kDescripcionCompleta},
          {"AgregarPrecioAEspec", "NO"},
          {"RutasAuxiliaresActivadas", "NO"}}},
        {"PARACONT",
         "TfCONTPARA",
         nullptr,
         {{"IdRegistro", "1"},
          {"DigitosCuentas", "7"},
          {"ContabilidadAnalitica", "NO"},
          {"ContadorAnalitica", "90000000"},
          {"TipoDestinoAnalitica", "Por Defecto"},
          {"SolicitarDestinoApunte", "NO"},
          {"SolicitarDestino2Apunte", "NO"},
          {"ContabDirectaRemesas", "SI"},
          {"PorcentajeIVADeducible", "100"},
          {"CuentasBalance", "1-5zzzzzzzzz"},
          {"NombreTablaDestino", "ORDEN"},
          {"ContabilAutoRecepciones", "NO"},
          {"SerieAutofacturaEDesde", "900000000"},
          {"SerieAutofacturaRHasta", "999999999"},
          {"ColorMarca1", "15649015"},
          {"ColorMarca5", "12058623"},
          {"MostrarExtPLAgTributaria", "NO"}}},
        {"PARACCOM",
         nullptr,
         [] { MDCompras()->Parametro(QStringLiteral("SituacionPedido")); },
         {{"IdRegistro", "1"},
          {"SituacionPedido", "Pendiente"},
          {"TipoPedido", "Normal"},
          {"SeriesPedidosC", "NO"},
          {"SeriesSolicitudes", "NO"},
          {"CfgDescripcionPedidoC", kDescripcionCompleta},
          {"CfgDescripcionEntrada", kDescripcionCompleta},
          {"CfgDescripcionFacturaC", kDescripcionCompleta},
          {"TieneImpuestoEcologico", "NO"},
          {"AlertaAvisosHomologacion", "NO"}}},
        {"PARAOPRO",
         nullptr,
         [] { MDOfProveedor()->Parametro(QStringLiteral("Series")); },
         {{"IdRegistro", "1"},
          {"Series", "NO"},
          {"SeriesSolicitudes", "NO"},
          {"CfgDescripcionSolicitud", kDescripcionCompleta},
          {"CfgDescripcionOferta", kDescripcionCompleta}}},
        {"PARAPROD",
         nullptr,
         [] { MDProduccion()->Parametro(QStringLiteral("Series")); },
         {{"IdRegistro", "1"},
          {"UnidadTiempo", "Horas"},
          {"ActividadStandard", "100"},
          {"IntervaloSecuencia", "10"},
          {"UtilizarSoloRutaStd", "NO"},
          {"TipoLanzamiento", "Todos los Niveles"},
          {"Series", "NO"}}},
        // Written when the company's quality module opens it.
        {"PARACALI",
         nullptr,
         nullptr,
         {{"IdRegistro", "1"},
          {"GenerarInformesNC", "NO"},
          {"GenerarInfInspPedidoC", "NO"},
          {"GenerarInfInspRecepcion", "NO"},
          {"GenerarInfInspOF", "NO"},
          {"ModoBusquedaCertificados", ""},
          {"NotificarEquiposACalibrar", "NO"}}},
    };
    return casos;
}

class ParametrosEmpresaNueva : public TProgramaCompletoPrueba
{
protected:
    // A missing table counts as 0 rows, the same as an empty one, because before the first read
    // the program may not have made the table at all.
    int FilasDe(const QString& tabla)
    {
        // Counting in a table that does not exist would be an SQL error, and the EXPECT below
        // would fail the test for a state that is allowed here.
        if (!Empresa().Catalogue().TableExists(tabla))
            return 0;
        const TSqlResult r = Empresa().Execute(QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.rows.value(0).value(0).toInt();
    }

    // Opens the window as the menu does, and closes it as the user does.
    void AbrirYCerrar(const QString& clase)
    {
        TForm* creada = nullptr;
        // The third argument is the class name without its first letter: "TfALMAPARA" gives
        // "fALMAPARA". The call hands the new window back through creada.
        LlamarPrograma(clase, creada, clase.mid(1), QStringLiteral("Create"));
        // The window may close and delete itself while events are processed. The QPointer then
        // turns null and the assertion reports it, where the raw pointer would be left dangling.
        QPointer<TForm> ventana = creada;
        QApplication::processEvents();
        ASSERT_FALSE(ventana.isNull()) << clase.toStdString();
        ventana->Close();
        // Closes whatever else the opening left in the main area, so that the next case starts
        // with no windows from this one.
        if (QMdiArea* area = EntornoVentanas().AreaMDI)
            area->closeAllSubWindows();
        // Qt holds back deferred deletions until control returns to the event loop, which does not
        // happen inside a test body. Sending them here destroys the closed windows before the
        // caller counts the rows.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // EjecutarSentenciaSQL answers with a text, and an empty one means that the statement went
    // through. The assertion ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Sql(const QString& sentencia)
    {
        ASSERT_EQ(ModuloDatos->EjecutarSentenciaSQL(sentencia, QStringLiteral("Database")), "")
            << sentencia.toStdString();
    }
};

TEST_P(ParametrosEmpresaNueva, CadaFilaLeidaPorPrimeraVezLlevaSusValores)
{
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    for (const TCasoParametros& caso : CasosParametros()) {
        const QString tabla = QString::fromLatin1(caso.Tabla);
        SCOPED_TRACE(caso.Tabla);
        // Taken before the first read, so a message shown while the window opens or the module
        // answers counts against this case.
        const qsizetype antes = m_mensajes.Shown().size();
        // PARAGENE, PARAFACT and PARACALI come this way: they skip the reading step and go
        // straight to the count of one.
        const bool conLaEmpresa = !caso.Ventana && !caso.Leer;
        if (!conLaEmpresa) {
            // Proves that the row found afterwards was written by this first read and not by the
            // start or by an earlier case.
            ASSERT_EQ(FilasDe(tabla), 0) << "the first read is to write the row";
            if (caso.Ventana)
                ASSERT_NO_FATAL_FAILURE(AbrirYCerrar(QString::fromLatin1(caso.Ventana)));
            else
                caso.Leer();
        }
        // Both failures stop here: a read that wrote nothing gives 0, and one that added a second
        // row gives 2.
        ASSERT_EQ(FilasDe(tabla), 1);
        // The columns are selected in the order of Valores, so position i of the row answers entry
        // i of the list. PARAPEDI, for one, is read with "SELECT IdRegistro, Series,
        // SituacionPedido, CfgDescripcionPedido FROM PARAPEDI".
        QStringList columnas;
        for (const TValorParametro& v : caso.Valores)
            columnas << QString::fromLatin1(v.Columna);
        const TSqlResult r =
            Empresa().Execute(QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(", "), tabla));
        // Must be an assertion that stops the test, since the loop below indexes the first row
        // without checking again.
        ASSERT_TRUE(r.ok && r.rows.size() == 1) << r.error.toStdString();
        for (qsizetype i = 0; i < caso.Valores.size(); ++i)
            EXPECT_EQ(r.rows[0][i].toString().trimmed(), caso.Valores[i].Valor)
                << caso.Valores[i].Columna;
        EXPECT_EQ(MensajesDesde(antes), "");
    }
    // The fixture's hook counts requests to end the program instead of letting them pass unseen,
    // so a start or a window that gave up shows here.
    EXPECT_EQ(m_terminaciones, 0);
}

// Suppliers come from outside the program: the test brings one in as the user's SQL would.
TEST_P(ParametrosEmpresaNueva, LaLineaNuevaDeUnPedidoDeCompraQuedaPendienteYSeRecibe)
{
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    const qsizetype antes = m_mensajes.Shown().size();
    ASSERT_NO_FATAL_FAILURE(
        Sql("INSERT INTO PROVEEDR (Codigo, Nombre, CodigoMoneda) VALUES (30, 'Proveedor', 1)"));
    ASSERT_NO_FATAL_FAILURE(
        Sql("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A1', 'Tornillo')"));
    TMDCompras* compras = MDCompras();
    TMDAlmacen* almacen = MDAlmacen();
    // The builders of the header and the lines take these modules by reference, so both pointers
    // have to be valid before they are dereferenced.
    ASSERT_TRUE(compras && almacen);
    TXOQDatabase* db = m_arranque->Marco()->Database;

    // The header as the order window makes it: the next number and the supplier's defaults.
    TCabeceraPedidoC cabecera(db, *compras);
    qint64 numero = 0;
    int formaPago = 0;
    QString modalidad, error;
    // Gives the number and also the payment method, which DatosProveedor takes in the next step,
    // so the two calls cannot change places.
    ASSERT_TRUE(cabecera.NumeroNuevo({}, numero, formaPago, modalidad, error))
        << error.toStdString();
    QVariantMap datos;
    QStringList avisos;
    QString aviso;
    ASSERT_TRUE(cabecera.DatosProveedor(30, formaPago, true, datos, avisos, aviso));
    EXPECT_EQ(datos.value("Estado").toString(), "Pendiente");
    const QDateTime fecha(Reloj::Hoy(), QTime(0, 0));
    // The state and the order type are bound from the program's own answers, not typed by the
    // test. A parameters row without them would therefore leave its mark on the stored header.
    const TSqlResult alta =
        Empresa().Execute("INSERT INTO PEDIDOC (NumeroPedido, CodigoProveedor, Fecha, "
                          "CodigoMoneda, Cambio, Estado, TipoPedido) "
                          "VALUES (?, 30, ?, 1, 1, ?, ?)",
                          {numero, fecha, datos.value("Estado"), compras->Parametro("TipoPedido")});
    ASSERT_TRUE(alta.ok) << alta.error.toStdString();
    // The header as the line methods receive it. It has to repeat what was just inserted, because
    // the line is checked and saved against this map and later looked up by supplier and number in
    // the database.
    const QVariantMap pedido{{"NumeroPedido", numero},
                             {"CodigoProveedor", 30},
                             {"Fecha", fecha},
                             {"CodigoMoneda", 1},
                             {"Cambio", 1.0}};

    // A line typed with its article, quantity and price, checked and saved as the grid does.
    TLineasPedidoC lineas(db, *compras, *almacen);
    // The article, quantity and price are laid over the line the program proposes. The test never
    // sets Estado, so the "Pendiente" expected after the check has to come from the program.
    QVariantMap linea = lineas.LineaNueva(pedido);
    linea.insert("CodigoArticulo", "A1");
    linea.insert("Cantidad", 5);
    linea.insert("Precio", 2);
    TEstadoLineaPedidoC estado;
    estado.Insertando = true;
    // Names the three fields filled in above, as the grid would report them for a line being
    // inserted. A field added to the typed line belongs in this list too.
    estado.CamposModificados = {"CodigoArticulo", "Cantidad", "Precio"};
    const TComprobacionLineaPedidoC comprobacion = lineas.ComprobarLinea(pedido, linea, estado);
    ASSERT_TRUE(comprobacion.Valida()) << comprobacion.Errores.join('\n').toStdString();
    EXPECT_EQ(linea.value("Estado").toString(), "Pendiente");
    TResultadoLineaPedidoC resultado;
    ASSERT_TRUE(lineas.GrabarLinea(pedido, linea, {}, false, resultado))
        << resultado.Error.toStdString();

    // The goods receipt's choice of pending order lines offers it, all of it pending.
    bool ok = false;
    // ok tells a failed query from an empty list. It is looked at before the size, so that a
    // database error is not taken for an order with no pending lines.
    const QList<TLineaPedidoCRecepcion> pendientes =
        TSeleccionPedidosC(Empresa()).LineasPendientes(30, 0, {}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(pendientes.size(), 1);
    EXPECT_EQ(pendientes[0].NumeroPedido, numero);
    EXPECT_EQ(pendientes[0].CodigoArticulo, "A1");
    // Five were ordered and nothing has been received, so the pending quantity is the whole 5.
    EXPECT_DOUBLE_EQ(pendientes[0].CantidadPendiente, 5);
    EXPECT_EQ(MensajesDesde(antes), "");
    EXPECT_EQ(m_terminaciones, 0);
}

// The quality area answers production, goods receipts and delivery notes from the new company's
// parameters: nothing inspected, exempt, counted or pending.
TEST_P(ParametrosEmpresaNueva, LaCalidadRespondeConSusParametros)
{
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    const qsizetype antes = m_mensajes.Shown().size();
    // Asks for the quality module first: the questions below are about its area, and without the
    // module their answers would say nothing about the company's parameters.
    ASSERT_TRUE(MDCalidad());
    TXOQDatabase* db = m_arranque->Marco()->Database;
    // The same "NO" that the PARACALI case expects in the column GenerarInfInspOF, here seen
    // through the function that production uses.
    EXPECT_EQ(GenerarInfInspOF(db), "NO");
    // This test stores no supplier, article or inspection, so the codes passed here and below
    // match nothing. The answers show what a caller gets when there is nothing to find.
    EXPECT_FALSE(EsInspeccionExenta(db, 30, "A1", "G1"));
    EXPECT_FALSE(HayInspeccionConPiezasContables(db, 1, 10));
    // What comes back is itself something to call, hence the double parentheses on the next line.
    // It is checked first because calling one that was never set would bring the test down.
    ASSERT_TRUE(TfCCOMRECE::RecepcionesInspeccionadas());
    EXPECT_FALSE(TfCCOMRECE::RecepcionesInspeccionadas()());
    const TCalidadAlbaranes& albaranes = CalidadAlbaranes();
    // Both members are callables that may be unset, so they are checked together before either is
    // used.
    ASSERT_TRUE(albaranes.TieneInspeccionesPendientes && albaranes.ModoBusquedaCertificados);
    EXPECT_FALSE(albaranes.TieneInspeccionesPendientes(db, "A1", "L1"));
    EXPECT_EQ(albaranes.ModoBusquedaCertificados(db), "");
    EXPECT_EQ(MensajesDesde(antes), "");
    EXPECT_EQ(m_terminaciones, 0);
}

// Runs each test of the fixture once per engine, with the engine's name at the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Motores, ParametrosEmpresaNueva,
                         ::testing::Values(TMotorPrograma::SQLite, TMotorPrograma::PostgreSQL),
                         NombreMotorPrograma);

} // namespace
