// Every document a new company prints finds the layout the program installed with the company:
// on a company made by the first start, with its data typed in the general parameters, each
// listing window is given one document, proposes its shipped format and prints it to PDF; the
// PDF shows the seller (name, legal name, NIF and address) and the document's fields and totals,
// and nobody is told to define a format first. Both engines.
#include "ProgramaCompletoTestSupport.h"

#include "accounting/intrastat/windows/TfINTRLIMP.h"
#include "accounting/windows/TfEFECLREC.h"
#include "core/dialogs/masters/TfGENELDWE.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/orders/windows/TfPEDILCNF.h"
#include "sales/orders/windows/TfPEDILCNW.h"
#include "sales/quotes/windows/TfOCLILDOF.h"
#include "sales/quotes/windows/TfOCLILVIS.h"
#include "stock/windows/TfALMALDMO.h"
#include "stock/windows/TfALMALFAR.h"
#include "support/HerramientasExternas.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace
{

// The cases run in list order on the same company and their rows stay behind, so a case may lean
// on an earlier one: five of the Intrastat cases bring no rows and work on what
// IntrastatNExpedicion stored. Moved ahead of it, those that expect items would find none.
struct TCasoFormato {
    const char* Nombre;
    // Compared with the entry of CodigosFormato() at the position the window's format box opens
    // on, so it has to match that code letter for letter.
    const char* Codigo;
    // The rows of the one document, with today's date where "?" stands, and its year and month
    // where "%Y" and "%M" do.
    std::vector<const char*> Filas;
    // Called after the case's rows are stored, so whatever the window reads while it is being
    // built already includes them. The caller owns the window it returns.
    std::function<TfListadoSeleccion*()> Ventana;
    // What the PDF shows, blanks as any run of blanks.
    std::vector<const char*> Textos;
};

// Stored once, before the cases. The offer's own row carries no CIF, yet its PDF is expected to
// show B12345678, which therefore has to come from this customer.
const char* const kCliente = "INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, Direccion, CodigoPostal, Poblacion, "
                             "CIF, CodigoMoneda) VALUES (7, 'Cliente Siete', 'Siete SL', 'Calle Mayor 1', '48001', "
                             "'Bilbao', 'B12345678', 1)";
// The stock movement names A1 without a description, so the "Tornillo" expected in its PDF has to
// come from here. The article sheet's case adds its own A47 and leaves these two alone.
const char* const kArticulos = "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A1', 'Tornillo'), ('A2', 'Tuerca')";

// The Intrastat form of the window's kind Tipo (its order: N, S, O of dispatches, then of arrivals).
std::function<TfListadoSeleccion*()> FormularioIntrastat(int Tipo)
{
    // Tipo is captured by value: the returned function is kept in the static case table and runs
    // after this call has ended, when a reference to the parameter would dangle.
    return [Tipo] {
        auto* v = new TfINTRLIMP;
        // The click goes the way of the user's choice, so what the window ties to the button runs
        // as well. Tipo counts from 0: 4 is past the three dispatch forms and second among the
        // arrivals, the S form that IntrastatSImportacion expects.
        v->TipoImpreso->Boton(Tipo)->click();
        return v;
    };
}

// One dispatch and one arrival of the same year, month and period, both numbered 1. A form that
// mixed the two kinds would show it in its totals: the dispatches expect 1 item and 1.500,00,
// where both together would give 2 items and 2.140,00. The dispatch leaves PaisOrigen empty, and
// its form is still expected to print ES in that place.
const char* const kPartidasIntrastat =
    "INSERT INTO INTRSTAT (TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, NumeroPartida, CodigoMercancia, "
    "Descripcion, CodigoEstado, CodigoProvincia, CondicionesEntrega, NaturalezaTransaccion, ModalidadTransporte, "
    "PaisOrigen, RegimenEstadistico, MasaNeta, UnidadSuplementaria, ImporteFacturado, ValorEstadistico, "
    "DocumentoOrigen) VALUES ('Expedicion', %Y, %M, '1', 'Normal', 1, '84713000', 'Ordenadores', 'FR', '20', "
    "'EXW', '11', '3', '', '1', 12.5, 2, 1500, 1520, 'F-44'), ('Importacion', %Y, %M, '1', 'Normal', 1, '94036010', "
    "'Mesas de madera', 'PT', '20', 'DAP', '11', '3', 'PT', '1', 80, 4, 640, 655, 'R-45')";

// The order, the offer and the web basket have the same lines, so their totals are one sum: 5 x
// 12.50 = 62.50 and 3 x 7 = 21.00 make 83.50, 21 % of that is 17.535, printed as 17,54, and the
// total is 101.04. The receipt is made out for that same amount.
const std::vector<TCasoFormato>& Casos()
{
    // Built at the first call and shared by the runs of both engines, so a case must hold nothing
    // that depends on the engine or the day. The date marks stay in the texts here and are filled
    // in by Fila.
    static const std::vector<TCasoFormato> casos{
        {"ConfirmacionPedido",
         "PEDIDO CLIENTE",
         {          "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Nombre, Direccion, CIF, "
          "Estado, SuPedido) VALUES (41, ?, 7, 1, 1, 'Cliente Siete', 'Calle Mayor 1', 'B12345678', 'Pendiente', "
          "'SP-9')",
          "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
          "PorcentajeIVA, PorcentajeRgo, Estado) VALUES (41, 1, 'A1', 'Tornillo', 5, 12.5, 62.5, 21, 0, 'Pendiente'), "
          "(41, 2, 'A2', 'Tuerca', 3, 7, 21, 21, 0, 'Pendiente')"},
         [] { return new TfPEDILCNF(nullptr, {}); },
         {"CONFIRMACIÓN DE PEDIDO", "Número +41", "Cliente Siete", "Calle Mayor 1", "B12345678", "SP-9",
          "Tornillo +5 +12,50 +62,50", "Tuerca +3 +7,00 +21,00", "83,50 +21 +17,54", "101,04"}},
        {"Oferta",
         "OFERTA CLIENTE",
         {          "INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoAgente, CodigoResponsableCuenta, "
          "CodigoMoneda, Cambio, Nombre, Direccion, EstadoGlobal, SuReferencia) VALUES (42, ?, 7, 0, 0, 1, 1, "
          "'Cliente Siete', 'Calle Mayor 1', 'Ofertada', 'REF-3')",
          "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, Precio, "
          "Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES (42, 1, 7, 'A1', 'Tornillo', 5, 12.5, 62.5, 21, 0, "
          "'Ofertada'), (42, 2, 7, 'A2', 'Tuerca', 3, 7, 21, 21, 0, 'Ofertada')"},
         [] { return new TfOCLILDOF(nullptr, {}); },
         {"OFERTA", "Número +42", "Cliente Siete", "B12345678", "REF-3", "Tornillo +5 +12,50 +62,50",
          "Tuerca +3 +7,00 +21,00", "83,50 +21 +17,54", "101,04"}},
        {"Cesta",
         "CESTA",
         {          "INSERT INTO PEDIWEB (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Nombre, Direccion, CIF) "
          "VALUES (43, ?, 7, 1, 1, 'Cliente Siete', 'Calle Mayor 1', 'B12345678')",
          "INSERT INTO LPEDIWEB (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
          "PorcentajeIVA, PorcentajeRgo) VALUES (43, 1, 'A1', 'Tornillo', 5, 12.5, 62.5, 21, 0), "
          "(43, 2, 'A2', 'Tuerca', 3, 7, 21, 21, 0)"},
         [] { return new TfPEDILCNW(nullptr, {}); },
         {"PEDIDO WEB", "Número +43", "Cliente Siete", "B12345678", "Tornillo +5 +12,50 +62,50",
          "Tuerca +3 +7,00 +21,00", "83,50 +83,50 +17,54", "101,04"}},
        // Of a new company's payment terms, the third issues receipts.
        {"Recibo",
         "RECIBO",
         {"INSERT INTO CUENTA (Codigo, Titulo, Tipo) VALUES ('430007', 'Cliente Siete', 'Debe')",
          "INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Nombre, Direccion, CodigoPostal, Poblacion) VALUES "
          "(44, 7, 'Cliente Siete', 'Calle Mayor 1', '48001', 'Bilbao')",
          "INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, CodigoCuenta, Situacion, Referencia, "
          "CodigoFPago, CodigoMoneda, Cambio, FechaFactura, FechaVencimiento, CodigoIBAN) VALUES (%Y, 44, 1, "
          "101.04, '430007', 'Remesable', '', 3, 1, 1, ?, ?, 'ES9121000418450200051332')"},
         [] { return new TfEFECLREC; },
         {"RECIBO", "44/1", "101,04", "Cliente Siete", "Calle Mayor 1", "ES9121000418450200051332"}},
        {"Visita",
         "VISITA",
         {"INSERT INTO VISITA (NumeroVisita, Fecha, CodigoCliente, CodigoAgente, Motivo, Resumen) VALUES (45, ?, 7, "
          "0, 'Presentar la gama nueva', 'Pide oferta de tornillos')"},
         [] { return new TfOCLILVIS; },
         {"VISITA", "Número +45", "Cliente Siete", "Presentar la gama nueva", "Pide oferta de tornillos"}},
        {"MovimientoAlmacen",
         "MOVIMIENTO ALMACEN",
         {"INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, TipoMovimiento, Cantidad, Precio, Importe, "
          "CodigoAlmacen, NumeroDocumento) VALUES (46, 'A1', ?, 'EC', 5, 12.5, 62.5, '', 8)"},
         [] { return new TfALMALDMO; },
         {"MOVIMIENTO DE ALMACÉN", "Número +46", "A1 +Tornillo", "5 +12,50 +62,50"}},
        {"FichaArticulo",
         "FICHA ARTICULO",
         {"INSERT INTO ARTICULO (Codigo, Descripcion, PrecioStandard, CodigoEAN) VALUES ('A47', 'Arandela', 0.35, "
          "'8412345678905')",
          "INSERT INTO SPECTECD (NombreTabla, ClaveTabla, Linea, CodigoEspecificacion, Descripcion, Valor) VALUES "
          "('ARTICULO', 'A47', 1, 'DIAM', 'Diámetro', '6 mm')"},
         [] { return new TfALMALFAR; },
         {"FICHA DE ARTÍCULO", "A47 +Arandela", "0,35", "8412345678905", "DIAM +Diámetro +6 mm"}},
        {"DocumentoUsuarioWeb",
         "DOC USUARIO WEB",
         {"INSERT INTO WEBUSER (CodigoUsuarioWeb, ClaveAccesoWeb, Categoria) VALUES ('C7-ANA', 'clave-de-prueba', "
          "'Cliente')"},
         [] {
             auto* v = new TfGENELDWE;
             // The range starts and ends at the same user, which narrows the listing to one
             // document. The other cases type no range and print with what their window opens
             // with.
             v->DesdeUsuarioWeb->SetText(QStringLiteral("C7-ANA"));
             v->HastaUsuarioWeb->SetText(QStringLiteral("C7-ANA"));
             return v;
         },
         {"DOCUMENTO CONFIDENCIAL", "Usuario +C7-ANA", "clave-de-prueba", "Cliente"}},
        {"IntrastatNExpedicion",
         "INTRASTAT N-EXP",
         {kPartidasIntrastat},
         FormularioIntrastat(0),
         {"INTRASTAT N - EXPEDICIÓN", "B20123456 +Talleres Pruebas, S.L.",
          "1 +FR +20 +EXW +11 +3 +ES +84713000 +1 +12,5 +2 +1.500,00 +1.520,00", "Ordenadores",
          "Total partidas +1 +Totales +12,5 +1.500,00 +1.520,00"}},
        {"IntrastatSExpedicion",
         "INTRASTAT S-EXP",
         {},
         FormularioIntrastat(1),
         {"INTRASTAT S - EXPEDICIÓN", "84713000", "Total partidas +1 +Totales +12,5 +1.500,00 +1.520,00"}},
        {"IntrastatOExpedicion",
         "INTRASTAT O-EXP",
         {},
         FormularioIntrastat(2),
         {"INTRASTAT O - EXPEDICIÓN", "B20123456 +Talleres Pruebas, S.L.",
          "Declaración sin operaciones de expedición"}},
        {"IntrastatNImportacion",
         "INTRASTAT N-IMP",
         {},
         FormularioIntrastat(3),
         {"INTRASTAT N - IMPORTACIÓN", "1 +PT +20 +DAP +11 +3 +PT +94036010 +1 +80 +4 +640,00 +655,00",
          "Mesas de madera", "Total partidas +1 +Totales +80 +640,00 +655,00"}},
        {"IntrastatSImportacion",
         "INTRASTAT S-IMP",
         {},
         FormularioIntrastat(4),
         {"INTRASTAT S - IMPORTACIÓN", "94036010", "Total partidas +1 +Totales +80 +640,00 +655,00"}},
        {"IntrastatOImportacion",
         "INTRASTAT O-IMP",
         {},
         FormularioIntrastat(5),
         {"INTRASTAT O - IMPORTACIÓN", "Declaración sin operaciones de importación"}},
    };
    return casos;
}

class FormatosEmpresaNueva : public TProgramaCompletoPrueba
{
protected:
    // A row of the document, in a table the program makes from its definitions when it lacks it.
    void Fila(QString sql)
    {
        // The marks are replaced as plain text before anything parses the statement: in March
        // 2030, "%Y, %M" becomes "2030, 3", with no leading zero.
        sql.replace(QStringLiteral("%Y"), QString::number(Reloj::Hoy().year()));
        sql.replace(QStringLiteral("%M"), QString::number(Reloj::Hoy().month()));
        // Has to come before Execute: tables are made on demand, and a row for a table that is
        // still missing would be refused.
        ASSERT_TRUE(ModuloDatos->CreacionTablasSentenciaSQL(sql, QStringLiteral("Database"))) << qPrintable(sql);
        const QDateTime hoy(Reloj::Hoy(), QTime(0, 0));
        // One value is bound per question mark, today at midnight for each. The receipt's COBRO
        // row has two, the invoice date and the due date, so it gets a list of two. A question
        // mark inside a quoted text would be counted as well, so the rows must keep that character
        // for dates.
        const TSqlResult r = Empresa().Execute(sql, QVariantList(sql.count(QLatin1Char('?')), hoy));
        // A failed assertion leaves only this method, not the test that called it, which is why
        // the calls are wrapped in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    }
};

// A wrong proposed format or a missing text is noted and the run goes on, while a row that cannot
// be stored or a PDF that is not there ends the test, since the steps after it would have nothing
// to work on.
TEST_P(FormatosEmpresaNueva, CadaDocumentoSeImprimeConElFormatoInstalado)
{
    TV_REQUIERE_PROGRAMAS("pdftotext");
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    PrevisualizarImpreso = false;
    // A modal print dialog would be rejected by the fixture's timer soon after it showed, and the
    // listing cancelled with it.
    ImpresionSinDialogo = true;
    const QString empresa =
        General().Execute("SELECT Nombre FROM EMPRESA WHERE Codigo = 1").rows.value(0).value(0).toString().trimmed();
    // An empty name would become an empty pattern, which matches in any text, and the check of the
    // seller's name would pass without having looked at anything.
    ASSERT_FALSE(empresa.isEmpty());
    // The seller, as the general-parameters window writes it.
    ASSERT_NO_FATAL_FAILURE(Fila("UPDATE PARAGENE SET RazonSocial = 'Talleres Pruebas, S.L.', CIF = 'B20123456', "
                                 "Direccion = 'Polígono Norte 3', CodigoPostal = '20018', Poblacion = 'Donostia', "
                                 "Provincia = 'Gipuzkoa'"));
    // An UPDATE that finds no row still succeeds, so Fila alone does not prove that the seller was
    // written. The count shows there was a row to take the values, and just one.
    ASSERT_EQ(Empresa().Execute("SELECT COUNT(*) FROM PARAGENE").rows.value(0).value(0).toInt(), 1);
    // As the window does once it has saved them.
    ModuloDatos->ParamGeneralesAfterPost();
    const QStringList vendedor{empresa, "Talleres Pruebas, S.L.", "NIF: +B20123456", "Polígono Norte 3",
                               "20018 +Donostia", "Gipuzkoa"};
    // The customer and the articles every document names.
    for (const char* fila : {kCliente, kArticulos})
        ASSERT_NO_FATAL_FAILURE(Fila(QString::fromUtf8(fila)));
    for (const TCasoFormato& caso : Casos()) {
        SCOPED_TRACE(caso.Nombre);
        for (const char* fila : caso.Filas)
            ASSERT_NO_FATAL_FAILURE(Fila(QString::fromUtf8(fila)));
        // Marks where this case's messages begin, so that MensajesDesde later leaves out those of
        // the start and of earlier cases.
        const qsizetype antes = m_mensajes.Shown().size();
        // Each case prints to a file of its own name, so the existence check below cannot be met
        // by the PDF of an earlier case. Names in the table must therefore stay distinct.
        const QString pdf = m_carpeta.File(QString::fromLatin1(caso.Nombre) + QStringLiteral(".pdf"));
        std::unique_ptr<TfListadoSeleccion> ventana(caso.Ventana());
        // value() gives an empty string for a position outside the list, so a window that proposes
        // nothing fails the comparison instead of reading out of bounds.
        EXPECT_EQ(ventana->CodigosFormato().value(ventana->EditFormatoImpreso->ItemIndex()),
                  QString::fromLatin1(caso.Codigo));
        ventana->VisualizacionPrevia->setChecked(false);
        // The printer name carries the destination path behind "PDF:", which is how the test knows
        // where to look for the result.
        ventana->ImpresoraIncondicional = QStringLiteral("PDF:") + pdf;
        ventana->pbListarClick();
        const std::string mensajes = MensajesDesde(antes);
        EXPECT_EQ(mensajes.find("Debe definir el Formato"), std::string::npos) << mensajes;
        ASSERT_TRUE(QFileInfo::exists(pdf)) << mensajes;
        // -layout keeps the columns of a printed row on one line of text, which patterns such as
        // "Tornillo +5 +12,50 +62,50" rely on. The final "-" sends the text to standard output,
        // where Salida picks it up.
        const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
        QStringList esperados = vendedor;
        for (const char* t : caso.Textos)
            esperados << QString::fromUtf8(t);
        for (const QString& esperado : esperados) {
            const QString patron =
                QRegularExpression::escape(esperado).replace(QStringLiteral("\\ \\+"), QStringLiteral("\\s+"));
            EXPECT_TRUE(texto.contains(QRegularExpression(patron))) << qPrintable(esperado) << "\n" << qPrintable(texto);
        }
    }
    ImpresionSinDialogo = false;
}

INSTANTIATE_TEST_SUITE_P(Motores, FormatosEmpresaNueva,
                         ::testing::Values(TMotorPrograma::SQLite, TMotorPrograma::PostgreSQL),
                         NombreMotorPrograma);

} // namespace
