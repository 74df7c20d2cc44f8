// The SQL console and the runner of saved statements through their real widgets, on both
// engines: the picker shows what the user may use, a change needs "Total" access, data
// modification and the user's "SI"; a title click orders by its column; the runner's prompts,
// their checks, a process confirmed and finished, a query shown.
#include "ConsultasFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "tools/query/windows/RegistroConsultas.h"
#include "tools/query/windows/TfGENECSQL.h"
#include "tools/query/windows/TfGENEUSQL.h"

#include <QTableWidget>

namespace
{

class VentanasConsultas : public ConsultasTest
{
protected:
    void SetUp() override
    {
        ConsultasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        Usuarios({TUsuario("TOTAL"), TUsuario("LECTOR", "Normal", {}, {}, {}, "Consultas SQL")});
        CodigoUsuarioActivo = "TOTAL";
        Filas(3);
    }
    void TearDown() override
    {
        ModuloDatos = nullptr;
        CodigoUsuarioActivo.clear();
        ConsultasTest::TearDown();
    }
    int Cambiadas() { return Leer("SELECT COUNT(*) FROM FILTRO WHERE Filtro LIKE 'Cambiada'").toInt(); }
};

TEST_P(VentanasConsultas, ConsolaLeeYCambiaSoloConfirmando)
{
    Guardar("Solo Ana", "SELECT 1", "UsuariosAutorizados=ANA,");
    Guardar("Todas", "SELECT Descripcion FROM FILTRO WHERE NombreTabla = 'Prueba'");
    TfGENECSQL consola;
    EXPECT_EQ(consola.cbDescripcion->count(), 1);
    EXPECT_EQ(consola.cbDescripcion->currentText(), "Todas");
    consola.EjecutarConsulta();
    EXPECT_EQ(consola.Rejilla->rowCount(), 3);

    const QString cambio = "UPDATE FILTRO SET Filtro = 'Cambiada' WHERE NombreTabla = 'Prueba'";
    consola.mmSentencia->setPlainText(cambio);
    consola.EjecutarConsulta(); // modification off: not even asked
    EXPECT_EQ(Cambiadas(), 0);
    EXPECT_FALSE(MensajeMostrado(TMDConsultas::PreguntaModificacion()));
    consola.pbEditar->click();
    ASSERT_TRUE(consola.pbEditar->isChecked());
    sink.Script({"NO"});
    consola.EjecutarConsulta();
    EXPECT_EQ(Cambiadas(), 0);
    EXPECT_TRUE(MensajeMostrado(TMDConsultas::PreguntaModificacion()));
    sink.Script({"SI"});
    consola.EjecutarConsulta();
    EXPECT_EQ(Cambiadas(), 3);

    consola.mmSentencia->setPlainText("SELECT * FROM REGACCES");
    consola.EjecutarConsulta();
    EXPECT_TRUE(MensajeMostrado("¡No es posible manipular el registro de accesos!"));
}

TEST_P(VentanasConsultas, SoloLecturaNoPuedeActivarLaModificacion)
{
    CodigoUsuarioActivo = "LECTOR";
    TfGENECSQL consola;
    EXPECT_FALSE(consola.pbEditar->isEnabled());
    consola.mmSentencia->setPlainText("DELETE FROM FILTRO");
    sink.Script({"SI"});
    consola.EjecutarConsulta();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 3);
}

TEST_P(VentanasConsultas, OrdenPorTituloYBusqueda)
{
    TfGENECSQL consola;
    consola.mmSentencia->setPlainText("SELECT Descripcion, NombreTabla\nFROM FILTRO\nORDER BY NombreTabla");
    consola.EjecutarConsulta();
    consola.OrdenarPorColumna(0);
    EXPECT_EQ(consola.mmSentencia->toPlainText(), "SELECT Descripcion, NombreTabla\nFROM FILTRO\nORDER BY Descripcion");
    EXPECT_EQ(consola.Rejilla->item(0, 0)->text(), "Fila 0000");
    consola.CancelarOrdenadoPor();
    EXPECT_EQ(consola.mmSentencia->toPlainText(), "SELECT Descripcion, NombreTabla\nFROM FILTRO");
    consola.BuscarValor(0, "Fila 0002");
    EXPECT_EQ(consola.Rejilla->currentRow(), 2);
    consola.BuscarValor(0, "Ninguna");
    EXPECT_TRUE(MensajeMostrado("No se ha encontrado ninguna coincidencia"));
}

