// The receipt window's tools driven as real widgets over both engines: invoicing the receipt now
// (refused while editing, the invoice written with its dues window, an invoiced receipt only
// asked about), copies of a line for other lots, and the reception label list's entries.
#include "purchasing/receipts/EntradasFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMLFAC.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "purchasing/receipts/windows/TfCCOMVENC.h"

#include "support/TempFolder.h"

#include <QApplication>
#include <QFile>

namespace
{
class HerramientasEntradas : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"MONEDA", "BLOBTAB", "RECIBIDA", "INTRSTAT", "MERCNCIA", "CUENTA", "PAIS", "PARAEFEC"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAEFEC (IdRegistro, GestionEfectosNegativos) VALUES (1, 'NO')");
        Ejecutar("INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                 "DomiciliacionFactura, SituacionEfectoPago) VALUES (1, 2, 30, 30, 'SI', 'NO', 'SI', "
                 "'Iniciativa Propia')");
        Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('AL1', 'Central')");
        Ejecutar("UPDATE PROVEEDR SET CodigoMoneda = 1 WHERE Codigo = 30");
        Ejecutar("UPDATE PARAALMA SET ControlNumeroLote = 'SI', PrefijoNLote = 'DOC/LIN'");
        almacen->RefrescarParametros();
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = compras.get();
        empresaGuardada = CodigoEmpresaActiva;
        CodigoEmpresaActiva = 1;
        ConfiguracionInicio().PathBaseDatosGeneral = carpeta.Path();
        numero = NuevaEntrada();
        Ejecutar("UPDATE ENTRADA SET CodigoFPago = 1 WHERE NumeroRegistro = ?", {numero});
        for (const char* articulo : {"A", "B"}) {
            TLineaEntrada l = Linea(numero, QString::fromLatin1(articulo), 4, 10);
            ASSERT_NE(Grabar(l), 0) << qPrintable(ultimoError);
        }
        RegistrarRecepciones();
        w = std::make_unique<TfCCOMRECE>();
        w->show();
        QApplication::processEvents();
        w->Table1->Locate("NumeroRegistro", numero);
        w->Table2->First();
    }
    void TearDown() override
    {
        w.reset();
        for (QWidget* v : QApplication::topLevelWidgets())
            if (qobject_cast<TfCCOMVENC*>(v))
                delete v;
        CodigoEmpresaActiva = empresaGuardada;
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = nullptr;
        EntradasTest::TearDown();
    }
    TfCCOMVENC* Vencimientos() const
    {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfCCOMVENC*>(v))
                return d;
        return nullptr;
    }
    QString ListaEtiquetas() const
    {
        QFile f(carpeta.File("ETIQRECE.TXT"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    TTempFolder carpeta;
    int numero = 0, empresaGuardada = 0;
    std::unique_ptr<TfCCOMRECE> w;
};
} // namespace

TEST_P(HerramientasEntradas, FacturarLaEntradaAhora)
{
    // Not while a line is being edited.
    w->Table2->Append();
    w->pbImprimir4_FacturarClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURAC"), 0);
    w->pbCancelarClick();

    // A "NO" to the question leaves everything as it was.
    sink.Script({"NO"});
    w->pbImprimir4_FacturarClick();
    EXPECT_TRUE(MensajeMostrado("¿Está seguro de actualizar la Entrada como una Factura ahora?"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURAC"), 0);

    // Answered, the invoice is written, its lines marked and its dues shown.
    sink.Script({"SI", "F1", "20/03/2026"});
    w->pbImprimir4_FacturarClick();
    EXPECT_EQ(Filas("SELECT NumeroFactura, CodigoProveedor, ImporteBruto FROM FACTURAC"), "F1,30,80");
    EXPECT_EQ(Filas("SELECT NumeroFactura FROM LENTRADA WHERE NumeroRegistro = ? ORDER BY Linea", {numero}), "F1\nF1");
    TfCCOMVENC* vencimientos = Vencimientos();
    ASSERT_NE(vencimientos, nullptr);
    EXPECT_EQ(vencimientos->NumeroFactura, "F1");
    EXPECT_EQ(vencimientos->CodigoProveedor, "30");
    EXPECT_EQ(vencimientos->EmpresaContable, 1);
    // The listing is asked for next; this fixture's user has no rights that can be read, so it
    // is refused.
    EXPECT_TRUE(MensajeMostrado("Vd. no tiene acceso al programa Listado de Facturas de Compras"));
    delete vencimientos;

    // A fully invoiced receipt is only asked about: "NO" does nothing more.
    sink.Clear();
    sink.Script({"NO"});
    w->pbImprimir4_FacturarClick();
    EXPECT_TRUE(MensajeMostrado("Esta entrada ya ha sido facturada. ¿Desea imprimir la factura asociada a la primera "
                                "línea?"));
    EXPECT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURAC"), 1);
    EXPECT_EQ(Vencimientos(), nullptr);

    // "SI" prints it: the listing opens on that invoice of the supplier, all dates.
    TModuloDatos* modulo = ModuloDatos;
    ModuloDatos = nullptr;
    sink.Script({"SI"});
    w->pbImprimir4_FacturarClick();
    ModuloDatos = modulo;
    std::unique_ptr<TfCCOMLFAC> listado;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TfCCOMLFAC*>(v))
            listado.reset(d);
    ASSERT_TRUE(listado);
    EXPECT_EQ(QStringList({listado->DesdeFactura->Text(), listado->HastaFactura->Text(), listado->DesdeProveedor->Text(),
                           listado->HastaProveedor->Text(), listado->DesdeFecha->Text(), listado->HastaFecha->Text()})
                  .join(" "),
              "F1 F1 30 30 01/01/1990 31/12/9940");
}

TEST_P(HerramientasEntradas, DuplicarLineaParaOtrosLotes)
{
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->DuplicarLineaNumerosLote1->Enabled());
    sink.Script({"3"});
    w->DuplicarLineaNumerosLote1Click();
    // Three new lines after the last one, the same quantity, a lot each and a movement each.
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad, NumeroLote FROM LENTRADA WHERE NumeroRegistro = ? AND "
                    "Linea > 2 ORDER BY Linea",
                    {numero}),
              QString("3,A,4,%1/0003\n4,A,4,%1/0004\n5,A,4,%1/0005").arg(numero, 8, 10, QChar('0')));
    EXPECT_EQ(Contar("SELECT COUNT(DISTINCT NumeroMovimiento) FROM LENTRADA WHERE NumeroRegistro = ?", {numero}), 5);
    EXPECT_EQ(Filas("SELECT COUNT(*), SUM(Cantidad) FROM MOVIMTO WHERE TipoMovimiento = 'EC'"), "5,20");
    // Not an integer: a clear message and nothing written.
    sink.Script({"dos"});
    w->DuplicarLineaNumerosLote1Click();
    EXPECT_TRUE(MensajeMostrado("cantidad de Números de Lote"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LENTRADA WHERE NumeroRegistro = ?", {numero}), 5);
    // Without lot control the entry is off.
    Ejecutar("UPDATE PARAALMA SET ControlNumeroLote = 'NO'");
    TfCCOMRECE sinLotes;
    sinLotes.Table1->Locate("NumeroRegistro", numero);
    sinLotes.PopupMenu1Popup();
    EXPECT_FALSE(sinLotes.DuplicarLineaNumerosLote1->Enabled());
}

TEST_P(HerramientasEntradas, ListaDeEtiquetasDeRecepcion)
{
    const QString n = QString::number(numero);
    sink.Script({"5"});
    w->AgregarLineaListaEtiquetas1Click();
    sink.Script({"2"});
    w->AgregarTodasLineasListaEtiquetas1Click();
    EXPECT_EQ(ListaEtiquetas(), QString("%1|%1|1|1|A|A|5\n%1|%1|0|9999||zzzzzzzzzz|2\n").arg(n));
    EXPECT_EQ(w->ListaEtiquetasRecepcion, QString("%1|%1|1|1|A|A|5\r\n%1|%1|0|9999||zzzzzzzzzz|2").arg(n));
    // Not an integer: told, nothing added.
    sink.Script({"1,5"});
    w->AgregarTodasLineasListaEtiquetas1Click();
    EXPECT_TRUE(MensajeMostrado("NumeroEtiquetas"));
    EXPECT_EQ(ListaEtiquetas().count('\n'), 2);
    // A new window reads the list kept between windows; initialising it empties it.
    TfCCOMRECE otra;
    EXPECT_EQ(otra.ListaEtiquetasRecepcion, w->ListaEtiquetasRecepcion);
    otra.InicializarListaEtiquetas1Click();
    EXPECT_EQ(ListaEtiquetas(), "");
    EXPECT_EQ(otra.ListaEtiquetasRecepcion, "");
}

INSTANTIATE_FOR_ENGINES(HerramientasEntradas);
