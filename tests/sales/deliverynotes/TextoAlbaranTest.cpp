// The text export and import of the delivery-note window, driven through its toolbar on both
// engines: the exported file's exact rows, a note and its lines imported into a new note with
// its own stock movements, and files that cannot be stored whole leaving nothing behind.
#include "AlbaranesFixture.h"

#include "core/data/components/TXOQTable.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

class TextoAlbaranVentana : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"DOCUTRON", "FPAGO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar(QString::fromUtf8("UPDATE PARAGENE SET CaracterSeparadorASCII = '@', CaracterSeparadorCRLF = '·'"));
        Albaran(10);
        Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno', Hora = '1899-12-30 09:15:30', Observaciones = ? "
                 "WHERE NumeroAlbaran = 10",
                 {"Entregar\r\npor la tarde"});
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, DescripcionAmpliada, "
                 "Cantidad, Precio, Importe, PorcentajeIVA, NumeroMovimiento, NumeroRegistro, LineaRegistro, "
                 "CodigoCliente) VALUES (10, 1, 'A', 'Tornillos', ?, 2, 25, 50, 21, 77, 5, 1, 1), "
                 "(10, 2, 'B', 'Tuercas', '', 3, 1.5, 4.5, 21, 78, 0, 0, 1)",
                 {"Cabeza plana\r\nacero"});
        // The first line's order: the window shows its reference beside the line's columns.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, SuPedido) VALUES (5, 'P-5')");
        Usuarios({TUsuario("U1")});
        modulo->ParamGeneralesAfterPost();
        CodigoUsuarioActivo = "U1";
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        fichero = carpeta.File("ALBARAN.TXT");
        modulo->DialogoArchivo = [this](const QString&, const QString&, const QString& propuesto, bool) {
            propuestos << propuesto;
            return fichero;
        };
        w = std::make_unique<TfFACTALBA>();
        w->Servicio().Enlaces = servicio->Enlaces;
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        if (modulo)
            modulo->DialogoArchivo = nullptr;
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        AlbaranesTest::TearDown();
    }

    void Pulsar(const char* boton)
    {
        QPushButton* b = w->findChild<QPushButton*>(boton);
        ASSERT_NE(b, nullptr) << boton;
        b->click();
        QApplication::processEvents();
    }

    QString Contenido()
    {
        QFile f(fichero);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }

    void Escribir(const QString& texto)
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }

    // Everything an import may write.
    QString Todo()
    {
        return Estado() + "#" + Texto("SELECT Numero, NumeroDocumento, LineaDocumento FROM MOVIMTO ORDER BY Numero");
    }

    void Exportar()
    {
        sink.Script({"NO"}); // without the field-list lines
        Pulsar("pbExportar");
    }

    TTempFolder carpeta;
    QString fichero;
    QStringList propuestos;
    std::unique_ptr<TfFACTALBA> w;
};

TEST_P(TextoAlbaranVentana, ExportaCabeceraConMarcaYSusLineas)
{
    Exportar();
    EXPECT_EQ(propuestos, QStringList({"ALBARAN.TXT"}));
    EXPECT_TRUE(MensajeMostrado("¿Desea incluir la definición del formato de los campos?"));
    const QStringList filas = Contenido().split("\r\n");
    // The note is the table's only row, on which the window opened (its last).
    ASSERT_EQ(filas.size(), 4) << qPrintable(Contenido());
    EXPECT_EQ(filas[3], "");
    // The header: its key, the "0" that marks it, then its columns in table order; the time
    // as "hh:mm:ss" and the remark's line break as the substitute character.
    EXPECT_TRUE(filas[0].startsWith("10@0@")) << qPrintable(filas[0]);
    EXPECT_TRUE(filas[0].contains("@09:15:30@")) << qPrintable(filas[0]);
    EXPECT_TRUE(filas[0].contains(QString::fromUtf8("@Entregar·por la tarde@"))) << qPrintable(filas[0]);
    EXPECT_TRUE(filas[0].contains("@Cliente Uno@")) << qPrintable(filas[0]);
    EXPECT_FALSE(filas[0].contains('\r') || filas[0].contains('\n'));
    // Each line row carries its line number where the header carries the mark.
    EXPECT_EQ(filas[1], QString::fromUtf8("10@1@@A@@@Tornillos@Cabeza plana·acero@2@0@25@0@0@0@50@21@0@@0@77@5@1@0@0@0@@@1@0@"));
    EXPECT_EQ(filas[2], QString::fromUtf8("10@2@@B@@@Tuercas@@3@0@1,5@0@0@0@4,5@21@0@@0@78@0@0@0@0@0@@@1@0@"));
    // The window stays on its note; the order reference it shows is no column of the file.
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 10);
    w->Table2->First();
    EXPECT_EQ(w->Table2->FieldByName("SuPedido")->AsString(), "P-5");
    EXPECT_FALSE(Contenido().contains("P-5"));

    // Without the parameters the separator is their default, and a line break is dropped.
    Ejecutar("UPDATE PARAGENE SET CaracterSeparadorASCII = NULL, CaracterSeparadorCRLF = NULL");
    modulo->ParamGeneralesAfterPost();
    Exportar();
    EXPECT_EQ(Contenido().split("\r\n").value(1),
              "10@1@@A@@@Tornillos@Cabeza planaacero@2@0@25@0@0@0@50@21@0@@0@77@5@1@0@0@0@@@1@0@");
}

