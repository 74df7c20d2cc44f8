// The Intrastat windows driven as real widgets on both engines: the goods codes refuse a code
// that exists; a new item takes its defaults and key checks, the description of its goods code
// and the item number range; the import button asks the period, imports and reports what it
// left out; a read-only user imports nothing; both windows are registered for the menu.
#include "accounting/intrastat/IntrastatFixture.h"

#include "accounting/intrastat/windows/RegistroVentanasIntrastat.h"
#include "accounting/intrastat/windows/TfINTRMERC.h"
#include "accounting/intrastat/windows/TfINTRPAR2.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"

#include <QApplication>

namespace
{

class VentanasIntrastat : public IntrastatTest
{
protected:
    void SetUp() override
    {
        IntrastatTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO MERCNCIA (CodigoMercancia, Descripcion) VALUES ('8471', 'Maquinas')");
    }
    QString Ultimo() const { return sink.Shown().isEmpty() ? QString() : sink.Shown().last().text; }
};

TEST_P(VentanasIntrastat, CodigosDeMercancia)
{
    TfINTRMERC w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.Caption(), "Intrastat: Maestro de Códigos de Mercancía");
    w.AgregarClick();
    ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    w.Table1->FieldByName("CodigoMercancia")->SetValue("8471");
    EXPECT_FALSE(w.SalirColumna(0));
    EXPECT_EQ(Ultimo(), "¡ Ya existe el registro !");
    w.Table1->FieldByName("CodigoMercancia")->SetValue("9403");
    EXPECT_TRUE(w.SalirColumna(0));
    w.Table1->FieldByName("Descripcion")->SetValue("Muebles");
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT CodigoMercancia, Descripcion FROM MERCNCIA ORDER BY CodigoMercancia"),
              "8471,Maquinas\n9403,Muebles");
}

TEST_P(VentanasIntrastat, PartidaNuevaConSusValoresYComprobaciones)
{
    Item({1});
    TfINTRPAR2 w;
    w.Hoy = [] { return QDate(2024, 3, 15); };
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.Caption(), "Intrastat: Introducción de Partidas");
    w.AgregarClick();
    ASSERT_EQ(w.Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w.Table1->FieldByName("TipoTransaccion")->AsString(), "Expedicion");
    EXPECT_EQ(w.Table1->FieldByName("Ejercicio")->AsInteger(), 2024);
    EXPECT_EQ(w.Table1->FieldByName("Mes")->AsInteger(), 3);
    EXPECT_EQ(w.Table1->FieldByName("NumeroPeriodo")->AsString(), "1");
    EXPECT_EQ(w.Table1->FieldByName("Caracter")->AsString(), "Normal");
    EXPECT_EQ(w.Table1->FieldByName("NumeroPartida")->AsInteger(), 1);
    EXPECT_FALSE(w.SalirColumna(5));
    EXPECT_EQ(Ultimo(), "¡ Ya existe el registro !");
    sink.Clear();
    w.Table1->FieldByName("Mes")->SetValue(0);
    EXPECT_FALSE(w.SalirColumna(2));
    EXPECT_EQ(Ultimo(), "¡ El valor debe estar entre 1 y 9999 !");
    w.Table1->FieldByName("Mes")->SetValue(3);
    w.Table1->FieldByName("NumeroPartida")->SetValue(40000);
    EXPECT_FALSE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM INTRSTAT"), "1");
    w.Table1->FieldByName("NumeroPartida")->SetValue(2);
    EXPECT_TRUE(w.SalirColumna(5));
    w.Table1->FieldByName("CodigoMercancia")->SetValue("8471");
    EXPECT_TRUE(w.SalirColumna(6));
    EXPECT_EQ(w.Table1->FieldByName("Descripcion")->AsString(), "Maquinas");
    w.Table1->FieldByName("CodigoMercancia")->SetValue("0000");
    EXPECT_TRUE(w.SalirColumna(6));
    EXPECT_EQ(w.Table1->FieldByName("Descripcion")->AsString(), "Maquinas");
    EXPECT_TRUE(w.GrabarDatos());
    EXPECT_EQ(Filas("SELECT NumeroPartida, CodigoMercancia, Descripcion FROM INTRSTAT ORDER BY NumeroPartida"),
              "1,84713000,Ordenadores\n2,0000,Maquinas");
}

TEST_P(VentanasIntrastat, ImportarAlbaranesDelMesPreguntado)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoMercancia, MasaNeta) VALUES ('A', '8471', 1), ('C', '', 1)");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Origen, CodigoEstadoIS) VALUES (1, 'Intracomunitario', 'FR')");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio) VALUES "
             "(7, 1, '2023-11-02', 1, 1)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Importe, Cantidad) VALUES "
             "(7, 1, 'A', 10, 1), (7, 2, 'C', 10, 1)");
    TfINTRPAR2 w;
    w.Hoy = [] { return QDate(2024, 3, 15); };
    w.Importacion()->TotalDocumento = [](TImportacionIntrastat::TOrigen, int) { return 20.0; };
    w.show();
    QApplication::processEvents();
    sink.Script({"2023", "11"});
    w.pbImportar_Albaranes->click();
    EXPECT_EQ(Ultimo(), "Líneas sin código de mercancía válido, no importadas: 7/2");
    EXPECT_EQ(Filas("SELECT TipoTransaccion, Ejercicio, Mes, NumeroPartida, DocumentoOrigen FROM INTRSTAT"),
              "Expedicion,2023,11,1,7/1");
}

TEST_P(VentanasIntrastat, UnUsuarioDeSoloLecturaNoImporta)
{
    Usuarios({{"ANA", "Normal", "", "", "", "Intrastat: Introducción de Partidas"}});
    const QString antes = CodigoUsuarioActivo;
    CodigoUsuarioActivo = "ANA";
    Ejecutar("INSERT INTO ARTICULO (Codigo, CodigoMercancia, MasaNeta) VALUES ('A', '8471', 1)");
    Ejecutar("INSERT INTO CLIENTE (Codigo, Origen, CodigoEstadoIS) VALUES (1, 'Intracomunitario', 'FR')");
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio) VALUES "
             "(7, 1, '2024-03-02', 1, 1)");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Importe, Cantidad) VALUES (7, 1, 'A', 10, 1)");
    {
        TfINTRPAR2 w;
        w.Hoy = [] { return QDate(2024, 3, 15); };
        w.Importacion()->TotalDocumento = [](TImportacionIntrastat::TOrigen, int) { return 10.0; };
        sink.Script({"2024", "3"});
        w.pbImportar_Albaranes->click();
        EXPECT_EQ(Ultimo(), "¡ No tiene permiso para importar partidas !");
    }
    CodigoUsuarioActivo = antes;
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM INTRSTAT"), "0");
}

TEST_P(VentanasIntrastat, Registradas)
{
    RegistrarVentanasIntrastat();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfINTRMERC"));
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfINTRPAR2"));
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanasIntrastat);
