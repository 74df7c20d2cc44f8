// The document window base on a small header-and-lines pair of its own, as a third document
// would use it: the number taken from a series, the line routing of the commands, Ctrl+Delete
// on a line, a post started by the grid, and the footer's totals.
#include "MaestrosGeneralesTest.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/dialogs/masters/VentanaDocumento.h"
#include "platform/db/SqlSeriesRange.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/ui/Controles.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace
{

const char kDefinicionDocumentos[] = "DOCPRUEB/Documento de prueba|2026-12-14\n"
                                     "DOCPRUEB/C/1/Numero/ftInteger/0/*\n"
                                     "DOCPRUEB/C/2/Cliente/ftInteger/0/\n"
                                     "DOCPRUEB/I/1/<Primary>/Numero\n"
                                     "\n"
                                     "LDOCPRUE/Líneas del documento de prueba|2026-12-14\n"
                                     "LDOCPRUE/C/1/Numero/ftInteger/0/*\n"
                                     "LDOCPRUE/C/2/Linea/ftSmallint/0/*\n"
                                     "LDOCPRUE/C/3/Importe/ftFloat/0/\n"
                                     "LDOCPRUE/I/1/<Primary>/Numero;Linea\n";

// A document on the base with every hook answering what the test set and counting its calls.
class TfDocumentoPrueba : public TfDocumento
{
public:
    TfDocumentoPrueba()
        : TfDocumento(QStringLiteral("TfDocumentoPrueba"), QStringLiteral("DOCPRUEB"),
                      QStringLiteral("Numero"), TTipoClave::Entero32, nullptr)
    {
        auto* layout = new QVBoxLayout(Cuerpo());
        EtiquetaNumero = new QLabel(QStringLiteral("Nº Documento"), Cuerpo());
        EditNumero = EditCabecera(Cuerpo(), QStringLiteral("Numero"));
        layout->addWidget(EtiquetaNumero);
        layout->addWidget(EditNumero);
        FijarNumero(EditNumero, EtiquetaNumero, QStringLiteral("Nº Documento"));
        CrearRejillaLineas(Cuerpo(), QStringLiteral("LDOCPRUE"),
                           {{"Linea", "Línea"}, {"Importe", "Importe"}});
        layout->addWidget(CrearPieTotales(nullptr, QStringLiteral("LabelTotalDocumento"),
                                          QStringLiteral("Total")));
        Iniciar();
    }

    QLabel* EtiquetaNumero = nullptr;
    TDBEdit* EditNumero = nullptr;
    bool Series = true;
    bool PorServicio = false; // the base's own numbering, by the numbering service
    QStringList SeriesPedidas;
    int LineasGrabadas = 0, LineasEliminadas = 0, LineasTerminadas = 0;

    using TfDocumento::EtiquetaTotal;
    using TfDocumento::RejillaLineas;
    using TfDocumento::TablaLineas;

    bool GrabarLinea() override
    {
        ++LineasGrabadas;
        return true;
    }
    bool EliminarLineaActual() override
    {
        ++LineasEliminadas;
        return true;
    }

protected:
    bool SeriesActivas() const override { return Series; }
    bool NumeroDeSerie(const QString& Serie, int& Numero, QString& Error) override
    {
        if (PorServicio)
            return TfDocumento::NumeroDeSerie(Serie, Numero, Error);
        SeriesPedidas << Serie;
        if (Serie == QLatin1String("LLENA")) {
            Error = QStringLiteral("¡ La serie está completa !");
            return false;
        }
        Numero = 700;
        return true;
    }
    void LineaTerminada() override { ++LineasTerminadas; }
    TTotalesDocumento TotalesDocumento(int Numero) override
    {
        return {double(Numero), 2, 0.5, 12345.5};
    }
};

class VentanaDocumento : public MaestrosGenerales
{
protected:
    void SetUp() override
    {
        MaestrosGenerales::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        QFile definiciones(carpeta.filePath(QStringLiteral("DATABASE.TXT")));
        ASSERT_TRUE(definiciones.open(QIODevice::WriteOnly));
        definiciones.write(kDefinicionDocumentos);
        definiciones.close();
        TOpcionesCreacionTabla opciones;
        opciones.CarpetaDefiniciones = carpeta.path();
        opciones.SinPrimeraEmpresa = true;
        for (QString tabla : {QStringLiteral("DOCPRUEB"), QStringLiteral("LDOCPRUE")})
            if (!Empresa().Catalogue().TableExists(tabla)) {
                ASSERT_TRUE(CreacionTablaOK(tabla, Empresa(), {}, -1, opciones))
                    << qPrintable(tabla);
            }
    }
    QTemporaryDir carpeta;
};

} // namespace