TEST_P(TextoAlbaranVentana, ImportaEnUnAlbaranNuevoConSusMovimientos)
{
    Exportar();
    const QString antes10 = Texto("SELECT Linea, NumeroMovimiento FROM LALBARAN WHERE NumeroAlbaran = 10 ORDER BY Linea");
    sink.Clear();
    sink.Script({"SI"});
    Pulsar("pbImportar");
    EXPECT_TRUE(MensajeMostrado("¿Realmente desea importar registros desde un fichero de texto (ASCII)?"));
    // Note 10 exists: the imported one takes the next free number, and its lines follow it.
    EXPECT_TRUE(MensajeMostrado("El Numero Albaran ha sido reasignado con el número 11"));
    EXPECT_FALSE(MensajeMostrado("¡No se ha importado"));
    EXPECT_EQ(Texto("SELECT CodigoCliente, Nombre, Observaciones FROM ALBARAN WHERE NumeroAlbaran = 11"),
              "1,Cliente Uno,Entregar\r\npor la tarde");
    EXPECT_EQ(Leer("SELECT Hora FROM ALBARAN WHERE NumeroAlbaran = 11").toDateTime().time(), QTime(9, 15, 30));
    // Prices and amounts as the file has them; the original's movements and order link stay
    // with the original, the new lines have movements of their own.
    EXPECT_EQ(Texto("SELECT Linea, CodigoArticulo, Cantidad, Importe, DescripcionAmpliada, NumeroRegistro, LineaRegistro "
                    "FROM LALBARAN WHERE NumeroAlbaran = 11 ORDER BY Linea"),
              "1,A,2,50,Cabeza plana\r\nacero,0,0;2,B,3,4.5,,0,0");
    EXPECT_EQ(Texto("SELECT L.Linea, M.Cantidad FROM LALBARAN L INNER JOIN MOVIMTO M ON M.Numero = L.NumeroMovimiento "
                    "WHERE L.NumeroAlbaran = 11 AND M.NumeroDocumento = 11 ORDER BY L.Linea"),
              "1,-2;2,-3");
    EXPECT_EQ(Texto("SELECT Linea, NumeroMovimiento FROM LALBARAN WHERE NumeroAlbaran = 10 ORDER BY Linea"), antes10);
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 11);
    EXPECT_EQ(w->Table2->RecordCount(), 2);

    // Imported where the note no longer exists: it comes back under its own number.
    Ejecutar("DELETE FROM LALBARAN WHERE NumeroAlbaran = 10");
    Ejecutar("DELETE FROM ALBARAN WHERE NumeroAlbaran = 10");
    sink.Clear();
    sink.Script({"SI"});
    Pulsar("pbImportar");
    EXPECT_FALSE(MensajeMostrado("reasignado"));
    EXPECT_EQ(Texto("SELECT Linea, Cantidad FROM LALBARAN WHERE NumeroAlbaran = 10 ORDER BY Linea"), "1,2;2,3");
}