TEST_P(VentanasConsultas, EjecutorConPeticionesYProcesos)
{
    Guardar("Tres", "SELECT * FROM FILTRO WHERE NombreTabla = 'Prueba' AND Descripcion >= :$Desde(Fila) AND Descripcion <> :$Otra "
                    "AND Descripcion <> :$Mas AND Descripcion <> :$Desde");
    TfGENEUSQL tres;
    tres.EjecutarConsultaSQL("Tres");
    ASSERT_TRUE(tres.EsConsultaInteractiva);
    EXPECT_EQ(tres.PanelInterior->width(), 494);
    EXPECT_EQ(tres.PanelInterior->height(), 24 * 2 + 2);
    ASSERT_EQ(tres.edParametros.size(), 4);
    EXPECT_FALSE(tres.edParametros[3]->isVisibleTo(&tres));
    EXPECT_EQ(tres.edParametros[0]->text(), "Fila");
    tres.pbAplicar->click();
    EXPECT_EQ(tres.Rejilla->rowCount(), 3);

    Guardar("Fecha", "SELECT COUNT(*) FROM FILTRO WHERE :&Dia(DiaActual) IS NOT NULL");
    TfGENEUSQL fecha;
    fecha.EjecutarConsultaSQL("Fecha");
    EXPECT_EQ(fecha.edParametros[0]->text(), Reloj::Hoy().toString("dd/MM/yyyy"));
    fecha.edParametros[0]->setText("01/01/1890");
    EXPECT_TRUE(fecha.EjecutarConsulta().isEmpty());
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Dia es incorrecta! Repita por favor."));
    EXPECT_EQ(fecha.Rejilla->rowCount(), 0);

    Guardar("Cambiar", "UPDATE FILTRO SET Filtro = 'Cambiada' WHERE NombreTabla = :$Tipo");
    TfGENEUSQL proceso;
    proceso.EjecutarConsultaSQL("Cambiar");
    EXPECT_EQ(proceso.lbTitulo->Caption(), "Introduzca los datos para realizar el proceso");
    proceso.edParametros[0]->setText("Prueba");
    sink.Script({"SI"});
    proceso.pbAplicar->click();
    EXPECT_EQ(Cambiadas(), 3);
    EXPECT_TRUE(MensajeMostrado("El proceso ha finalizado correctamente"));

    // A saved change without variables asks before it runs.
    Guardar("Borrar", "DELETE FROM FILTRO WHERE NombreTabla = 'Prueba'");
    sink.Clear();
    sink.Script({"NO"});
    TfGENEUSQL borrar;
    borrar.EjecutarConsultaSQL("Borrar");
    EXPECT_TRUE(MensajeMostrado(TMDConsultas::PreguntaModificacion()));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE NombreTabla = 'Prueba'").toInt(), 3);

    // Restricted to another user: refused when it runs.
    Guardar("Ajena", "SELECT 1", "UsuariosAutorizados=OTRO,");
    TfGENEUSQL ajena;
    ajena.EjecutarConsultaSQL("Ajena");
    EXPECT_TRUE(MensajeMostrado("¡Vd. no tiene acceso a la consulta!"));
}

TEST_P(VentanasConsultas, VentanasRegistradas)
{
    RegistrarConsultas();
    for (const char* clase : {"TfGENECSQL", "TfGENEUSQL"}) {
        std::unique_ptr<QWidget> w(TRegistroClases::Instance().CrearVentana(clase, nullptr));
        EXPECT_TRUE(w) << clase;
    }
}

INSTANTIATE_FOR_ENGINES(VentanasConsultas);

} // namespace