TEST_P(VentanaDocumento, NewDocumentTakesItsNumberFromTheSeriesTyped)
{
    auto w = Abrir<TfDocumentoPrueba>();
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->EtiquetaNumero->text(), "Serie");
    // A full series: its message, the document keeps waiting for a series.
    w->EditNumero->SetText("LLENA");
    EXPECT_FALSE(w->SalirNumero());
    EXPECT_TRUE(Mostrado("¡ La serie está completa !"));
    EXPECT_EQ(w->EtiquetaNumero->text(), "Serie");
    // No series typed while series are active.
    w->EditNumero->SetText("");
    EXPECT_FALSE(w->SalirNumero());
    EXPECT_TRUE(Mostrado("¡ No existe la Serie !"));
    w->EditNumero->SetText("A");
    EXPECT_TRUE(w->SalirNumero());
    EXPECT_EQ(w->SeriesPedidas, QStringList({"LLENA", "A"}));
    EXPECT_EQ(Valor(w.get(), "Numero").toInt(), 700);
    EXPECT_EQ(w->EtiquetaNumero->text(), "Nº Documento");
    w->pbConformeClick();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DOCPRUEB WHERE Numero = 700"), 1);
    // Stored and shown: the footer has its totals.
    EXPECT_EQ(w->EtiquetaTotal()->text(), "12.345,50");
    EXPECT_EQ(w->findChild<QLabel*>("LabelSubtotal")->text(), "700,00");

    // Without series the number is typed as it is, and cancelling puts the label back.
    w->Series = false;
    w->AgregarClick();
    EXPECT_EQ(w->EtiquetaNumero->text(), "Nº Documento");
    w->EditNumero->SetText("5");
    Poner(w.get(), "Numero", 5);
    EXPECT_TRUE(w->SalirNumero());
    EXPECT_EQ(w->SeriesPedidas.size(), 2);
    w->pbCancelarClick();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM DOCPRUEB"), 1);
}

// The base numbers a new document by the numbering service: the next key of the header table
// within the typed series' range; a series that does not exist or is full gives no number.
TEST_P(VentanaDocumento, BaseNumbersByTheNumberingServiceWithinTheSeries)
{
    Tabla("SERIE");
    Sql("DELETE FROM SERIE");
    ASSERT_TRUE(Sql("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (2, 4, 'Albaranes')").ok);
    const TSeriesRange rango = SeriesRange(2, 4);
    ASSERT_GT(rango.to, rango.from);
    Sql("INSERT INTO DOCPRUEB (Numero, Cliente) VALUES (?, 1)", {rango.from + 5});
    auto w = Abrir<TfDocumentoPrueba>();
    w->PorServicio = true;
    w->AgregarClick();
    w->EditNumero->SetText("99");
    EXPECT_FALSE(w->SalirNumero());
    EXPECT_TRUE(Mostrado("¡ No existe la Serie !"));
    w->EditNumero->SetText("2");
    EXPECT_TRUE(w->SalirNumero());
    EXPECT_EQ(Valor(w.get(), "Numero").toLongLong(), rango.from + 6);
    w->pbCancelarClick();

    // The series' last number taken: it is full.
    Sql("INSERT INTO DOCPRUEB (Numero, Cliente) VALUES (?, 1)", {rango.to});
    w->AgregarClick();
    w->EditNumero->SetText("2");
    EXPECT_FALSE(w->SalirNumero());
    EXPECT_TRUE(Mostrado("¡ No existe la Serie !"));
    w->pbCancelarClick();
}

TEST_P(VentanaDocumento, LineBeingEditedTakesTheCommandsAndTheGridNeverPostsItself)
{
    Sql("INSERT INTO DOCPRUEB (Numero, Cliente) VALUES (3, 1)");
    Sql("INSERT INTO LDOCPRUE (Numero, Linea, Importe) VALUES (3, 1, 10)");
    auto w = Abrir<TfDocumentoPrueba>();
    w->Table1->Last();
    ASSERT_EQ(Valor(w.get(), "Numero").toInt(), 3);
    EXPECT_EQ(w->findChild<QLabel*>("LabelSubtotal")->text(), "3,00");
    TXOQTable* lineas = w->TablaLineas();
    ASSERT_FALSE(lineas->IsEmpty());
    EXPECT_TRUE(w->pbAgregar->isEnabled());
    EXPECT_FALSE(w->pbConforme->isEnabled());

    // Editing a line: only its save or cancel apply, and Conforme saves the line, not the header.
    lineas->Edit();
    lineas->FieldByName("Importe")->SetValue(99);
    EXPECT_TRUE(w->pbConforme->isEnabled());
    EXPECT_TRUE(w->pbCancelar->isEnabled());
    EXPECT_FALSE(w->pbAgregar->isEnabled());
    w->pbConformeClick();
    EXPECT_EQ(w->LineasGrabadas, 1);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);

    // A post the grid starts goes through the window's save and is stopped.
    EXPECT_ANY_THROW(lineas->Post());
    EXPECT_EQ(w->LineasGrabadas, 2);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LDOCPRUE WHERE Importe = 99"), 0);

    // Cancel drops the line's edit.
    w->pbCancelarClick();
    EXPECT_EQ(lineas->State(), dsBrowse);
    EXPECT_EQ(w->LineasTerminadas, 1);
    EXPECT_TRUE(w->pbAgregar->isEnabled());

    // Ctrl+Delete in the grid asks the window to delete the current line.
    w->RejillaLineas()->setFocus();
    QTest::keyClick(w->RejillaLineas(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w->LineasEliminadas, 1);
    QTest::keyClick(w->RejillaLineas(), Qt::Key_Delete);
    EXPECT_EQ(w->LineasEliminadas, 1);
}

INSTANTIATE_FOR_ENGINES(VentanaDocumento);