// Files that cannot be stored whole: each leaves notes, lines, numbers and movements as they
// were and says so.
TEST_P(TextoAlbaranVentana, FicheroQueNoSePuedeGrabarEnteroNoDejaNada)
{
    Exportar();
    const QStringList exportadas = Contenido().split("\r\n");
    const QString cabecera = exportadas[0], linea1 = exportadas[1], linea2 = exportadas[2];
    struct TCaso
    {
        const char* nombre;
        QString texto;
        QString movimiento; // what the stock module answers
    };
    QString desconocido = linea2;
    desconocido.replace("@B@", "@NOEXISTE@");
    QString letras = linea1;
    letras.replace(QString::fromUtf8("@Cabeza plana·acero@2@"), QString::fromUtf8("@Cabeza plana·acero@dos@"));
    // The same note exported for a customer that does not exist.
    Ejecutar("UPDATE ALBARAN SET CodigoCliente = 99999 WHERE NumeroAlbaran = 10");
    w->Table1->Refresh();
    Exportar();
    const QString sinCliente = Contenido().split("\r\n")[0];
    ASSERT_NE(sinCliente, cabecera);
    Ejecutar("UPDATE ALBARAN SET CodigoCliente = 1 WHERE NumeroAlbaran = 10");
    w->Table1->Refresh();
    const TCaso casos[] = {
        {"no es un fichero de albaranes", "esto no es un albarán\r\n", {}},
        {"líneas sin su cabecera", linea1 + "\r\n" + linea2 + "\r\n", {}},
        {"un artículo que no existe", cabecera + "\r\n" + linea1 + "\r\n" + desconocido + "\r\n", {}},
        {"el movimiento de stock falla", cabecera + "\r\n" + linea1 + "\r\n" + linea2 + "\r\n",
         "Error: sin existencias"},
        {"un cliente que no existe", sinCliente + "\r\n" + linea1 + "\r\n", {}},
        {"letras en una cantidad", cabecera + "\r\n" + letras + "\r\n" + linea2 + "\r\n", {}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribir(c.texto);
        movimientoError = c.movimiento;
        const QString antes = Todo();
        sink.Clear();
        sink.Script({"SI"});
        Pulsar("pbImportar");
        EXPECT_TRUE(MensajeMostrado("¡No se ha importado ningún albarán! Motivo: "));
        EXPECT_EQ(Todo(), antes);
        EXPECT_EQ(w->Table1->RecordCount(), 1);
        EXPECT_FALSE(w->Servicio().EsImportacionDatos);
    }
    movimientoError.clear();
    // Declined or empty: nothing asked beyond the question, nothing written, nothing said.
    const QString antes = Todo();
    sink.Clear();
    sink.Script({"NO"});
    Pulsar("pbImportar");
    Escribir("");
    sink.Script({"SI"});
    Pulsar("pbImportar");
    EXPECT_FALSE(MensajeMostrado("¡No se ha importado"));
    EXPECT_EQ(Todo(), antes);
}

// A file whose lines end in a lone CR (older Mac programs) imports whole, as with CR LF.
TEST_P(TextoAlbaranVentana, FinesDeLineaSoloCRSeLeenEnteros)
{
    Exportar();
    Escribir(Contenido().replace("\r\n", "\r"));
    sink.Clear();
    sink.Script({"SI"});
    Pulsar("pbImportar");
    EXPECT_FALSE(MensajeMostrado("¡No se ha importado"));
    EXPECT_EQ(Texto("SELECT Linea, Cantidad FROM LALBARAN WHERE NumeroAlbaran = 11 ORDER BY Linea"), "1,2;2,3");
}

// With series, a note whose number is taken moves on within its series only: at the end of the
// series it is refused rather than numbered in the next one.
TEST_P(TextoAlbaranVentana, ElNumeroTomadoNoPasaALaSerieSiguiente)
{
    Exportar();
    const QStringList exportadas = Contenido().split("\r\n");
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (1, 4), (2, 4)");
    Parametro("Series", "SI");
    Albaran(1998);
    const auto importar = [&](int numero) {
        const QString n = QString::number(numero);
        Escribir(n + exportadas[0].mid(2) + "\r\n" + n + exportadas[1].mid(2) + "\r\n");
        sink.Clear();
        sink.Script({"SI"});
        Pulsar("pbImportar");
    };
    importar(1998);
    EXPECT_TRUE(MensajeMostrado("El Numero Albaran ha sido reasignado con el número 1999"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LALBARAN WHERE NumeroAlbaran = 1999").toInt(), 1);
    importar(1998);
    EXPECT_TRUE(MensajeMostrado("¡ La Serie 1 está completa: no quedan números libres entre el 1000 y el 1999 !"));
    EXPECT_TRUE(MensajeMostrado("¡No se ha importado ningún albarán! Motivo: "));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran >= 2000").toInt(), 0);
}

TEST_P(TextoAlbaranVentana, NoSeExportaNiImportaConUnaEdicionPendiente)
{
    w->Table1->Edit();
    Pulsar("pbExportar");
    Pulsar("pbImportar");
    EXPECT_TRUE(propuestos.isEmpty());
    EXPECT_TRUE(MensajeMostrado("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
    w->Table1->Cancel();
}

INSTANTIATE_FOR_ENGINES(TextoAlbaranVentana);
